/*
 * Runs the engine's two LFOs against one shared sample timeline. While an LFO runs, its stored
 * phase and output countdown stand at an earlier anchor sample, and they are brought forward only
 * when read (catchUp, phaseAt, lfoCountdownBefore). Settings from other threads only update the
 * settings, publish the increment, or raise a timing request. At the start of a block,
 * takeLfoTiming settles each LFO with its old step before it takes the new one. computeOutput
 * turns the phase into a table value, or a held random value, and smooths it.
 */
#include "engine/KoVARDE_LfoHandler.h"
#include "engine/KoParameterReadings.h"

#include <algorithm>
#include <cmath>

namespace
{
struct WaveTables
{
    // Each table has 257 entries so that interpolation at index 255 can still read entry j + 1.
    float t[5][KoVARDE_LfoOscillator::tableSize];

    WaveTables()
    {
        for (int i = 0; i < KoVARDE_LfoOscillator::tableSize; ++i)
        {
            const float fi = (float) i;
            t[0][i] = std::sin (fi / 514.0f * 6.283184f);

            // Only the sine is computed for all 257 entries; the other four fill 0..255 here and
            // get their last entry set below.
            if (i < 256)
            {
                const float x = fi / 256.0f * 2.0f;
                t[1][i] = x <= 1.0f ? x : 2.0f - x;
                t[2][i] = fi / 256.0f;
                t[3][i] = 1.0f - fi / 256.0f;
                t[4][i] = i < 128 ? 1.0f : 0.0f;
            }
        }

        t[1][256] = 0.0f;
        t[2][256] = 0.0f;
        t[3][256] = 1.0f;
        t[4][256] = 1.0f;
    }
};

const WaveTables& waveTables()
{
    static const WaveTables tables;
    return tables;
}

float validSampleRate (float sr) noexcept { return sr > 0.0f ? sr : 44100.0f; }
} // namespace

//==============================================================================
KoVARDE_LfoOscillator::KoVARDE_LfoOscillator (float sr, const KoVARDE_Timeline* engineTimeline) noexcept
    : timeline (engineTimeline),
      sampleRate (validSampleRate (sr))
{
    // Builds the shared tables at construction rather than on the first read during a tick.
    waveTables();
    setFreeRate (0.3f);
}

bool KoVARDE_LfoOscillator::addSamples (float& p, float step, KoSampleTime count) noexcept
{
    bool hasWrapped = false;

    // A large step, or a NaN, falls through to one sample at a time.
    if (! (step < largeStep))
    {
        for (KoSampleTime i = 0; i < count; ++i)
            hasWrapped = stepPhase (p, step) || hasWrapped;

        return hasWrapped;
    }

    while (count > 0)
    {
        // Each pass jumps to the first addition that takes p above 1, or runs out of count. For
        // example, p 0.9, step 0.01 and count 30 wraps after 11 additions to about 0.01, then adds
        // the remaining 19 and stops near 0.2.
        count -= KoRepeatedSum<float>::addUntilAbove (p, step, 1.0f, count);

        // If the additions ran out without passing 1, count is used up and there is no wrap to
        // take.
        if (! (p > 1.0f))
            break;

        p -= 1.0f;
        hasWrapped = true;
    }

    return hasWrapped;
}

void KoVARDE_LfoOscillator::catchUp (KoSampleTime t) noexcept
{
    // A time at or before the anchor has nothing to add, so the anchor never moves backwards.
    if (t <= anchor)
        return;

    // Any wrap on the way is kept, so a later computeOutput draws a new sample-and-hold value.
    if (addSamples (phase, stepInUse, t - anchor))
        wrapped = true;

    anchor = t;
}

float KoVARDE_LfoOscillator::phaseAt (KoSampleTime t) const noexcept
{
    float p = phase;

    // It works on a copy and ignores wraps, so reading the phase never changes the oscillator.
    if (t > anchor)
        addSamples (p, stepInUse, t - anchor);

    return p;
}

void KoVARDE_LfoOscillator::setSampleRate (float sr) noexcept
{
    sampleRate = validSampleRate (sr);
}

void KoVARDE_LfoOscillator::setFreeRate (float r) noexcept
{
    increment.set (freeRateIncrement (r, sampleRate));
}

float KoVARDE_LfoOscillator::freeRateIncrement (float r, float sr) noexcept
{
    return getFreeRateHz (r) / sr;
}

