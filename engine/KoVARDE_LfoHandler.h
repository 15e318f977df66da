#pragma once

#include "engine/KoRelaxed.h"
#include "engine/KoVARDE_Timeline.h"
#include "engine/KoVARDE_LfoRates.h"
#include "engine/KoVARDE_TargetKinds.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// Settings and output of one LFO.
struct KoVARDE_LfoSettings
{
    KoRelaxed<bool> active { false };
    KoRelaxed<bool> rateSync { false };
    KoRelaxed<float> rate { 0.3f };           // the rate knob, 0 to 1
    KoRelaxed<float> depth { 0.0f };          // -1 to 1
    // The four target menus as read: koTargetMainChoice, koLfoSeqItem, koTargetMidiItem, koControllerNumber.
    KoRelaxed<int> menuMain { 0 }, menuSeq { 0 }, menuMidi { 0 }, menuCc { 0 };
    KoRelaxed<int> targetKind { lfoTargetNone };

    // Owned by the tick. The countdown is the one before the running sample countdownAt;
    // while the LFO runs it falls by one at every running sample.
    float currentOutput = 0.0f;
    int outputCountdown = 0;
    KoSampleTime countdownAt = 0;
};

// One LFO oscillator: five wave tables and a sample-and-hold, a free or synchronised rate,
// a phase offset added at every sample, and a smoothed output from 0 to 1.
class KoVARDE_LfoOscillator
{
public:
    enum Shape { sineLobe = 0, triangle, rampUp, rampDown, square, sampleAndHold };
    static constexpr int tableSize = 257;

    explicit KoVARDE_LfoOscillator (float sampleRate, const KoVARDE_Timeline* timeline = nullptr) noexcept;

    void setSampleRate (float sr) noexcept;
    float getSampleRate() const noexcept            { return sampleRate; }

    // Free rate from a knob value 0 to 1 (getFreeRateHz).
    void setFreeRate (float rateKnobValue) noexcept;
    static float freeRateIncrement (float rateKnobValue, float sampleRate) noexcept;
    void setIncrement (float cyclesPerSample) noexcept { increment.set (cyclesPerSample); }
    float getIncrement() const noexcept             { return increment.get(); }

    void setShape (int s) noexcept                  { shape = s; }
    int getShape() const noexcept                   { return shape; }
    void setPhaseOffset (float offset) noexcept     { phaseOffset = offset; }

    // The phase before the running sample (the stored one: see catchUp).
    void setPhase (float p) noexcept                { phase = p; anchor = now(); }
    float getPhase() const noexcept                 { return phase; }

    // The running sample, one addition at a time, with the increment and offset as they are.
    void advancePhase() noexcept
    {
        if (stepPhase (phase, increment.get() + phaseOffset.get()))
            wrapped = true;

        ++anchor;
    }

    // While the LFO runs, its phase is only brought up to date when it is read: the stored
    // phase stands before an earlier running sample, and catchUp makes the additions of the
    // samples since then at once (with the wraps, which mark the phase wrapped), with the
    // step taken by useCurrentStep.
    void catchUp (KoSampleTime t) noexcept;
    void useCurrentStep() noexcept                  { stepInUse = increment.get() + phaseOffset.get(); }

    // The phase it would have before the running sample t, while running.
    float phaseAt (KoSampleTime t) const noexcept;

    // The stored phase is the one before the running sample t (an LFO that does not run
    // keeps its phase).
    void holdFrom (KoSampleTime t) noexcept         { anchor = t; }

    float computeOutput() noexcept;

    static float tableValue (int shape, int index) noexcept;

private:
    KoSampleTime now() const noexcept { return timeline != nullptr ? timeline->now : anchor; }

    // Steps from this size on wrap every few samples; their phase is advanced one sample at a time.
    static constexpr float largeStep = 1.0f / 64.0f;

    // The phase and the wraps after count samples from p.
    static bool addSamples (float& p, float step, KoSampleTime count) noexcept;

    // One sample's step of a phase, wrapping past 1; true when it wrapped.
    static bool stepPhase (float& p, float step) noexcept
    {
        p += step;

        if (p > 1.0f)
        {
            p -= 1.0f;
            return true;
        }

        return false;
    }

    // Written by whichever thread changes the rate, the tempo or the sample rate (see
    // KoVARDE_LfoHandler::updateLfoIncrement), read by the tick.
    friend class KoVARDE_LfoHandler;
    const KoVARDE_Timeline* timeline;
    KoSampleTime anchor = 0;           // the running sample the phase stands before
    float stepInUse = 0.0f;
    KoRelaxed<float> sampleRate;
    KoRelaxed<int> shape { sineLobe };
    KoVersionedFloat increment;
    float phase = 0.0f;
    bool wrapped = false;
    float smoothedOutput = 0.0f;
    KoRelaxed<float> phaseOffset { 0.0f };
    double sampleAndHoldState = 1900.0 / 99.0;
    float heldValue = 0.0f;
};

