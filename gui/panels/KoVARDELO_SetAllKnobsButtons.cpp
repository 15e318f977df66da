/*
 * Builds the seven set-all buttons of one row. Each is named for its glyph, given a tooltip and
 * given a component ID that encodes the row and the button. All of them are wired to the shared
 * listener, which the destructor detaches again. resized spreads the buttons over sevenths of the
 * width, and applyColourTheme sets their on and off colours from the palette.
 */
#include "gui/panels/KoVARDELO_SetAllKnobsButtons.h"

#include "gui/KoLayout.h"

KoVARDELO_SetAllKnobsButtons::KoVARDELO_SetAllKnobsButtons (juce::Button::Listener* buttonListener, int rowIndex)
    : listener (buttonListener)
{
    // The component name selects the glyph; the text stays empty.
    static const char* const glyphs[] = { "min", "down", "left", "c", "right", "up", "max" };
    static const char* const tips[] = { "Set All Knob Values Min", "Set All Knob Values -10%", "rotate step values left",
                                        "Set All Knob Values Center", "rotate step values right",
                                        "Set All Knob Values +10%", "Set All Knob Values Max" };

    for (int i = 0; i < 7; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setName (glyphs[i]);
        // The ID holds the 1-based row and the 0-based button; for example rowIndex 1 and i = 3
        // give "setall_row2_button3".
        b.setComponentID ("setall_row" + juce::String (rowIndex + 1) + "_button" + juce::String (i));
        b.setTooltip (tips[i]);
        b.setLookAndFeel (&styles().setAllKnobButton);
        b.addListener (listener);
        addAndMakeVisible (b);
    }

    // Colours are set once here and again on each theme change.
    applyColourTheme();
    setOpaque (true);
}

KoVARDELO_SetAllKnobsButtons::~KoVARDELO_SetAllKnobsButtons()
{
    for (auto& b : buttons)
        b.removeListener (listener);
}

void KoVARDELO_SetAllKnobsButtons::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_SetAllKnobsButtons::resized()
{
    const int w = getWidth();
    // Six gaps of about 2 percent of w are removed and the rest is split seven ways. For w = 400
    // the gap is 8, so (400 - 48) / 7 gives 50 per button, and the buttons start at 0, 57, 114 and
    // so on, leaving about 7 pixels between them.
    const int buttonWidth = koLayout::trunc ((float) (w - 6 * koLayout::rnd (0.02f, w)) * 0.1428571f);

    for (int i = 0; i < 7; ++i)
        buttons[(size_t) i].setBounds (koLayout::rnd ((float) i * 0.1428571f * (float) w), 0, buttonWidth, getHeight());
}

void KoVARDELO_SetAllKnobsButtons::applyColourTheme()
{
    for (auto& b : buttons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, getPaletteColour (27));
        b.setColour (juce::TextButton::buttonColourId, getPaletteColour (28));
    }
}
