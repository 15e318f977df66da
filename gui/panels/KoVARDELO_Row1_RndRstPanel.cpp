/*
 * Lays out row 1's seven randomize/reset pairs side by side. Each pair is built with its field
 * letter, the shared button listener and its field index 0 to 6, which selects the parameters it
 * binds. Layout and theme changes loop over all seven in order.
 */
#include "gui/panels/KoVARDELO_Row1_RndRstPanel.h"

#include "gui/KoLayout.h"

KoVARDELO_Row1_RndRstPanel::KoVARDELO_Row1_RndRstPanel (juce::AudioProcessorValueTreeState& parameters,
                                                        juce::Button::Listener* buttonListener)
{
    static const char* const letters[] = { "N", "O", "V", "G", "P", "T", "M" };

    for (int f = 0; f < 7; ++f)
    {
        pairs[(size_t) f] = std::make_unique<KoVARDELO_RowControlPanel_RndRstButton> (parameters, letters[f], buttonListener, f);
        addAndMakeVisible (*pairs[(size_t) f]);
    }
    setOpaque (true);
}

void KoVARDELO_Row1_RndRstPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (5).withAlpha (0.8f));
    // Draws a faint line along the top edge.
    g.drawHorizontalLine (0, 0.0f, (float) getWidth());
}

void KoVARDELO_Row1_RndRstPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each pair gets 12.5% of the width after a 1.4% gap, so seven pairs fill 7 × 13.9% ≈ 97% of
    // the bar.
    const int gap = koLayout::rnd (0.014f, w);
    const int width = koLayout::rnd (0.125f, w);
    int x = gap;

    for (auto& pair : pairs)
    {
        pair->setBounds (x, koLayout::rnd (0.05f, h), width, koLayout::rnd (0.9f, h));
        x += width + gap;
    }
}

void KoVARDELO_Row1_RndRstPanel::applyColourTheme()
{
    for (auto& pair : pairs)
    {
        forwardThemeTo (*pair);
        pair->repaint();
    }
}
