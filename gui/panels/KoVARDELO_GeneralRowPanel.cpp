#include "gui/panels/KoVARDELO_GeneralRowPanel.h"

KoVARDELO_GeneralRowPanel::KoVARDELO_GeneralRowPanel (juce::AudioProcessorValueTreeState&, int, juce::Button::Listener*, std::atomic<int>*,
                                                      const juce::Value&, const juce::Value&, const juce::Value&,
                                                      const juce::Value&, const juce::Value&)
{
    setOpaque (true);
}

KoVARDELO_GeneralRowPanel::~KoVARDELO_GeneralRowPanel() = default;

void KoVARDELO_GeneralRowPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_GeneralRowPanel::applyColourTheme()
{
    repaint();
}
