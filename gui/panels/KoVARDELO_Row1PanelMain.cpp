#include "gui/panels/KoVARDELO_Row1PanelMain.h"

KoVARDELO_Row1PanelMain::KoVARDELO_Row1PanelMain (juce::AudioProcessorValueTreeState&, juce::Slider::Listener*, juce::Button::Listener*,
                                                  std::atomic<int>*, const juce::Value&, const juce::Value&,
                                                  const juce::Value&, const juce::Value&, const juce::Value&, const juce::Value&)
{
    setOpaque (true);
}

KoVARDELO_Row1PanelMain::~KoVARDELO_Row1PanelMain() = default;

void KoVARDELO_Row1PanelMain::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_Row1PanelMain::applyColourTheme()
{
    repaint();
}

void KoVARDELO_Row1PanelMain::setCustomScaleMapString (const juce::String&)
{
}
