/*
 * Builds a value row's four R/C buttons, gives them IDs from the row number and the action, and
 * passes their clicks to the editor's listener. resized stacks them in two pairs, each button
 * wider than the column.
 */
#include "gui/panels/KoVARDELO_GeneralRow_RndRstButtonsPanel.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

KoVARDELO_GeneralRow_RndRstButtonsPanel::KoVARDELO_GeneralRow_RndRstButtonsPanel (int row, juce::Button::Listener* buttonListener)
    : listener (buttonListener)
{
    static const char* const suffixes[] = { "_knob_rnd", "_knob_rst", "_onoff_rnd", "_onoff_rst" };

    for (int i = 0; i < 4; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setName ("RndRst Button Small");
        // Even indices are randomize ("R") and odd are reset ("C"). Row 2's first button gets the
        // ID "row2_knob_rnd".
        b.setButtonText (i % 2 == 0 ? "R" : "C");
        b.setComponentID ("row" + juce::String (row) + suffixes[i]);
        b.setLookAndFeel (&styles().rndRstButton);
        b.addListener (listener);
        addAndMakeVisible (b);
    }

    applyColourTheme();
    setOpaque (true);
}

KoVARDELO_GeneralRow_RndRstButtonsPanel::~KoVARDELO_GeneralRow_RndRstButtonsPanel()
{
    for (auto& b : buttons)
        b.removeListener (listener);
}

void KoVARDELO_GeneralRow_RndRstButtonsPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_GeneralRow_RndRstButtonsPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int width = koLayout::rnd (1.5f, w);
    // Each button is 1.5 times the column's width and centred at 42% of it, so it overhangs both
    // sides.
    const int x = koLayout::rnd (0.42f, w) - width / 2;
    const int height = koLayout::trunc (0.122f, h);
    const int gap = koLayout::rnd (0.02f, h);
    const int top[] = { koLayout::rnd (0.23f, h), koLayout::rnd (0.72f, h) };

    // i / 2 picks the pair's top (23% or 72% of the height), and i % 2 puts the second button one
    // height plus a gap lower.
    for (int i = 0; i < 4; ++i)
        buttons[(size_t) i].setBounds (x, top[i / 2] + (i % 2) * (gap + height), width, height);
}

void KoVARDELO_GeneralRow_RndRstButtonsPanel::applyColourTheme()
{
    for (auto& b : buttons)
    {
        koWidgets::setToggleColours (b, *this, 35);
    }
}
