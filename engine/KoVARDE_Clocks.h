#pragma once

#include "engine/KoRelaxed.h"

#include <array>
#include <atomic>
#include <cmath>

// How many of the next samples certainly keep a phase that grows by increment at every
// sample at or below bound (at most limit). The slack covers the rounding of the repeated
// additions over up to 2^20 samples, so the sample that first passes the bound is never
// among them.
inline int koSamplesAtOrBelow (double phase, double increment, double bound, int limit) noexcept
{
    const double room = bound - phase - 1.0e-9 * (1.0 + std::abs (phase) + std::abs (bound));

    if (! (room > 0.0) || limit <= 0)
        return 0;

    const double n = room / increment;
    return n < (double) limit ? (int) n : limit;
}

class KoVARDE_RowClock;

// Counts beats of the host tempo, one sample at a time. Its phase is pulled to the host's
// song position once per beat (resyncPhase), so the engine's beats follow the host's.
//
// Phases and increments of both clocks are accumulated in double precision: summed in
// 32-bit floats, tens of thousands of increments per beat drift from the host grid by
// several samples per beat at 44.1 kHz and by tens to hundreds at 96 and 192 kHz.
class KoVARDE_TempoClock
{
public:
    explicit KoVARDE_TempoClock (float sampleRate) noexcept;

    void setTempo (float bpm) noexcept;
    void setSampleRate (float sr) noexcept;

    // One running sample; true when a beat has passed.
    bool advance() noexcept
    {
        phase += increment;

        if (phase > threshold)
        {
            phase -= threshold;
            armed = true;
            return true;
        }

        return false;
    }

    // Samples, up to limit, that certainly pass without a beat.
    int quietSamples (int limit) const noexcept { return koSamplesAtOrBelow (phase, increment, threshold, limit); }

    // Pulls the phase to the host's fraction of a beat, once per beat.
    void resyncPhase (float p) noexcept
    {
        if (armed)
        {
            phase = p;
            armed = false;
        }
    }

    void reset() noexcept
    {
        phase = 0.0;
        armed = true;
    }

    bool isArmed() const noexcept       { return armed; }
    double getPhase() const noexcept     { return phase; }
    double getIncrement() const noexcept { return increment; }
    float getTempo() const noexcept     { return tempo; }

    // A beat is counted just after the host's beat, after a row's last step boundary
    // (1.0005 as a 32-bit float, 1.00049996...).
    static constexpr double threshold = (double) 1.0005f;

private:
    friend void koAdvanceClocksQuietly (KoVARDE_TempoClock&, std::array<KoVARDE_RowClock, 3>&, int) noexcept;

    void updateIncrement() noexcept;

    float sampleRate;
    float tempo = 120.0f;
    double phase = 0.0;
    double increment;
    bool armed = true;
};

// Divides a cycle of one, two or three beats into a row's steps at the row's speed, applies
// swing, and restarts the cycle at every cycle's first beat.
class KoVARDE_RowClock
{
public:
    static constexpr int numSpeeds = 12;

    explicit KoVARDE_RowClock (float sampleRate) noexcept;

    // Takes effect at the clock's next applyPendingSpeed() on the audio thread, because a
    // speed change restarts the step index, which the tick owns.
    void requestSpeedIndex (int index) noexcept { pendingSpeed.store (index, std::memory_order_release); }
    bool applyPendingSpeed() noexcept;

    // Applies a speed now; only for the thread that runs the tick (and construction).
    void setSpeedIndex (int index) noexcept;

    void setTempo (float bpm) noexcept;
    void setSampleRate (float sr) noexcept;
    void setSwingAmount (float amount) noexcept;
    void setSwingPolarity (float value) noexcept;

    void onBeat() noexcept;
    void resetToCycleStart() noexcept;

    // One running sample.
    void advance() noexcept
    {
        phase += increment;
        const double bound = stepEnd();

        if (! (phase > bound))
            return;

        if ((stepIndex & 1) == 0)
            latchedOffset = (double) swingOffset.get();

        ++stepIndex;
        stepFlag = stepIndex < stepsPerCycle;
        phase -= bound;
    }

    // Samples, up to limit, that certainly pass without a step boundary; none while a step
    // waits to be taken.
    int quietSamples (int limit) const noexcept
    {
        if (stepFlag || resyncFlag)
            return 0;

        return koSamplesAtOrBelow (phase, increment, stepEnd(), limit);
    }

    // True when the row steps at this sample (a step boundary or a cycle start); clears both flags.
    bool takeStep() noexcept
    {
        if (stepFlag || resyncFlag)
        {
            stepFlag = false;
            resyncFlag = false;
            return true;
        }

        return false;
    }

    float getStepLengthSamples() const noexcept { return stepLength; }
    int getSpeedIndex() const noexcept          { return speedIndex; }
    int getStepsPerCycle() const noexcept       { return stepsPerCycle; }
    int getStepIndex() const noexcept           { return stepIndex; }
    double getIncrement() const noexcept        { return increment; }
    float getSwingOffset() const noexcept       { return swingOffset.get(); }
    bool isMultiBeat() const noexcept           { return multiBeat; }
    bool getResyncFlag() const noexcept         { return resyncFlag; }
    bool getStepFlag() const noexcept           { return stepFlag; }

private:
    friend void koAdvanceClocksQuietly (KoVARDE_TempoClock&, std::array<KoVARDE_RowClock, 3>&, int) noexcept;

    // The phase at which the current step ends: an even step lasts longer by the swing, and
    // the odd step after it shorter by the swing latched when the even step ended.
    double stepEnd() const noexcept
    {
        return (stepIndex & 1) == 0 ? 1.0 + (double) swingOffset.get() : 1.0 - latchedOffset;
    }

    void updateStepRate() noexcept;
    void updateStepLengthSamples() noexcept;
    void updateSwingOffset() noexcept;
    void reloadBeatCountdown() noexcept;

    float sampleRate;
    float tempo = 120.0f;
    int speedIndex = 1;
    int stepsPerCycle = 4;
    int cycleMode = 0;
    bool multiBeat = false;
    int beatCountdown = 0;
    int stepIndex = 0;
    double phase = 0.0;
    double increment = 0.0;
    KoRelaxed<float> swingAmount { 0.0f };
    KoRelaxed<int> polarity { 1 };
    KoRelaxed<float> swingOffset { 0.0f };
    double latchedOffset = 0.0;
    bool resyncFlag = true;
    bool stepFlag = false;
    float stepLength = 3000.0f;
    std::atomic<int> pendingSpeed { -1 };
};

// count samples of the tempo clock and three row clocks that the clocks' quietSamples()
// vouched for: each phase takes count additions of its increment, exactly as count calls of
// advance() would, and nothing else changes. The four sums run side by side.
void koAdvanceClocksQuietly (KoVARDE_TempoClock& tempo, std::array<KoVARDE_RowClock, 3>& rows, int count) noexcept;
