#pragma once

#include <juce_core/juce_core.h>

// The LFO rates, shared by the engine and the LFO knob's read-out: the free rate of a rate
// knob value, and the 22 tempo-synchronised rates. A rate knob value r (0 to 1) selects
// synchronised index trunc(r * 21).

// Free rate of a rate knob value r (0 to 1) in Hz: 0.1 Hz to 20 Hz, exponentially (single
// precision), so about 0.49 Hz at 0.3.
float getFreeRateHz (float rateKnob) noexcept;

// The rate knob value of a free rate in Hz, the inverse of getFreeRateHz: 0 at 0.1 Hz and
// below, 1 at 20 Hz and above.
float getFreeRateKnob (double hz) noexcept;

// The free rate of a rate knob value as the LFO knob shows it: the rate in Hz rounded to
// hundredths, without trailing zeros, followed by "Hz" ("0.49Hz", "20Hz").
juce::String getFreeRateText (float rateKnob);

constexpr int kNumTempoSyncRates = 22;

// Rate of synchronised index (0 to 21) at the given tempo, in Hz; 0 for any other index.
float getTempoSyncRateHz (int index, float tempo) noexcept;

// Display name of synchronised index ("8Bar" ... "1/32T"); "none" for any other index.
juce::String getTempoSyncRateName (int index);

// Index selected by a rate knob value (0 to 1).
inline int getTempoSyncRateIndex (float rateKnob) noexcept { return (int) (rateKnob * 21.0f); }
