/*
 * Declares a row-1 column that owns its note knob unit and its step control strip and forwards
 * theme changes to both.
 */
#pragma once

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_GuiElement_KnobUnit.h"
#include "gui/panels/KoVARDELO_GuiElement_Row1_StepBehaveUnit.h"

#include <memory>

// One column of row 1: the step's note knob unit above its strip of per-step controls.
class KoVARDELO_KnobUnitAndStepBehaveUnit : public KoVARDELO_GuiCommon
{
public:
    // stepNumber counts from 1. buttonListener is passed through the strip to the step's "R"/"C"
    // pair.
    KoVARDELO_KnobUnitAndStepBehaveUnit (int stepNumber, juce::AudioProcessorValueTreeState& parameters,
                                         juce::Button::Listener* buttonListener, std::atomic<int>* knobRangeOctaves,
                                         const juce::Value& guiWidthValue, const juce::Value& rootValue,
                                         const juce::Value& scaleValue, const juce::Value& customScaleOnValue,
                                         const juce::Value& customScaleRootValue);
    ~KoVARDELO_KnobUnitAndStepBehaveUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    // Both children exist from construction until destruction, so these getters can be used at any
    // time in between.
    KoVARDELO_GuiElement_KnobUnit& getKnobUnit() noexcept                 { return *knobUnit; }
    KoVARDELO_GuiElement_Row1_StepBehaveUnit& getStrip() noexcept         { return *strip; }

private:
    // Destroyed in reverse order of declaration: the strip first, then the knob unit.
    std::unique_ptr<KoVARDELO_GuiElement_KnobUnit> knobUnit;
    std::unique_ptr<KoVARDELO_GuiElement_Row1_StepBehaveUnit> strip;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_KnobUnitAndStepBehaveUnit)
};