// The engine's two LFOs. The engine derives from this and supplies the four hooks that
// turn the LFO targets into flags for the tick and the step evaluation.
class KoVARDE_LfoHandler
{
public:
    KoVARDE_LfoHandler (float sampleRate, float tempo) noexcept;
    virtual ~KoVARDE_LfoHandler() = default;

    void setLfoRate (int lfo, float rate) noexcept;
    void setLfoRateSync (int lfo, float value) noexcept;
    void setLfoPhaseOffset (int lfo, float value) noexcept;
    void setLfoShape (int lfo, float value) noexcept;
    void setLfoDepth (int lfo, float value) noexcept;
    void setLfoTargetMenuMain (int lfo, float value) noexcept;
    void setLfoTargetMenuSeq (int lfo, float value) noexcept;
    void setLfoTargetMenuMidi (int lfo, float value) noexcept;
    void setLfoTargetMenuCc (int lfo, float value) noexcept;
    void resolveLfoTargetKind (int lfo) noexcept;

    bool isLfoRateSynced (int lfo) const noexcept    { return isValidLfo (lfo) && lfoSettings[(size_t) lfo].rateSync.get(); }
    float getLfoPhaseIncrement (int lfo) const noexcept { return isValidLfo (lfo) ? oscillators[(size_t) lfo].getIncrement() : 0.0f; }
    void setLfoPhasePosition (int lfo, float phase) noexcept;

    // The phase and output countdown an LFO has now, before the next running sample.
    float getLfoPhase (int lfo) const noexcept;
    int getLfoOutputCountdown (int lfo) const noexcept;

    const KoVARDE_LfoSettings& getLfoSettings (int lfo) const noexcept { return lfoSettings[(size_t) clampLfo (lfo)]; }
    const KoVARDE_LfoOscillator& getLfoOscillator (int lfo) const noexcept { return oscillators[(size_t) clampLfo (lfo)]; }

protected:
    virtual void updateLfoPitchFlags() = 0;
    virtual void updateLfoGateFlags() = 0;
    virtual void updateLfoProbabilityFlags() = 0;
    virtual void updateMidiOutputFlags() = 0;

    // Recomputes an oscillator's increment from its stored rate, the tempo and the sample
    // rate; call it after changing any of them, on any thread. The rate arrives on the
    // host's thread, the tempo on the audio thread: the increment left is always the one
    // of the latest rate and the latest tempo, whichever call finishes last.
    void updateLfoIncrement (int lfo) noexcept;

    void setLfoTargetMenu (int lfo, KoRelaxed<int> KoVARDE_LfoSettings::* menu, int reading) noexcept;

    // Requests to the tick from any thread, served at the start of its next block (bits of
    // tickRequests). Other threads only set them; the tick takes them all at once.
    enum TickRequest
    {
        restartRowRequest = 1,        // shifted by the row, 0 to 2
        speedRequest = 1 << 3,        // a row speed is pending
        timingRequest = 1 << 4,       // the swing or an LFO's target, rate or offset changed
        pitchBendRequest = 1 << 5,    // a pitch-bend reset is pending
        displayRequest = 1 << 6       // a slave setting changed what a row shows
    };

    void requestTick (int bits) noexcept    { tickRequests.fetch_or (bits, std::memory_order_release); }
    bool hasTickRequests() const noexcept   { return tickRequests.load (std::memory_order_relaxed) != 0; }
    int takeTickRequests() noexcept         { return tickRequests.exchange (0, std::memory_order_acquire); }

    // The settings that decide when something happens are taken at the start of a block, on
    // a timing request: both LFOs are brought up to date with the settings they had before
    // taking the new ones.
    void markTimingChanged() noexcept       { requestTick (timingRequest); }
    void takeLfoTiming() noexcept;

    // The running sample at which an LFO's output is next computed, while it runs.
    KoSampleTime lfoOutputDue (int lfo) const noexcept
    {
        const auto& s = lfoSettings[(size_t) lfo];
        return s.countdownAt + std::max (s.outputCountdown, 1) - 1;
    }

    // An LFO's output countdown as it stands before the running sample t, while it runs
    // (t is never more than one output interval past countdownAt).
    int lfoCountdownBefore (size_t lfo, KoSampleTime t) const noexcept
    {
        const auto& s = lfoSettings[lfo];
        return s.outputCountdown - (int) (t - s.countdownAt);
    }

    static bool isValidLfo (int lfo) noexcept     { return lfo == 0 || lfo == 1; }
    static int clampLfo (int lfo) noexcept        { return lfo == 1 ? 1 : 0; }

    // The engine's running time, owned by the tick.
    KoVARDE_Timeline timeline;

    // The engine's sample rate and tempo, read by the rate changes on other threads.
    KoRelaxed<float> lfoSampleRate;
    KoRelaxed<float> lfoTempo;
    std::atomic<std::uint32_t> incrementInputsVersion { 0 };
    std::array<KoVARDE_LfoOscillator, 2> oscillators;
    std::array<KoVARDE_LfoSettings, 2> lfoSettings;

    // Owned by the tick: which LFOs run (have a target), as taken at the start of a block.
    std::array<bool, 2> lfoRunning {};

private:
    std::atomic<int> tickRequests { 0 };
};
