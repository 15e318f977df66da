#pragma once

#include "engine/KoRelaxed.h"
#include "engine/KoVARDE_Timeline.h"

#include <atomic>

// A phase that grows by its increment at every running sample of an engine, without being
// touched there: the phase is stored as it stood at one sample (its anchor) and found for
// any later sample from the anchor in closed form (KoRepeatedSum), exactly as the additions
// one sample at a time would have made it. The next sample at which it passes a bound is
// found the same way and kept until the phase, its increment or the bound changes.
//
// The running time is the engine's timeline; a phase outside an engine keeps its own (the
// samples it was advanced one at a time), so it is always up to date.
class KoVARDE_SteppedPhase
{
public:
    explicit KoVARDE_SteppedPhase (KoVARDE_Timeline* engineTimeline = nullptr) noexcept : timeline (engineTimeline) {}

    // The phase before the sample at the running time.
    double current() const noexcept
    {
        return KoRepeatedSum<double>::afterAdding (value, increment, now() - anchor);
    }

    // Brings the stored phase to the running time; no bound may be passed on the way.
    void settle() noexcept
    {
        const KoSampleTime t = now();

        if (t > anchor)
        {
            value = KoRepeatedSum<double>::afterAdding (value, increment, t - anchor);
            anchor = t;
        }
    }

    // Sets the phase before the sample at the running time.
    void set (double phase) noexcept
    {
        value = phase;
        anchor = now();
        crossingKnown = false;
    }

    void setIncrement (double inc) noexcept
    {
        settle();
        increment = inc;
        crossingKnown = false;
    }

    double getIncrement() const noexcept { return increment; }

    // One sample at the running time, the sum made as it stands.
    double addOneSample() noexcept
    {
        value += increment;
        ++anchor;
        crossingKnown = false;
        return value;
    }

    // The running sample at which the phase next passes bound, or a later one at which it
    // must be looked at again (when it made too many additions one at a time, or never
    // passes it): takeCrossing() when that sample runs.
    KoSampleTime nextCrossing (double bound) noexcept
    {
        if (! crossingKnown || bound != crossingBound)
        {
            settle();
            crossingValue = value;
            crossingTime = anchor - 1 + (timeline != nullptr ? timeline->additionsUntilAbove (crossingValue, increment, bound)
                                                             : KoRepeatedSum<double>::addUntilAbove (crossingValue, increment, bound,
                                                                                                     koScheduleHorizon, koSingleAdditionLimit));
            crossingBound = bound;
            crossingKnown = true;
        }

        return crossingTime;
    }

    // The sample found by nextCrossing() is being run: the phase is the one after it.
    double takeCrossing() noexcept
    {
        value = crossingValue;
        anchor = crossingTime + 1;
        crossingKnown = false;
        return value;
    }

    // After a crossing, the phase moved back (by the bound it passed).
    void subtract (double amount) noexcept
    {
        value -= amount;
        crossingKnown = false;
    }

private:
    KoSampleTime now() const noexcept { return timeline != nullptr ? timeline->now : anchor; }

    KoVARDE_Timeline* timeline;
    double value = 0.0;
    double increment = 0.0;
    KoSampleTime anchor = 0;   // the running sample value stands before
    bool crossingKnown = false;
    double crossingBound = 0.0, crossingValue = 0.0;
    KoSampleTime crossingTime = 0;
};

// Counts beats of the host tempo, one sample at a time. Its phase is pulled to the host's
// song position once per beat (resyncPhase), so the engine's beats follow the host's.
//
// Phases and increments of both clocks are accumulated in double precision: summed in
// 32-bit floats, tens of thousands of increments per beat drift from the host grid by
// several samples per beat at 44.1 kHz and by tens to hundreds at 96 and 192 kHz.
class KoVARDE_TempoClock
{
public:
    explicit KoVARDE_TempoClock (float sampleRate, KoVARDE_Timeline* timeline = nullptr) noexcept;

    void setTempo (float bpm) noexcept;
    void setSampleRate (float sr) noexcept;

    // The running sample, one addition at a time; true when a beat has passed.
    bool advance() noexcept { return passBeat (phase.addOneSample()); }

    // The running sample at which the next beat falls (or the clock must be looked at again).
    KoSampleTime nextBeat() noexcept   { return phase.nextCrossing (threshold); }

    // The running sample, when it is the one nextBeat() named; true when a beat has passed.
    bool advanceToBeat() noexcept      { return passBeat (phase.takeCrossing()); }

    // Pulls the phase to the host's fraction of a beat, once per beat.
    void resyncPhase (float p) noexcept
    {
        if (armed)
        {
            phase.set (p);
            armed = false;
        }
    }

