/*
 * Places LFO units 0 and 1 in the two halves of the tab, with a thin divider between them, and
 * forwards theme changes to both.
 */
#include "gui/panels/KoVARDELO_LfoPanel.h"

#include "gui/KoLayout.h"

using koLayout::rnd;

KoVARDELO_LfoPanel::KoVARDELO_LfoPanel (juce::AudioProcessorValueTreeState& parameters)
{
    for (int i = 0; i < 2; ++i)
    {
        units[(size_t) i] = std::make_unique<KoVARDELO_LfoUnit> (parameters, i);
        addAndMakeVisible (*units[(size_t) i]);
    }

    setOpaque (true);
}

KoVARDELO_LfoPanel::~KoVARDELO_LfoPanel()
{
    // The units are released in reverse order of creation.
    units[1] = nullptr;
    units[0] = nullptr;
}

void KoVARDELO_LfoPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (5).withAlpha (0.7f));
    g.fillRect (rnd (0.5f, getWidth()), 0, 1, getHeight());
}

void KoVARDELO_LfoPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    units[0]->setBounds (0, 0, rnd (0.5f, W) - 2, H);
    // Each unit is half the width less 2, with 4 pixels between them: W = 400 gives 0-198 and
    // 202-400, around the divider at x = 200.
    units[1]->setBounds (units[0]->getRight() + 4, 0, rnd (0.5f, W) - 2, H);
}

void KoVARDELO_LfoPanel::applyColourTheme()
{
    for (auto& unit : units)
        forwardThemeTo (*unit);

    repaint();
}
