#include "gui/panels/KoVARDELO_LfoPanel.h"

KoVARDELO_LfoPanel::KoVARDELO_LfoPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

KoVARDELO_LfoPanel::~KoVARDELO_LfoPanel() = default;

void KoVARDELO_LfoPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_LfoPanel::applyColourTheme()
{
    repaint();
}
