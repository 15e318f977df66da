#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>

// Row 1: sixteen step columns with their knobs, note read-outs, LEDs and step strips, the row's controls, set-all and randomize/reset bars.
// Placeholder: the panel's contents are built by the next editor step; it already has its
// final constructor so that its owner does not change then.
class KoVARDELO_Row1PanelMain : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_Row1PanelMain (juce::AudioProcessorValueTreeState& parameters, juce::Slider::Listener* sliderListener, juce::Button::Listener* buttonListener,
                             std::atomic<int>* knobRangeOctaves, const juce::Value& guiWidthValue, const juce::Value& currentStepValue,
                             const juce::Value& rootValue, const juce::Value& scaleValue,
                             const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_Row1PanelMain() override;

    void paint (juce::Graphics&) override;
    void applyColourTheme() override;

    // The custom-scale map (12 integers joined by "_") for the note read-outs.
    void setCustomScaleMapString (const juce::String& mapText);

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_Row1PanelMain)
};
