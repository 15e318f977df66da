/*
 * Maps the LFO rate knob to frequencies. Free rates are spread exponentially from 0.1 Hz to 20 Hz,
 * with an inverse and a text read-out. A fixed table of 22 tempo-synchronised rates is turned into
 * Hz from the tempo and named for display. The functions keep no state beyond two cached
 * logarithms.
 */
#include "engine/KoVARDE_LfoRates.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
struct SyncRate
{
    const char* name;
    float bars;     // length of one cycle in bars before the factor
    float factor;   // 1, 0.67 for dotted, 1.5 for triplet
};

// Dotted rates use 0.67, not 2/3.
constexpr SyncRate kSyncRates[kNumTempoSyncRates] = {
    { "8Bar", 8.0f, 1.0f },      { "6Bar", 6.0f, 1.0f },     { "4Bar", 4.0f, 1.0f },
    { "3Bar", 3.0f, 1.0f },      { "2Bar", 2.0f, 1.0f },     { "1.5Bar", 1.5f, 1.0f },
    { "1Bar", 1.0f, 1.0f },
    { "1/2D", 0.5f, 0.67f },     { "1/2", 0.5f, 1.0f },      { "1/2T", 0.5f, 1.5f },
    { "1/4D", 0.25f, 0.67f },    { "1/4", 0.25f, 1.0f },     { "1/4T", 0.25f, 1.5f },
    { "1/8D", 0.125f, 0.67f },   { "1/8", 0.125f, 1.0f },    { "1/8T", 0.125f, 1.5f },
    { "1/16D", 0.0625f, 0.67f }, { "1/16", 0.0625f, 1.0f },  { "1/16T", 0.0625f, 1.5f },
    { "1/32D", 0.03125f, 0.67f },{ "1/32", 0.03125f, 1.0f }, { "1/32T", 0.03125f, 1.5f },
};

// The free rates' range in Hz.
constexpr float kLowestFreeRate = 0.1f, kHighestFreeRate = 20.0f;
} // namespace

float getFreeRateHz (float r) noexcept
{
    static const float lnMin = std::log (kLowestFreeRate);
    static const float lnMax = std::log (kHighestFreeRate);
    // Linear in log space: r = 0.3 gives exp(-2.3026 + 5.2983 * 0.3) ≈ 0.490 Hz. Values of r
    // outside 0 to 1 are not limited.
    return std::exp (lnMin + (lnMax - lnMin) * r);
}

float getFreeRateKnob (double hz) noexcept
{
    constexpr double lowest = kLowestFreeRate, highest = kHighestFreeRate;
    // The hz <= lowest test keeps the log away from zero and negative input, and min caps the top:
    // 1 Hz gives ln 10 / ln 200 ≈ 0.435.
    return hz <= lowest ? 0.0f : (float) std::min (1.0, std::log (hz / lowest) / std::log (highest / lowest));
}

juce::String getFreeRateText (float r)
{
    // 0.4901 Hz becomes 49.01, then 49, then 0.49.
    const auto shown = std::round ((double) getFreeRateHz (r) * 100.0) / 100.0;

    // Six significant digits, no trailing zeros, independent of the process locale.
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), shown, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer)) + "Hz";
}

float getTempoSyncRateHz (int index, float tempo) noexcept
{
    if (index < 0 || index >= kNumTempoSyncRates)
        return 0.0f;

    const float barSeconds = 4.0f * 60.0f / tempo;
    // A bar is four beats, so at 120 BPM it lasts 2 s. Then 1/4 gives 1 / (0.25 * 2) = 2 Hz, 1/4T
    // gives 3 Hz and 1/4D gives 1.34 Hz.
    return 1.0f / (kSyncRates[index].bars * barSeconds) * kSyncRates[index].factor;
}

juce::String getTempoSyncRateName (int index)
{
    if (index < 0 || index >= kNumTempoSyncRates)
        return "none";

    return kSyncRates[index].name;
}
