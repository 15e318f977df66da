/*
 * Builds the Midi tab. It holds an output-channel knob and a lock button bound to parameters, a
 * base-note menu whose changes go to the given combo-box listener, and the transposer and
 * retrigger sub-panels. The constructor preselects the base note from its argument without
 * notifying anyone. Paint adds a two-line note about where the setting is stored, and resized
 * places each control by fractions of the size, stacking the channel knob, its caption and the
 * lock button in one column.
 */
#include "gui/panels/KoVARDELO_MidiSettingPanel.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_MidiSettingPanel::KoVARDELO_MidiSettingPanel (juce::AudioProcessorValueTreeState& parameters,
                                                        juce::ComboBox::Listener* comboListener, int transposeCentreNote,
                                                        const std::array<int, 3>& retriggerNotes, int baseMidiNote)
{
    koWidgets::setupCaption (title, "Midi", styles().panelLabel, getPaletteColour (6));
    addAndMakeVisible (title);

    channelKnob.setName ("ch");
    koWidgets::setupRotaryKnob (channelKnob);
    channelKnob.setLookAndFeel (&styles().flatNormalKnob);
    koWidgets::setKnobColours (channelKnob, *this, 41, 42);
    addAndMakeVisible (channelKnob);
    channelAttachment = std::make_unique<KoSliderAttachment> (parameters, "vardelo_midi_midich", channelKnob);

    koWidgets::setupCaption (channelCaption, "Out CH", styles().simpleNameLabel, getPaletteColour (6));
    addAndMakeVisible (channelCaption);

    lockToggle.setClickingTogglesState (true);
    lockToggle.setLookAndFeel (&styles().midiLockButton);
    koWidgets::setToggleColours (lockToggle, *this, 31);
    addAndMakeVisible (lockToggle);
    lockAttachment = std::make_unique<KoButtonAttachment> (parameters, "vardelo_midichlock", lockToggle);

    transposerPanel = std::make_unique<MidiTranspPanel> (parameters, comboListener, transposeCentreNote);
    addAndMakeVisible (*transposerPanel);
    retriggerPanel = std::make_unique<MidiReTriggerPanel> (comboListener, retriggerNotes);
    addAndMakeVisible (*retriggerPanel);

    koWidgets::setupCaption (baseNoteCaption, "Base Midi Note", styles().baseMidiNoteLabel, getPaletteColour (6));
    addAndMakeVisible (baseNoteCaption);

    // Item k is base note 12k; a note between two items shows the lower one.
    baseNoteMenu.setName ("Base Midi Note");
    baseNoteMenu.setComponentID ("basemidinote");
    koWidgets::setupMenu (baseNoteMenu, styles().flatComboBox2);
    koWidgets::setMenuColours (baseNoteMenu, *this);
    // Ids run from 1 to 8, with texts "12" to "96"; id 0 is the combo box's value for no
    // selection.
    for (int k = 1; k <= 8; ++k)
        baseNoteMenu.addItem (juce::String (12 * k), k);
    if (comboListener != nullptr)
        baseNoteMenu.addListener (comboListener);
    // Notes 12 to 107 map to ids 1 to 8. For example, 36 gives id 3 ("36"), 40 also gives id 3,
    // and 107 gives id 8 ("96"). Outside that range nothing is selected, and since no notification
    // is sent, the listener does not hear this preselection.
    if (baseMidiNote >= 12 && baseMidiNote < 108)
        baseNoteMenu.setSelectedId (baseMidiNote / 12, juce::dontSendNotification);
    addAndMakeVisible (baseNoteMenu);

    setOpaque (true);
}

KoVARDELO_MidiSettingPanel::~KoVARDELO_MidiSettingPanel()
{
    // The attachments go first, while the knob and button they bind still exist, and the
    // sub-panels follow.
    lockAttachment = nullptr;
    channelAttachment = nullptr;
    retriggerPanel = nullptr;
    transposerPanel = nullptr;
}