float KoVARDE_LfoOscillator::tableValue (int s, int index) noexcept
{
    return waveTables().t[std::clamp (s, 0, 4)][std::clamp (index, 0, tableSize - 1)];
}

float KoVARDE_LfoOscillator::computeOutput() noexcept
{
    float a = phase;

    // The phase normally lies in 0..1; anything else (a host position far off, a NaN)
    // must still index the tables inside their bounds.
    if (! (a >= 0.0f && a <= 1.0f))
    {
        a = std::isfinite (a) ? a - std::floor (a) : 0.0f;
        phase = a;
    }

    float y;
    const int s = shape;

    if (s == sampleAndHold)
    {
        // Draws a new value in 0..1 from the fractional part of the running state only after a
        // wrap; between wraps the value is held.
        if (wrapped)
        {
            const double t = sampleAndHoldState + 19.0;
            sampleAndHoldState = (sampleAndHoldState - t * t) * 0.5 + t * t;
            sampleAndHoldState -= std::trunc (sampleAndHoldState);
            heldValue = (float) sampleAndHoldState;
            wrapped = false;
        }

        y = heldValue;
    }
    else
    {
        // a lies in 0..1, so the whole part of x is its floor.
        const float x = a * 255.99f;
        // For example, phase 0.5 gives x 127.995, so j is 127 and f is 0.995, and y comes almost
        // entirely from entry 128.
        const int j = std::min ((int) x, 255);
        const float f = x - (float) j;
        const auto& table = waveTables().t[std::clamp (s, 0, 4)];
        y = f * table[j + 1] + (1.0f - f) * table[j];
    }

    // A one-pole smoother, 0.95 of the old output plus 0.05 of the new value, so a square or a
    // held step glides over a few outputs.
    smoothedOutput = (smoothedOutput * 19.0f + y) * 0.05f;

    // Outputs within 1e-8 of zero snap to zero, so the decay never keeps ever-smaller values.
    if (smoothedOutput > -0.00000001f && smoothedOutput < 0.00000001f)
        smoothedOutput = 0.0f;

    return smoothedOutput;
}

//==============================================================================
KoVARDE_LfoHandler::KoVARDE_LfoHandler (float sampleRate, float tempo) noexcept
    : lfoSampleRate (validSampleRate (sampleRate)),
      lfoTempo (tempo > 0.0f ? tempo : 120.0f),
      oscillators { KoVARDE_LfoOscillator (lfoSampleRate, &timeline), KoVARDE_LfoOscillator (lfoSampleRate, &timeline) }
{
}

void KoVARDE_LfoHandler::setLfoRate (int lfo, float rate) noexcept
{
    if (! isValidLfo (lfo))
        return;

    lfoSettings[(size_t) lfo].rate = rate;
    updateLfoIncrement (lfo);
}

void KoVARDE_LfoHandler::updateLfoIncrement (int lfo) noexcept
{
    auto& settings = lfoSettings[(size_t) lfo];
    auto& osc = oscillators[(size_t) lfo];

    // The inputs are read after the version is drawn (see KoVersionedFloat).
    const auto version = KoVersionedFloat::nextVersion (incrementInputsVersion);
    const float rate = settings.rate;
    const float sr = osc.getSampleRate();

    if (settings.rateSync)
    {
        // A synced rate is converted through the knob's tempo-sync index and the engine's tempo,
        // so a tempo change must call this again.
        osc.increment.publish (version, getTempoSyncRateHz (getTempoSyncRateIndex (rate), lfoTempo) / sr);
    }
    else
    {
        osc.increment.publish (version, KoVARDE_LfoOscillator::freeRateIncrement (rate, sr));
    }

    // The new increment reaches the running phase only when takeLfoTiming calls useCurrentStep.
    markTimingChanged();
}

void KoVARDE_LfoHandler::setLfoRateSync (int lfo, float value) noexcept
{
    if (! isValidLfo (lfo))
        return;

    lfoSettings[(size_t) lfo].rateSync = koOnAboveZero (value);
    updateLfoIncrement (lfo);
}

void KoVARDE_LfoHandler::setLfoPhaseOffset (int lfo, float value) noexcept
{
    if (isValidLfo (lfo))
    {
        // The offset is halved from the knob value and, like the increment, joins the step only at
        // the next timing take.
        oscillators[(size_t) lfo].setPhaseOffset (value * 0.5f);
        markTimingChanged();
    }
}

void KoVARDE_LfoHandler::setLfoShape (int lfo, float value) noexcept
{
    if (isValidLfo (lfo))
        oscillators[(size_t) lfo].setShape (koLfoShape (value));
}

