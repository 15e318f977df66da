/*
 * Builds the MIDI retrigger panel with three note menus, one per SEQ row. Each menu is filled with
 * the retrigger note list, given a row-based component ID and wired to a combo listener when one
 * is given. Each is then preset from the passed-in notes. paint draws the title, a dark rounded
 * area and the labels SEQ1 to SEQ3. resized places the menus left, centre and right below those
 * labels.
 */
#include "gui/panels/MidiReTriggerPanel.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

MidiReTriggerPanel::MidiReTriggerPanel (juce::ComboBox::Listener* comboListener, const std::array<int, 3>& retriggerNotes)
{
    for (int row = 0; row < 3; ++row)
    {
        auto& menu = menus[(size_t) row];
        menu.setName ("Midi ReTrigger Midi Note");
        koWidgets::setupMenu (menu, styles().outlinedComboBox);
        // The listener may be null; the menus are then built and preset without one.
        if (comboListener != nullptr)
            menu.addListener (comboListener);
        fillRetriggerNoteComboItems (menu);
        menu.setComponentID ("midiReTrigger_assignedNote" + juce::String (row + 1));

        // Item note + 2; -1 (no note) is "---". A note outside the list selects nothing, so
        // nothing is stored back for it.
        const int note = retriggerNotes[(size_t) row];
        // sendNotificationAsync lets the listener hear each preset choice after construction has
        // finished. For example, note 60 selects item 62.
        if (note >= -1 && note <= 127)
            menu.setSelectedId (note + 2, juce::sendNotificationAsync);

        addAndMakeVisible (menu);
    }

    setOpaque (true);
}

MidiReTriggerPanel::~MidiReTriggerPanel() = default;

void MidiReTriggerPanel::paint (juce::Graphics& g)
{
    const int H = getHeight();
    const auto bounds = getLocalBounds();

    g.fillAll (getPaletteColour (1));

    const auto title = bounds.withTrimmedBottom (rnd (0.73f, H));
    g.setColour (getPaletteColour (6));
    g.setFont (juce::Font ("Robot Medium", "Bold", juce::jlimit (0.1f, 10000.0f, (float) trunc (0.83f, title.getHeight()))));
    g.drawFittedText ("Midi >> ReTrigger", title, juce::Justification::centredTop, 1, 0.5f);

    g.setColour (juce::Colour (0xff121212));
    g.fillRoundedRectangle (bounds.withTrimmedTop (rnd (0.3f, H)).toFloat(), 4.0f);

    // The label band runs from 38 percent of H down to 60 percent of H, above the menus at 62
    // percent.
    const auto c = bounds.withTrimmedTop (rnd (0.38f, H)).withTrimmedBottom (rnd (0.4f, H));
    // Three label columns share the width less 4 pixels; a band 304 wide gives cw = 100 with
    // labels at x 1, 102 and 203.
    const int cw = (int) ((float) (c.getWidth() - 4) * 0.33333334f);
    g.setColour (juce::Colour (0xffaaaaaa));
    g.setFont (juce::Font ("Robot Medium", "Bold", juce::jlimit (0.1f, 10000.0f, (float) trunc (0.83f, c.getHeight()))));

    for (int i = 0; i < 3; ++i)
        g.drawFittedText ("SEQ" + juce::String (i + 1), 1 + i * (cw + 1), c.getY(), cw, c.getHeight(),
                          juce::Justification::centredTop, 1, 0.5f);
}

void MidiReTriggerPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const int w = rnd (0.25f, W);
    const int h = rnd (0.26f, H);
    const int y = rnd (0.62f, H);

    // Each menu is a quarter of W wide; for W = 200 the width is 50 and the left edges are 9, 75
    // and 141, the middle one centred.
    menus[0].setBounds (rnd (0.044f, W), y, w, h);
    menus[1].setBounds (W / 2 - w / 2, y, w, h);
    menus[2].setBounds (rnd (0.705f, W), y, w, h);
}
