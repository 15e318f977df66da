#pragma once

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_KnobUnitAndStepBehaveUnit.h"

#include <array>
#include <memory>

// Row 1's step grid: sixteen step columns. It lights the LED of the step row 1 is playing
// and hands the custom scale's map to every note read-out.
class KoVARDELO_GuiElement_Row1Unit : public KoVARDELO_GuiCommon,
                                      public juce::Value::Listener
{
public:
    static constexpr int numSteps = 16;

    KoVARDELO_GuiElement_Row1Unit (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener,
                                   std::atomic<int>* knobRangeOctaves, const juce::Value& guiWidthValue,
                                   const juce::Value& currentStepValue, const juce::Value& rootValue,
                                   const juce::Value& scaleValue, const juce::Value& customScaleOnValue,
                                   const juce::Value& customScaleRootValue);
    ~KoVARDELO_GuiElement_Row1Unit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    // The custom scale's map: twelve integers joined by "_".
    void setCustomScaleMapString (const juce::String& mapText);

    // Lights the LED of the current step and turns off the one lit before.
    void updateStepLed();

    KoVARDELO_KnobUnitAndStepBehaveUnit& getColumn (int index) noexcept   { return *columns[(size_t) index]; }

private:
    std::array<std::unique_ptr<KoVARDELO_KnobUnitAndStepBehaveUnit>, numSteps> columns;
    juce::Value stepValue;
    int lastLitStep = -1;
    juce::String mapText;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_Row1Unit)
};
