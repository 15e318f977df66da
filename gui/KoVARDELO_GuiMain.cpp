/*
 * Builds the editor's top-level panel. The constructor creates each widget, gives it its style,
 * reports its clicks or changes to the listeners in links and sets most component identifiers.
 * resized places everything from the current width W and height H through rnd and trunc, and paint
 * draws the backgrounds and the title. guiWidthValue is handed to the mode panel and rewritten
 * with the width on each resize. The inherited poll only clears the copy and paste choices after a
 * delay, and the asynchronous update only repaints.
 */
#include "gui/KoVARDELO_GuiMain.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_GuiMain::KoVARDELO_GuiMain (juce::AudioProcessorValueTreeState& parameters,
                                      const KoVARDELO_ModePanel_VARDELO::Links& links,
                                      const juce::String& version, const juce::Value& presetNameValue)
    : versionText (version)
{
    // The label follows the shared preset-name value, so changes to that value show without
    // further calls.
    presetNameLabel.getTextValue().referTo (presetNameValue);
    guiWidthValue = (double) kEditorBaseWidth;

    panicButton.setLookAndFeel (&styles().midiPanicButton);
    panicButton.setButtonText ("Panic");
    panicButton.setComponentID ("midipanic");
    panicButton.addListener (links.buttonListener);
    addAndMakeVisible (panicButton);

    muteButton.setName ("Mute");
    muteButton.setLookAndFeel (&styles().midiMuteButton);
    muteButton.setButtonText ("Mute");
    muteButton.setClickingTogglesState (true);
    addAndMakeVisible (muteButton);
    muteAttachment = std::make_unique<KoButtonAttachment> (parameters, "vardelo_midimute", muteButton);

    midiLearnButton.setButtonText ("Midi Learn");
    midiLearnButton.setLookAndFeel (&styles().midiMuteButton);
    midiLearnButton.setClickingTogglesState (true);
    midiLearnButton.setComponentID ("midilearn");
    midiLearnButton.addListener (links.buttonListener);
    addAndMakeVisible (midiLearnButton);

    modePanel = std::make_unique<KoVARDELO_ModePanel_VARDELO> (parameters, links, guiWidthValue);
    addAndMakeVisible (*modePanel);

    // The five header buttons share name, style and listener; the version button gets no
    // identifier, and the preset button gets no text, since the preset name label is laid over it.
    struct HeaderButton { juce::TextButton& button; juce::String text; const char* id; };
    const HeaderButton header[] = {
        { menuButton, "Menu", "plugin_menu" },
        { presetButton, {}, "button_preset" },
        { presetLeftButton, "R", "button_preset_left" },
        { presetRightButton, "Q", "button_preset_right" },
        { versionButton, "ver " + versionText, nullptr },
    };

    for (const auto& h : header)
    {
        h.button.setName ("Menu Buttons");
        h.button.setLookAndFeel (&styles().menuButton);
        h.button.setButtonText (h.text);
        h.button.addListener (links.buttonListener);
        if (h.id != nullptr)
            h.button.setComponentID (h.id);
        addAndMakeVisible (h.button);
    }
    // The version button only shows text; clicks pass through it.
    versionButton.setInterceptsMouseClicks (false, false);

    for (auto* b : { &undoButton, &redoButton })
    {
        b->setName ("Undo/Redo Buttons");
        b->setLookAndFeel (&styles().undoRedoButton);
        b->addListener (links.buttonListener);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffffffff));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (disabledTextColour));
        addAndMakeVisible (*b);
    }
    undoButton.setComponentID ("undo");
    undoButton.setButtonText ("Undo");
    redoButton.setComponentID ("redo");
    redoButton.setButtonText ("Redo");

    companyLabel.setLookAndFeel (&styles().companyLabel);
    addAndMakeVisible (companyLabel);

    presetNameLabel.setJustificationType (juce::Justification::centred);
    // The label has the preset button's bounds and is added after it, so it is drawn on top;
    // ignoring clicks lets them reach the button underneath.
    presetNameLabel.setInterceptsMouseClicks (false, false);
    presetNameLabel.setLookAndFeel (&styles().presetNameLabel);
    addAndMakeVisible (presetNameLabel);

    const char* const captions[] = { "Snapshot", "Copy & Paste", ">", ">" };
    for (size_t i = 0; i < captionLabels.size(); ++i)
    {
        auto& label = captionLabels[i];
        addAndMakeVisible (label);
        label.setLookAndFeel (&styles().panelLabel);
        label.setEditable (false);
        label.setInterceptsMouseClicks (false, false);
        label.setColour (juce::Label::textColourId, juce::Colour (0xff808080));
        label.setJustificationType (juce::Justification::centred);
        label.setText (captions[i], juce::dontSendNotification);

        if (i == 0)
        {
            snapshotSelector = std::make_unique<KoVARDELO_SnapshotButton> (parameters);
            addAndMakeVisible (*snapshotSelector);
        }
    }

    for (auto* combo : { &copyCombo, &pasteCombo })
    {
        combo->setLookAndFeel (&styles().flatComboBox);
        combo->setEditableText (false);
        combo->setJustificationType (juce::Justification::centredLeft);
        combo->addListener (links.comboListener);
        // Identifier 1 is the empty choice "--" and identifiers 2 to 9 stand for 1 to 8, so
        // identifier k means k - 1.
        combo->addItem ("--", 1);
        for (int i = 1; i <= 8; ++i)
            combo->addItem (juce::String (i), i + 1);
        // Asynchronous notification reaches the combo listener through the message loop, after the
        // constructor has returned.
        combo->setSelectedId (1, juce::sendNotificationAsync);
        addAndMakeVisible (*combo);
    }
    copyCombo.setTooltip ("Copy from");
    copyCombo.setComponentID ("copypaste_copy");
    pasteCombo.setTooltip ("Paste to");
    pasteCombo.setComponentID ("copypaste_paste");

    pushButton.setLookAndFeel (&styles().copyPastePushButton);
    pushButton.setButtonText ("Push");
    pushButton.addListener (links.buttonListener);
    pushButton.setComponentID ("copypaste_push");
    addAndMakeVisible (pushButton);
    applyCopyPasteColours();

    setOpaque (true);
}

