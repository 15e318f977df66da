#include "gui/panels/KoVARDELO_MidiSettingPanel.h"

KoVARDELO_MidiSettingPanel::KoVARDELO_MidiSettingPanel (juce::AudioProcessorValueTreeState&, juce::ComboBox::Listener*, int,
                                                        const std::array<int, 3>&, int)
{
    setOpaque (true);
}

KoVARDELO_MidiSettingPanel::~KoVARDELO_MidiSettingPanel() = default;

void KoVARDELO_MidiSettingPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_MidiSettingPanel::applyColourTheme()
{
    repaint();
}
