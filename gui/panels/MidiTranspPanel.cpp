/*
 * Builds the transposer row of the Midi tab. The on/off button and a hidden slider are bound to
 * parameters through attachments, and the centre-key menu reports its choice to the given
 * listener. Each change of the hidden slider schedules an async update that lights the key of the
 * current transposition on the keyboard's state. resized places the top row left to right, each
 * piece starting after the right edge of the one before, then centres the keyboard under it.
 */
#include "gui/panels/MidiTranspPanel.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;

MidiTranspPanel::MidiTranspPanel (juce::AudioProcessorValueTreeState& parameters, juce::ComboBox::Listener* comboListener,
                                  int centreNote)
{
    onOffToggle.setName ("Midi Transp OnOff");
    onOffToggle.setClickingTogglesState (true);
    onOffToggle.setLookAndFeel (&styles().stepOnOff2);
    koWidgets::setToggleColours (onOffToggle, *this, 31);
    addAndMakeVisible (onOffToggle);
    onOffAttachment = std::make_unique<KoButtonAttachment> (parameters, "vardelo_midi_miditransp", onOffToggle);

    koWidgets::setupDisplayKeyboard (keyboard, 0, 24);
    koWidgets::setKeyboardColours (keyboard, *this);
    addAndMakeVisible (keyboard);

    for (auto* label : { &titleLabel, &centreLabel })
    {
        koWidgets::setupCaption (*label, label == &titleLabel ? "Midi Transposer" : "Center = MidiKey >",
                                 styles().midiTranspLabel, getPaletteColour (6));
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }

    // Centre note 12k is item k (its note name, "C0" to "C8"); other notes select nothing.
    centreKeyMenu.setName ("Midi Transp Midi Note Assign Menu");
    centreKeyMenu.setComponentID ("miditransp_assignmenu");
    koWidgets::setupMenu (centreKeyMenu, styles().flatComboBox2);
    koWidgets::setMenuColours (centreKeyMenu, *this);
    for (int k = 1; k <= 9; ++k)
        centreKeyMenu.addItem (KoVARDELO_ComboBox_MenuItemHandler::makeNoteName (12 * k), k);
    if (comboListener != nullptr)
        centreKeyMenu.addListener (comboListener);
    // Only C notes from 12 to 108 match an item: 60 selects item 5, while 61 or 120 leave the menu
    // with nothing selected.
    if (centreNote % 12 == 0 && centreNote >= 12 && centreNote <= 108)
        centreKeyMenu.setSelectedId (centreNote / 12, juce::sendNotificationAsync);
    addAndMakeVisible (centreKeyMenu);

    // Never shown: it only carries the transposition to the keyboard.
    transposeMirror.setName ("TP Child");
    transposeMirror.setComponentID ("ctrlknob");
    transposeMirror.addListener (this);
    transposeAttachment = std::make_unique<KoSliderAttachment> (parameters, "vardelo_row1_tp", transposeMirror);

    // The attachment reports its first value only when it differs from the slider's own.
    triggerAsyncUpdate();
    setOpaque (true);
}

MidiTranspPanel::~MidiTranspPanel()
{
    // The attachments are released first, while the button and slider they hold still exist.
    transposeAttachment = nullptr;
    transposeMirror.removeListener (this);
    onOffAttachment = nullptr;
}

void MidiTranspPanel::sliderValueChanged (juce::Slider* slider)
{
    // Of the controls here, only the hidden slider carries this component ID.
    if (slider != nullptr && slider->getComponentID() == "ctrlknob")
        triggerAsyncUpdate();
}

void MidiTranspPanel::handleAsyncUpdate()
{
    // The value is truncated to a key: a transposition of 12 lights note 12, the middle of the two
    // octaves.
    const int key = (int) transposeMirror.getValue();

    // A negative value leaves the keyboard as it was.
    if (key >= 0)
    {
        // Clearing channel 1 first keeps only one key lit at a time.
        keyboardState.allNotesOff (1);
        keyboardState.noteOn (1, key, 1.0f);
    }
}

void MidiTranspPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void MidiTranspPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const auto r = getLocalBounds().reduced (rnd (0.01f, W), juce::jmax (1, rnd (0.02f, H)));
    const int h = rnd (0.22f, H);

    onOffToggle.setBounds (r.getX(), r.getY(), rnd (0.13f, W), h);

    const int labelEnd = rnd (0.48f, W);
    // Each start is capped at its end, so no width in the top row can go negative even when the
    // panel is narrow.
    const int x1 = juce::jmin (labelEnd, onOffToggle.getRight() + juce::jmax (2, rnd (0.014f, W)));
    titleLabel.setBounds (x1, r.getY(), labelEnd - x1, h);

    const int centreEnd = rnd (0.85f, W);
    const int x2 = juce::jmin (centreEnd, titleLabel.getRight() + juce::jmax (2, rnd (0.02f, W)));
    centreLabel.setBounds (x2, r.getY(), centreEnd - x2, h);

    const int menuEnd = rnd (0.99f, W);
    const int x3 = juce::jmin (menuEnd, centreLabel.getRight() + juce::jmax (2, rnd (0.015f, W)));
    centreKeyMenu.setBounds (x3, r.getY(), menuEnd - x3, h);

    // 15 white keys, centred under the row.
    const int kw = juce::jmax (1, rnd (0.063f, W));
    koWidgets::setKeyWidth (keyboard, kw);
    // Fifteen white keys plus one pixel, cut back when they would run past the menu's end.
    int kb = 15 * kw + 1;
    const int a = onOffToggle.getX();
    const int F = menuEnd;
    if (a + kb > F)
        kb = F - juce::jmin (F, a);
    const int bottom = rnd (0.95f, H);
    const int y = juce::jmin (rnd (0.32f, H), bottom);
    // The keyboard is centred in the width less a margin of a on each side: with W = 400, a = 4
    // and kb = 376, x = 4 + 196 - 188 = 12.
    keyboard.setBounds (a + (W - 2 * a) / 2 - kb / 2, y, kb, bottom - y);
}

void MidiTranspPanel::applyColourTheme()
{
    // These calls repeat the constructor's colour setup, so a theme change reaches every part.
    koWidgets::setToggleColours (onOffToggle, *this, 31);
    koWidgets::setMenuColours (centreKeyMenu, *this);
    titleLabel.setColour (juce::Label::textColourId, getPaletteColour (6));
    centreLabel.setColour (juce::Label::textColourId, getPaletteColour (6));
    koWidgets::setKeyboardColours (keyboard, *this);
    repaint();
}
