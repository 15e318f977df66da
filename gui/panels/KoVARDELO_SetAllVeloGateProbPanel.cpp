/*
 * Lays out row 1's set-all bar; both children take the slider listener at construction. resized
 * gives the target selector the left 62 percent and the value box the right 35 percent, leaving a
 * small gap between them. For example, at w = 200 the selector spans 0 to 124 and the box 130 to
 * 200.
 */
#include "gui/panels/KoVARDELO_SetAllVeloGateProbPanel.h"

#include "gui/KoLayout.h"

KoVARDELO_SetAllVeloGateProbPanel::KoVARDELO_SetAllVeloGateProbPanel (juce::Slider::Listener* sliderListener)
    : targetSelector (sliderListener),
      valueBox (sliderListener)
{
    addAndMakeVisible (targetSelector);
    addAndMakeVisible (valueBox);
    setOpaque (true);
}

void KoVARDELO_SetAllVeloGateProbPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_SetAllVeloGateProbPanel::resized()
{
    const int w = getWidth();
    targetSelector.setBounds (getLocalBounds().withTrimmedRight (koLayout::rnd (0.38f, w)));
    valueBox.setBounds (getLocalBounds().withTrimmedLeft (koLayout::rnd (0.65f, w)));
}

void KoVARDELO_SetAllVeloGateProbPanel::applyColourTheme()
{
    forwardThemeTo (targetSelector);
    forwardThemeTo (valueBox);
}