KoVARDELO_GuiMain::~KoVARDELO_GuiMain()
{
    stopTimer();
    muteAttachment = nullptr;
    modePanel = nullptr;
    snapshotSelector = nullptr;
}

void KoVARDELO_GuiMain::setCustomScaleMapString (const juce::String& mapText)
{
    if (modePanel != nullptr)
        modePanel->setCustomScaleMapString (mapText);
}

void KoVARDELO_GuiMain::setUndoEnabled (bool on)
{
    undoButton.setEnabled (on);
    // The text colour changes with the state: 0xff282828 while disabled, 0xffcccccc while enabled.
    undoButton.setColour (juce::TextButton::textColourOffId, juce::Colour (on ? enabledTextColour : disabledTextColour));
}

void KoVARDELO_GuiMain::setRedoEnabled (bool on)
{
    redoButton.setEnabled (on);
    redoButton.setColour (juce::TextButton::textColourOffId, juce::Colour (on ? enabledTextColour : disabledTextColour));
}

void KoVARDELO_GuiMain::startCopyPasteResetTimer()
{
    // Starting a running poll resets its countdown, so each call pushes the reset back; 100 ms
    // becomes (100 + 16) / 33 = 3 ticks of the shared ticker, about 99 ms.
    startTimer (100);
}

void KoVARDELO_GuiMain::timerCallback()
{
    // Both combos return to the empty choice with notification, and stopping the poll makes this
    // happen once per start.
    copyCombo.setSelectedId (1, juce::sendNotificationAsync);
    pasteCombo.setSelectedId (1, juce::sendNotificationAsync);
    stopTimer();
}

void KoVARDELO_GuiMain::handleAsyncUpdate()
{
    repaint();
}

void KoVARDELO_GuiMain::applyCopyPasteColours()
{
    for (auto* combo : { &copyCombo, &pasteCombo })
    {
        // Slots 65 and 66 colour the combos, and the push toggle takes slots 61 to 64 through
        // setToggleColours.
        combo->setColour (juce::ComboBox::backgroundColourId, getPaletteColour (65));
        combo->setColour (juce::ComboBox::textColourId, getPaletteColour (66));
    }

    koWidgets::setToggleColours (pushButton, *this, 61);
}

void KoVARDELO_GuiMain::applyColourTheme()
{
    // The children take this panel's theme identifier and rebuild their own palettes before this
    // panel recolours the copy-and-paste bar and the captions.
    forwardThemeTo (*modePanel);
    forwardThemeTo (*snapshotSelector);
    applyCopyPasteColours();

    for (auto& label : captionLabels)
        label.setColour (juce::Label::textColourId, getPaletteColour (67));
}