    void reset() noexcept
    {
        phase.set (0.0);
        armed = true;
    }

    bool isArmed() const noexcept       { return armed; }
    double getPhase() const noexcept    { return phase.current(); }
    double getIncrement() const noexcept { return phase.getIncrement(); }
    float getTempo() const noexcept     { return tempo; }

    // A beat is counted just after the host's beat, after a row's last step boundary
    // (1.0005 as a 32-bit float, 1.00049996...).
    static constexpr double threshold = (double) 1.0005f;

private:
    bool passBeat (double p) noexcept
    {
        if (p > threshold)
        {
            phase.subtract (threshold);
            armed = true;
            return true;
        }

        return false;
    }

    void updateIncrement() noexcept;

    float sampleRate;
    float tempo = 120.0f;
    KoVARDE_SteppedPhase phase;
    bool armed = true;
};

// Divides a cycle of one, two or three beats into a row's steps at the row's speed, applies
// swing, and restarts the cycle at every cycle's first beat.
class KoVARDE_RowClock
{
public:
    static constexpr int numSpeeds = 12;

    explicit KoVARDE_RowClock (float sampleRate, KoVARDE_Timeline* timeline = nullptr) noexcept;

    // Takes effect at the clock's next applyPendingSpeed() on the audio thread, because a
    // speed change restarts the step index, which the tick owns.
    void requestSpeedIndex (int index) noexcept { pendingSpeed.store (index, std::memory_order_release); }
    bool applyPendingSpeed() noexcept;

    // Applies a speed now; only for the thread that runs the tick (and construction).
    void setSpeedIndex (int index) noexcept;

    void setTempo (float bpm) noexcept;
    void setSampleRate (float sr) noexcept;
    // The swing is set on any thread and reaches the steps when the tick takes it
    // (takeSwing), so that the boundaries the tick has found stay where they are meanwhile.
    void setSwingAmount (float amount) noexcept;
    void setSwingPolarity (float value) noexcept;
    void takeSwing() noexcept                  { swingInUse = getSwingOffset(); }

    void onBeat() noexcept;
    void resetToCycleStart() noexcept;

    // The running sample, one addition at a time.
    void advance() noexcept                    { passBoundary (phase.addOneSample()); }

    // The running sample at which the next step boundary falls (or the clock must be looked
    // at again), with the swing taken last.
    KoSampleTime nextBoundary() noexcept       { return phase.nextCrossing (stepEnd()); }

    // The running sample, when it is the one nextBoundary() named.
    void advanceToBoundary() noexcept          { passBoundary (phase.takeCrossing()); }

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
    double getIncrement() const noexcept        { return phase.getIncrement(); }
    double getPhase() const noexcept            { return phase.current(); }
    // The swing set, in steps: positive lengthens the even steps, negative the odd ones.
    float getSwingOffset() const noexcept       { return swingAmount.get() * 0.6f * (float) polarity.get(); }
    bool isMultiBeat() const noexcept           { return multiBeat; }
    bool getResyncFlag() const noexcept         { return resyncFlag; }
    bool getStepFlag() const noexcept           { return stepFlag; }

private:
    // The phase at which the current step ends: an even step lasts longer by the swing, and
    // the odd step after it shorter by the swing latched when the even step ended.
    double stepEnd() const noexcept
    {
        return (stepIndex & 1) == 0 ? 1.0 + (double) swingInUse : 1.0 - latchedOffset;
    }

    // A phase above the step's end ends the step: the step index moves on, the phase moves
    // back by the step's end, and the swing of an even step is latched for the odd one.
    void passBoundary (double p) noexcept
    {
        const double bound = stepEnd();

        if (! (p > bound))
            return;

        if ((stepIndex & 1) == 0)
            latchedOffset = (double) swingInUse;

        ++stepIndex;
        stepFlag = stepIndex < stepsPerCycle;
        phase.subtract (bound);
    }

    void updateStepRate() noexcept;
    void updateStepLengthSamples() noexcept;
    void reloadBeatCountdown() noexcept;

    float sampleRate;
    float tempo = 120.0f;
    int speedIndex = 1;
    int stepsPerCycle = 4;
    int cycleMode = 0;
    bool multiBeat = false;
    int beatCountdown = 0;
    int stepIndex = 0;
    KoVARDE_SteppedPhase phase;
    KoRelaxed<float> swingAmount { 0.0f };
    KoRelaxed<int> polarity { 1 };
    float swingInUse = 0.0f;            // owned by the tick
    double latchedOffset = 0.0;
    bool resyncFlag = true;
    bool stepFlag = false;
    float stepLength = 3000.0f;
    std::atomic<int> pendingSpeed { -1 };
};
