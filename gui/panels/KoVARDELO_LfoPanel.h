#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>

// The "LFO" tab: the two LFO units.
// Placeholder: the panel's contents are built by the next editor step; it already has its
// final constructor so that its owner does not change then.
class KoVARDELO_LfoPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_LfoPanel (juce::AudioProcessorValueTreeState& parameters);
    ~KoVARDELO_LfoPanel() override;

    void paint (juce::Graphics&) override;
    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_LfoPanel)
};
