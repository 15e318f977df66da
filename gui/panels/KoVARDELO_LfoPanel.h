/*
 * Declares the LFO tab panel, which owns both LFO units and lays them out side by side.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_LfoUnit.h"

#include <array>
#include <memory>

// The "LFO" tab: the two LFO units side by side.
class KoVARDELO_LfoPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_LfoPanel (juce::AudioProcessorValueTreeState& parameters);
    ~KoVARDELO_LfoPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    // index is 0 or 1 and is unchecked.
    KoVARDELO_LfoUnit& getUnit (int index) noexcept    { return *units[(size_t) index]; }

private:
    // Created in the constructor with LFO index 0 and 1, and released in reverse order in the
    // destructor.
    std::array<std::unique_ptr<KoVARDELO_LfoUnit>, 2> units;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_LfoPanel)
};
