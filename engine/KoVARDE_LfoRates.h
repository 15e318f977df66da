#pragma once

#include <juce_core/juce_core.h>

// The 22 tempo-synchronised LFO rates, shared by the engine and the LFO knob's read-out.
// A rate knob value r (0 to 1) selects index trunc(r * 21).
constexpr int kNumTempoSyncRates = 22;

// Rate of synchronised index (0 to 21) at the given tempo, in Hz; 0 for any other index.
float getTempoSyncRateHz (int index, float tempo) noexcept;

// Display name of synchronised index ("8Bar" ... "1/32T"); "none" for any other index.
juce::String getTempoSyncRateName (int index);

// Index selected by a rate knob value (0 to 1).
inline int getTempoSyncRateIndex (float rateKnob) noexcept { return (int) (rateKnob * 21.0f); }