void KoVARDELO_MidiSettingPanel::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));

    // Kept at least 2 pixels tall, so the text box and the font derived from it never collapse to
    // zero.
    const int noteHeight = juce::jmax (2, rnd (0.31f, H));
    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (juce::Font ("Robot Medium", "Bold", juce::jlimit (0.1f, 10000.0f, (float) trunc (0.37f, noteHeight))));
    // The text starts at 14% of the width, in the base-note column below the menu. It may wrap to
    // two lines and squeeze horizontally to a fifth of its width to fit.
    g.drawFittedText ("This setting is stored\nin global setting file", rnd (0.14f, W), rnd (0.62f, H), rnd (0.083f, W),
                      noteHeight, juce::Justification::left, 2, 0.2f);
}

void KoVARDELO_MidiSettingPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const auto bounds = getLocalBounds();

    title.setBounds (bounds.withTrimmedLeft (rnd (0.008f, W)).withTrimmedRight (rnd (0.947f, W))
                           .withTrimmedTop (rnd (0.04f, H)).withTrimmedBottom (rnd (0.73f, H)));

    // The channel knob is square, half the height, at 7% of the width. Its caption and the lock
    // button share that column and width.
    const int d = rnd (0.5f, H);
    const int x = rnd (0.07f, W);
    channelKnob.setBounds (x, rnd (0.07f, H), d, d);

    const int yc = rnd (0.07f, H) + d + rnd (0.02f, H);
    channelCaption.setBounds (x, yc, d, rnd (0.16f, H));

    const int bottom = rnd (0.95f, H);
    // The lock button starts below the caption with a gap of at least 1 pixel. jmin keeps its top
    // at or above the bottom edge, so its height is never negative.
    const int yLock = juce::jmin (bottom, yc + rnd (0.16f, H) + juce::jmax (1, rnd (0.04f, H)));
    lockToggle.setBounds (x, yLock, d, bottom - yLock);

    const int lh = juce::jmax (2, rnd (0.22f, H));
    const int xb = rnd (0.14f, W);
    baseNoteCaption.setBounds (xb, rnd (0.05f, H), rnd (0.08f, W), lh);
    // The menu sits directly under its caption, at least 2 pixels apart. Both are lh tall and 8%
    // of the width wide.
    baseNoteMenu.setBounds (xb, rnd (0.05f, H) + lh + juce::jmax (2, rnd (0.04f, H)), rnd (0.08f, W), lh);

    const auto r1 = bounds.reduced (rnd (0.1f, W), rnd (0.05f, H));
    // Only r1's top and height are used. The transposer spans from 25% to 51% of the width.
    transposerPanel->setBounds (rnd (0.25f, W), r1.getY(), rnd (0.26f, W), r1.getHeight());

    const auto r2 = bounds.reduced (0, juce::jmax (2, rnd (0.1f, H)));
    // The retrigger panel starts after the transposer's 26% of the width plus a gap of at least 2
    // pixels, and it is inset vertically by at least 2 pixels.
    retriggerPanel->setBounds (rnd (0.25f, W) + juce::jmax (2, rnd (0.03f, W)) + rnd (0.26f, W), r2.getY(),
                               rnd (0.18f, W), r2.getHeight());
}

void KoVARDELO_MidiSettingPanel::applyColourTheme()
{
    // Labels use palette slot 6, and the knob, menu and toggle get the same slots as in the
    // constructor, so a theme change matches a fresh build.
    for (auto* label : { &title, &channelCaption, &baseNoteCaption })
        label->setColour (juce::Label::textColourId, getPaletteColour (6));

    koWidgets::setKnobColours (channelKnob, *this, 41, 42);
    koWidgets::setMenuColours (baseNoteMenu, *this);
    koWidgets::setToggleColours (lockToggle, *this, 31);

    forwardThemeTo (*transposerPanel);
    forwardThemeTo (*retriggerPanel);
    repaint();
}
