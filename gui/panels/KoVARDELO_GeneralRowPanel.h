#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>

// A value row (row 2 or 3): sixteen value knobs with on/off toggles and LEDs, the row's controls, set-all and randomize/reset columns.
// Placeholder: the panel's contents are built by the next editor step; it already has its
// final constructor so that its owner does not change then.
class KoVARDELO_GeneralRowPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_GeneralRowPanel (juce::AudioProcessorValueTreeState& parameters, int rowNumber, juce::Button::Listener* buttonListener,
                               std::atomic<int>* knobRangeOctaves, const juce::Value& currentStepValue,
                               const juce::Value& rootValue, const juce::Value& scaleValue,
                               const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_GeneralRowPanel() override;

    void paint (juce::Graphics&) override;
    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GeneralRowPanel)
};
