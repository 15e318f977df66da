/*
 * Clocks that turn a tempo and a sample rate into per-sample phase increments. The tempo clock's
 * phase runs one cycle per beat, and a row clock's phase runs one cycle per step, at one of the
 * twelve speeds in kSpeeds. Each setter recomputes the increment, and a row clock also recomputes
 * its step length in samples. onBeat, called on each beat, restarts the row's cycle at phase 0 on
 * every beat, or on every second or third beat for the multi-beat speeds.
 */
#include "engine/KoVARDE_Clocks.h"
#include "engine/KoParameterReadings.h"

#include <algorithm>

namespace
{
// A rate or tempo that is zero, negative or NaN fails the comparison and falls back to the
// default.
float validSampleRate (float sr) noexcept { return sr > 0.0f ? sr : 44100.0f; }
float validTempo (float bpm) noexcept     { return bpm > 0.0f ? bpm : 120.0f; }

// Rows 0 to 3 are straight, 4 to 7 triplet and 8 to 11 dotted, each group running from 1/32 up to
// 1/4.
struct SpeedInfo
{
    float noteValue;      // 1/32, 1/16, 1/8 or 1/4 of a whole note
    int stepsPerCycle;
    int cycleMode;        // 0: one beat, 1: two beats, 2: three beats
    float rateFactor;     // 1, 1.5 (triplet) or 0.67 (dotted)
    float lengthFactor;   // step length in beats ...
    float lengthScale;    // ... times this (0.666666 triplet, 1.5 dotted)
};

// Triplet and dotted step lengths use 0.666666 and 1.5; the dotted rate uses 0.67.
constexpr SpeedInfo kSpeeds[KoVARDE_RowClock::numSpeeds] = {
    { 0.03125f, 8, 0, 1.0f, 0.125f, 1.0f },
    { 0.0625f, 4, 0, 1.0f, 0.25f, 1.0f },
    { 0.125f, 2, 0, 1.0f, 0.5f, 1.0f },
    { 0.25f, 1, 0, 1.0f, 1.0f, 1.0f },
    { 0.03125f, 12, 0, 1.5f, 0.125f, 0.666666f },
    { 0.0625f, 6, 0, 1.5f, 0.25f, 0.666666f },
    { 0.125f, 3, 0, 1.5f, 0.5f, 0.666666f },
    { 0.25f, 3, 1, 1.5f, 1.0f, 0.666666f },
    { 0.03125f, 16, 2, 0.67f, 0.125f, 1.5f },
    { 0.0625f, 8, 2, 0.67f, 0.25f, 1.5f },
    { 0.125f, 4, 2, 0.67f, 0.5f, 1.5f },
    { 0.25f, 2, 2, 0.67f, 1.5f, 1.0f },
};
} // namespace

//==============================================================================
KoVARDE_TempoClock::KoVARDE_TempoClock (float sr, KoVARDE_Timeline* timeline) noexcept
    : sampleRate (validSampleRate (sr)),
      phase (timeline)
{
    // This is the increment updateIncrement gives at 120 bpm, which is two beats a second.
    phase.setIncrement (2.0 / sampleRate);
}

void KoVARDE_TempoClock::setTempo (float bpm) noexcept
{
    tempo = validTempo (bpm);
    updateIncrement();
}

void KoVARDE_TempoClock::setSampleRate (float sr) noexcept
{
    sampleRate = validSampleRate (sr);
    updateIncrement();
}

void KoVARDE_TempoClock::updateIncrement() noexcept
{
    // This reduces to tempo / 60 / sampleRate: at 120 bpm and 48000 Hz, that is 1/24000 of a cycle
    // per sample.
    phase.setIncrement (1.0 / (60.0 / tempo * 4.0 * 0.25) / sampleRate);
}

//==============================================================================
KoVARDE_RowClock::KoVARDE_RowClock (float sr, KoVARDE_Timeline* timeline) noexcept
    : sampleRate (validSampleRate (sr)),
      phase (timeline)
{
    updateStepRate();
    reloadBeatCountdown();
}

bool KoVARDE_RowClock::applyPendingSpeed() noexcept
{
    // The relaxed load skips the exchange when nothing is pending (-1), and the exchange then
    // takes a pending index only once.
    if (pendingSpeed.load (std::memory_order_relaxed) < 0)
        return false;

    const int index = pendingSpeed.exchange (-1, std::memory_order_acquire);

    if (index < 0)
        return false;

    setSpeedIndex (index);
    return true;
}

void KoVARDE_RowClock::setSpeedIndex (int index) noexcept
{
    index = std::clamp (index, 0, numSpeeds - 1);
    const auto& s = kSpeeds[index];

    speedIndex = index;
    stepsPerCycle = s.stepsPerCycle;
    cycleMode = s.cycleMode;
    // Indices 7 to 11 are the speeds whose cycleMode is 1 or 2, so their cycle spans two or three
    // beats.
    multiBeat = index >= 7;
    updateStepRate();
    updateStepLengthSamples();
    reloadBeatCountdown();
    stepIndex = 0;
}

void KoVARDE_RowClock::setTempo (float bpm) noexcept
{
    tempo = validTempo (bpm);
    updateStepRate();
    updateStepLengthSamples();
}

void KoVARDE_RowClock::setSampleRate (float sr) noexcept
{
    sampleRate = validSampleRate (sr);
    updateStepRate();
    updateStepLengthSamples();
}

void KoVARDE_RowClock::setSwingAmount (float amount) noexcept
{
    swingAmount = amount;
}

void KoVARDE_RowClock::setSwingPolarity (float value) noexcept
{
    polarity = koOnAboveZero (value) ? -1 : 1;
}

void KoVARDE_RowClock::updateStepRate() noexcept
{
    const auto& s = kSpeeds[speedIndex];
    // For example, at 120 bpm with 1/16 straight, a step lasts 60/120*4*0.0625 = 0.125 s, which is
    // 8 steps a second; a triplet speed multiplies this by 1.5.
    const double rate = 1.0 / (60.0 / tempo * 4.0 * (double) s.noteValue) * (double) s.rateFactor;
    phase.setIncrement (rate / sampleRate);
}

void KoVARDE_RowClock::updateStepLengthSamples() noexcept
{
    const auto& s = kSpeeds[speedIndex];
    // For example, at 48000 Hz and 120 bpm with 1/16 straight, the step length is 48000*0.5*0.25 =
    // 6000 samples.
    stepLength = sampleRate * 60.0f / tempo * s.lengthFactor * s.lengthScale;
}

void KoVARDE_RowClock::reloadBeatCountdown() noexcept
{
    beatCountdown = cycleMode == 0 ? 0 : (cycleMode == 1 ? 2 : 3);
}

void KoVARDE_RowClock::onBeat() noexcept
{
    --beatCountdown;

    // With a countdown of 3, the first two beats leave 2 and 1 and return; the third beat reaches
    // 0 and resyncs. Single-beat speeds resync on every beat.
    if (multiBeat && beatCountdown > 0)
        return;

    resyncFlag = true;
    stepFlag = false;
    phase.set (0.0);
    stepIndex = 0;
    reloadBeatCountdown();
}

void KoVARDE_RowClock::resetToCycleStart() noexcept
{
    stepIndex = 0;
    phase.set (0.0);
    resyncFlag = true;
    stepFlag = false;
    reloadBeatCountdown();
}
