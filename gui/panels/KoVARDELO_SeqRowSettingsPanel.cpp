#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"

KoVARDELO_SeqRowSettingsPanel::KoVARDELO_SeqRowSettingsPanel (juce::AudioProcessorValueTreeState&, juce::Button::Listener*)
{
    setOpaque (true);
}

KoVARDELO_SeqRowSettingsPanel::~KoVARDELO_SeqRowSettingsPanel() = default;

void KoVARDELO_SeqRowSettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_SeqRowSettingsPanel::applyColourTheme()
{
    repaint();
}
