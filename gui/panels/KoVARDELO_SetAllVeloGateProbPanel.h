#pragma once

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/GuiElement_SetAllNumbBox.h"
#include "gui/panels/KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton.h"

// Row 1's set-all bar: the target selector on the left and the value box on the right; both
// report to the editor, which writes the value into the chosen field of all row-1 steps.
class KoVARDELO_SetAllVeloGateProbPanel : public KoVARDELO_GuiCommon
{
public:
    explicit KoVARDELO_SetAllVeloGateProbPanel (juce::Slider::Listener* sliderListener);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton& getTargetSelector() noexcept  { return targetSelector; }
    GuiElement_SetAllNumbBox& getValueBox() noexcept                                   { return valueBox; }

private:
    KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton targetSelector;
    GuiElement_SetAllNumbBox valueBox;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SetAllVeloGateProbPanel)
};
