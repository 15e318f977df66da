/*
 * Declares a value row's grid of sixteen knob units, each with an on/off toggle. The grid listens
 * to the current-step value to light the playing step's LED.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_GuiElement_KnobUnit.h"

#include <array>
#include <memory>

// A value row's step grid: sixteen value knob units, each with an on/off toggle below its
// knob. It lights the LED of the step the row is playing.
class KoVARDELO_GuiElement_RowKnobs : public KoVARDELO_GuiCommon,
                                      public juce::Value::Listener
{
public:
    // Sizes all three arrays. The fractions in resized fit exactly sixteen columns, so changing
    // this needs new fractions.
    static constexpr int numSteps = 16;

    KoVARDELO_GuiElement_RowKnobs (juce::AudioProcessorValueTreeState& parameters, int rowNumber, std::atomic<int>* knobRangeOctaves,
                                   const juce::Value& currentStepValue, const juce::Value& rootValue, const juce::Value& scaleValue,
                                   const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_GuiElement_RowKnobs() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    // Indices run from 0 to 15 and are unchecked; step n is at index n - 1.
    KoVARDELO_GuiElement_KnobUnit& getKnobUnit (int index) noexcept   { return *knobUnits[(size_t) index]; }
    juce::TextButton& getToggle (int index) noexcept                   { return toggles[(size_t) index]; }

private:
    void applyToggleColours();

    std::array<std::unique_ptr<KoVARDELO_GuiElement_KnobUnit>, numSteps> knobUnits;
    std::array<juce::TextButton, numSteps> toggles;
    std::array<std::unique_ptr<KoButtonAttachment>, numSteps> toggleAttachments;
    // Refers to the shared current-step value, so changes made elsewhere reach valueChanged.
    juce::Value stepValue;
    // Index of the step whose LED is lit, or -1 before any has been lit.
    int lastLitStep = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_RowKnobs)
};