void KoVARDELO_GuiMain::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    guiWidthValue = (double) W;

    const int modeY = rnd (0.06f, H);
    modePanel->setBounds (0, modeY, W, H - modeY);

    const int companyX = rnd (0.917f, W);
    const int companyY = rnd (0.0254f, H);
    companyLabel.setBounds (companyX, companyY, W - companyX - rnd (0.003f, W), H - companyY - rnd (0.945f, H));

    // Header row: version, an empty slot, menu, preset name, previous and next.
    const int g = rnd (0.005f, W);
    const int yh = rnd (0.0135f, H);
    const int hh = H - yh - rnd (0.952f, H);

    // The x cursor runs left to right; after the version button it also skips an empty slot of
    // trunc (0.085f, W), with a gap g on each side.
    int x = trunc (0.23f, W);
    versionButton.setBounds (x, yh, trunc (0.07f, W), hh);
    x += trunc (0.07f, W) + g + trunc (0.085f, W) + g;
    menuButton.setBounds (x, yh, trunc (0.068f, W), hh);
    x += trunc (0.068f, W) + g;
    presetButton.setBounds (x, yh, trunc (0.2f, W), hh);
    presetNameLabel.setBounds (presetButton.getBounds());
    x += trunc (0.2f, W) + g;
    presetLeftButton.setBounds (x, yh, trunc (0.02f, W), hh);
    x += trunc (0.02f, W) + g;
    presetRightButton.setBounds (x, yh, trunc (0.02f, W), hh);

    const int hu = trunc (0.043f, H);
    const int yu = yh + hh / 2 - hu / 2 + rnd (0.002f, H);
    undoButton.setBounds (rnd (0.15f, W), yu, rnd (0.03f, W), hu);
    redoButton.setBounds (rnd (0.15f, W) + rnd (0.03f, W) + rnd (0.004f, W), yu, rnd (0.03f, W), hu);

    const int ym = rnd (0.0133f, H);
    const int hm = rnd (0.0329f, H);
    muteButton.setBounds (rnd (0.735f, W), ym, rnd (0.0425f, W), hm);
    // Mute, MIDI learn and panic are chained: each starts at the previous button's x plus that
    // button's width and a gap of trunc (0.01f, W).
    midiLearnButton.setBounds (muteButton.getX() + rnd (0.0425f, W) + trunc (0.01f, W), ym, rnd (0.059f, W), hm);
    panicButton.setBounds (midiLearnButton.getX() + rnd (0.059f, W) + trunc (0.01f, W), ym, rnd (0.042f, W), hm);

    // Bottom bar.
    const int yb = rnd (0.962f, H);
    const int wb = W - rnd (0.16f, W) - rnd (0.77f, W);
    const int hb = H - yb - rnd (0.012f, H);

    captionLabels[0].setBounds (rnd (0.16f, W), yb, wb, hb);

    // The selector is placed in base-size units (1252 by 760) and scaled by W / 1252; at W = 1878
    // the scale is 1.5, so it spans x 429 to 802.5 and y 1095 to 1128.
    snapshotSelector->setBounds (286, 730, 249, 22);
    const float s = (float) W / kEditorBaseWidth;
    snapshotSelector->setTransform (juce::AffineTransform::scale (s));

    captionLabels[1].setBounds (rnd (0.433f, W), yb, wb, hb);
    copyCombo.setBounds (captionLabels[1].getX() + wb + rnd (0.01f, W), yb, rnd (0.035f, W), hb);
    // jmax keeps a gap of at least 2 pixels before the first ">" on small editors.
    captionLabels[2].setBounds (copyCombo.getX() + rnd (0.035f, W) + juce::jmax (2, rnd (0.006f, W)), yb, rnd (0.017f, W), hb);
    pasteCombo.setBounds (captionLabels[2].getX() + rnd (0.017f, W) + rnd (0.005f, W), yb, rnd (0.035f, W), hb);
    captionLabels[3].setBounds (pasteCombo.getX() + rnd (0.035f, W) + rnd (0.006f, W), yb, rnd (0.017f, W), hb);
    pushButton.setBounds (captionLabels[3].getX() + rnd (0.017f, W) + rnd (0.005f, W), yb, rnd (0.035f, W), hb);
}

void KoVARDELO_GuiMain::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    // The header's grey is fixed rather than taken from the palette; only the body below is
    // themed, with slot 71.
    g.fillAll (juce::Colours::black.brighter (0.57f));

    g.setColour (juce::Colour (0x25ffffff));
    g.fillRect (0, rnd (0.057f, H), W, 1);

    g.setColour (getPaletteColour (71).darker (0.1f));
    g.fillRect (getLocalBounds().withTrimmedTop (rnd (0.06f, H)));

    // r is cut down to the title's top-left area: a margin all round, then shares from the bottom,
    // left and right; its height sets the font size.
    auto r = getLocalBounds().reduced (rnd (0.008f, W));
    r.removeFromBottom (rnd (0.935f, H));
    r.removeFromLeft (rnd (0.001f, W));
    r.removeFromRight (rnd (0.86f, W));

    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (juce::Font ("Robot Bold", "Bold", (float) r.getHeight()));
    // The title is drawn from x = rnd (0.01f, W) with r's width, on one line; the text may be
    // squeezed horizontally to half its width to fit.
    g.drawFittedText ("KO-VARDELO", rnd (0.01f, W), r.getY(), r.getWidth(), r.getHeight(),
                      juce::Justification::centred, 1, 0.5f);
}