void KoVARDE_LfoHandler::setLfoDepth (int lfo, float value) noexcept
{
    // Maps a knob value 0..1 onto -1..1; for example, 0.75 gives 0.5.
    if (isValidLfo (lfo))
        lfoSettings[(size_t) lfo].depth = 2.0f * value - 1.0f;
}

void KoVARDE_LfoHandler::setLfoTargetMenuMain (int lfo, float value) noexcept { setLfoTargetMenu (lfo, &KoVARDE_LfoSettings::menuMain, koTargetMainChoice (value)); }
void KoVARDE_LfoHandler::setLfoTargetMenuSeq (int lfo, float value) noexcept  { setLfoTargetMenu (lfo, &KoVARDE_LfoSettings::menuSeq, koLfoSeqItem (value)); }
void KoVARDE_LfoHandler::setLfoTargetMenuMidi (int lfo, float value) noexcept { setLfoTargetMenu (lfo, &KoVARDE_LfoSettings::menuMidi, koTargetMidiItem (value)); }
void KoVARDE_LfoHandler::setLfoTargetMenuCc (int lfo, float value) noexcept   { setLfoTargetMenu (lfo, &KoVARDE_LfoSettings::menuCc, koControllerNumber (value)); }

void KoVARDE_LfoHandler::setLfoTargetMenu (int lfo, KoRelaxed<int> KoVARDE_LfoSettings::* menu, int reading) noexcept
{
    if (! isValidLfo (lfo))
        return;

    // Writes whichever menu field the member pointer names, then re-resolves the target from all
    // four menus.
    lfoSettings[(size_t) lfo].*menu = reading;
    resolveLfoTargetKind (lfo);
}

void KoVARDE_LfoHandler::resolveLfoTargetKind (int lfo) noexcept
{
    if (! isValidLfo (lfo))
        return;

    // The MIDI menu's item order picks from this list; a controller number selects
    // lfoTargetControlChange.
    static constexpr int midiKinds[] = { lfoTargetNone, lfoTargetModWheel, lfoTargetPitchBend, lfoTargetAftertouch };
    auto& s = lfoSettings[(size_t) lfo];
    const int kind = resolveTargetMenus (s.menuMain, s.menuSeq, s.menuMidi, midiKinds, lfoTargetControlChange);
    s.targetKind = kind;
    s.active = kind != lfoTargetNone;
    markTimingChanged();

    updateLfoPitchFlags();
    updateLfoGateFlags();
    updateLfoProbabilityFlags();
    // The hooks run after targetKind and active are stored, so the flags they build see the new
    // target.
    updateMidiOutputFlags();
}

void KoVARDE_LfoHandler::setLfoPhasePosition (int lfo, float phase) noexcept
{
    if (! isValidLfo (lfo))
        return;

    auto& osc = oscillators[(size_t) lfo];

    // The wraps on the way to now still count for the sample-and-hold.
    if (lfoRunning[(size_t) lfo])
        osc.catchUp (timeline.now);

    osc.setPhase (phase);
}

float KoVARDE_LfoHandler::getLfoPhase (int lfo) const noexcept
{
    const auto& osc = oscillators[(size_t) clampLfo (lfo)];
    return lfoRunning[(size_t) clampLfo (lfo)] ? osc.phaseAt (timeline.now) : osc.getPhase();
}

int KoVARDE_LfoHandler::getLfoOutputCountdown (int lfo) const noexcept
{
    const auto i = (size_t) clampLfo (lfo);
    return lfoRunning[i] ? lfoCountdownBefore (i, timeline.now) : lfoSettings[i].outputCountdown;
}

void KoVARDE_LfoHandler::takeLfoTiming() noexcept
{
    for (size_t lfo = 0; lfo < 2; ++lfo)
    {
        auto& osc = oscillators[lfo];
        auto& s = lfoSettings[lfo];

        if (lfoRunning[lfo])
        {
            // This settles phase and countdown with the step and state of the previous block;
            // taking the new step first would apply it to samples already past.
            osc.catchUp (timeline.now);
            s.outputCountdown = lfoCountdownBefore (lfo, timeline.now);
        }

        osc.holdFrom (timeline.now);
        s.countdownAt = timeline.now;
        // A newly active LFO starts from its held phase at the anchor just set.
        lfoRunning[lfo] = s.active.get();
        osc.useCurrentStep();
    }
}
