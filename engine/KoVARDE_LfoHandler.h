#pragma once

#include "engine/KoRelaxed.h"
#include "engine/KoVARDE_LfoRates.h"
#include "engine/KoVARDE_TargetKinds.h"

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
    // The four target menus as read: koTargetMainChoice, koWholePart, koWholePart, koControllerNumber.
    KoRelaxed<int> menuMain { 0 }, menuSeq { 0 }, menuMidi { 0 }, menuCc { 0 };
    KoRelaxed<int> targetKind { lfoTargetNone };

    // Owned by the tick.
    float currentOutput = 0.0f;
    int outputCountdown = 0;
};

// One LFO oscillator: five wave tables and a sample-and-hold, a free or synchronised rate,
// a phase offset added at every sample, and a smoothed output from 0 to 1.
class KoVARDE_LfoOscillator
{
public:
    enum Shape { sineLobe = 0, triangle, rampUp, rampDown, square, sampleAndHold };
    static constexpr int tableSize = 257;

    explicit KoVARDE_LfoOscillator (float sampleRate) noexcept;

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
    void setPhase (float p) noexcept                { phase = p; }
    float getPhase() const noexcept                 { return phase; }

    void advancePhase() noexcept
    {
        if (stepPhase (phase, increment.get() + phaseOffset.get()))
            wrapped = true;
    }

    // count calls of advancePhase() in one go, with the same additions.
    void advancePhaseQuietly (int count) noexcept
    {
        const float step = increment.get() + phaseOffset.get();
        float p = phase;
        bool hasWrapped = false;

        for (int i = 0; i < count; ++i)
            hasWrapped = stepPhase (p, step) || hasWrapped;

        phase = p;
        wrapped = wrapped || hasWrapped;
    }

    float computeOutput() noexcept;

    static float tableValue (int shape, int index) noexcept;

private:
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

    bool isLfoRateSynced (int lfo) const noexcept;
    float getLfoPhaseIncrement (int lfo) const noexcept;
    void setLfoPhasePosition (int lfo, float phase) noexcept;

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

    static bool isValidLfo (int lfo) noexcept     { return lfo == 0 || lfo == 1; }
    static int clampLfo (int lfo) noexcept        { return lfo == 1 ? 1 : 0; }

    // The engine's sample rate and tempo, read by the rate changes on other threads.
    KoRelaxed<float> lfoSampleRate;
    KoRelaxed<float> lfoTempo;
    std::atomic<std::uint32_t> incrementInputsVersion { 0 };
    std::array<KoVARDE_LfoOscillator, 2> oscillators;
    std::array<KoVARDE_LfoSettings, 2> lfoSettings;
};
