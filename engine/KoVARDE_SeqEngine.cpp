/*
 * Runs the three-row step sequencer and its two LFOs, and writes MIDI into each block. Parameter
 * changes go through a string-keyed dispatch table into row, LFO and sequence settings. Changes
 * that must reach the audio thread are queued as tick-request bits, and those are served at the
 * start of a block. A running block either visits every sample or jumps between computed event
 * times. At each visited sample the engine moves the LFOs, ends gates, moves the tempo and row
 * clocks, steps the value rows, and then steps row 1 to emit a note. A stopped block only releases
 * notes, re-centres pitch bend and sends all-notes-off.
 */
#include "engine/KoVARDE_SeqEngine.h"
#include "engine/KoParameterReadings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace
{
// What a parameter identifier does in the engine.
enum class Action
{
    midiMute,
    rowDirection, rowSpeed, rowStepSize, rowStartStep, rowSlave,
    root, scale, knobRange, globalOctave, transpose,
    outputMin, outputMax,
    rowMenuMain, rowMenuSeq, rowMenuMidi, rowMenuCc,
    swingPolarity, swingAmount, midiChannel,
    row1Step, valueRowStep,
    lfoRate, lfoRateSync, lfoPhase, lfoShape, lfoDepth,
    lfoMenuMain, lfoMenuSeq, lfoMenuMidi, lfoMenuCc
};

// unit means different things per action: rowSlave stores the row (1 or 2) but the other rows 2/3
// actions store the value row (0 or 1).
struct Target
{
    Action action;
    int unit = 0;    // row 0..2 (row actions), value row 0..1 (row 2/3 actions) or LFO 0..1
    int field = 0;   // step column or value-row field
    int step = 0;    // 0..15
};

struct StringHash
{
    // Narrows the 64-bit JUCE hash to size_t.
    size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hashCode64(); }
};

using DispatchTable = std::unordered_map<juce::String, Target, StringHash>;

// Built once, on the message thread, when the first engine is constructed; read-only after.
const DispatchTable& dispatchTable()
{
    // A function-local static, so the table is built on the first call only; later calls return
    // the same map.
    static const DispatchTable table = []
    {
        DispatchTable t;
        t.reserve (512);
        // emplace leaves an existing key unchanged, so a duplicated identifier keeps its first
        // target.
        auto add = [&t] (const juce::String& id, Target target) { t.emplace (id, target); };

        add ("vardelo_midimute", { Action::midiMute });

        for (int row = 0; row < 3; ++row)
        {
            const juce::String prefix = "vardelo_row" + juce::String (row + 1) + "_";
            add (prefix + "seqdir", { Action::rowDirection, row });
            add (prefix + "seqspd", { Action::rowSpeed, row });
            add (prefix + "seqstepsize", { Action::rowStepSize, row });
            add (prefix + "seqstartstep", { Action::rowStartStep, row });

            // Only rows 2 and 3 have slave, output range, target menus and value steps.
            if (row > 0)
            {
                const int v = row - 1;
                add (prefix + "slave", { Action::rowSlave, row });
                add (prefix + "outputmin", { Action::outputMin, v });
                add (prefix + "outputrange", { Action::outputMax, v });
                add (prefix + "targetmenu_main", { Action::rowMenuMain, v });
                add (prefix + "targetmenu_seq", { Action::rowMenuSeq, v });
                add (prefix + "targetmenu_midi", { Action::rowMenuMidi, v });
                add (prefix + "targetmenu_cc", { Action::rowMenuCc, v });

                for (int step = 0; step < 16; ++step)
                {
                    const juce::String stepPrefix = prefix + "step" + juce::String (step + 1);
                    add (stepPrefix + "val", { Action::valueRowStep, v, 0, step });
                    // Field 0 is the step value and field 1 its on/off switch.
                    add (stepPrefix + "onoff", { Action::valueRowStep, v, 1, step });
                }
            }
        }

        add ("vardelo_row1_root", { Action::root });
        add ("vardelo_row1_scale", { Action::scale });
        add ("vardelo_row1_knobrange", { Action::knobRange });
        add ("vardelo_row1_goct", { Action::globalOctave });
        add ("vardelo_row1_tp", { Action::transpose });
        add ("vardelo_swing_polarity", { Action::swingPolarity });
        add ("vardelo_swing_amount", { Action::swingAmount });
        add ("vardelo_midi_midich", { Action::midiChannel });

        static const char* const fields[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };

        // The field index equals the column in fields, so 0 is note and 6 is mute, for 16 × 7 =
        // 112 identifiers.
        for (int step = 0; step < 16; ++step)
            for (int column = 0; column < 7; ++column)
                add ("vardelo_row1_step" + juce::String (step + 1) + fields[column],
                     { Action::row1Step, 0, column, step });

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            const juce::String prefix = "vardelo_lfo" + juce::String (lfo + 1) + "_";
            add (prefix + "rate", { Action::lfoRate, lfo });
            add (prefix + "ratesync", { Action::lfoRateSync, lfo });
            add (prefix + "phase", { Action::lfoPhase, lfo });
            add (prefix + "shape", { Action::lfoShape, lfo });
            add (prefix + "depth", { Action::lfoDepth, lfo });
            add (prefix + "targetmenu_main", { Action::lfoMenuMain, lfo });
            add (prefix + "targetmenu_seq", { Action::lfoMenuSeq, lfo });
            add (prefix + "targetmenu_midi", { Action::lfoMenuMidi, lfo });
            add (prefix + "targetmenu_cc", { Action::lfoMenuCc, lfo });
        }

        return t;
    }();

    return table;
}

float clamp01 (float v) noexcept     { return std::clamp (v, 0.0f, 1.0f); }
} // namespace

//==============================================================================
KoVARDE_SeqEngine::KoVARDE_SeqEngine (float sr, float bpm)
    : KoVARDE_LfoHandler (sr, bpm),
      tempoClock (lfoSampleRate, &timeline),
      rowClocks { KoVARDE_RowClock (lfoSampleRate, &timeline), KoVARDE_RowClock (lfoSampleRate, &timeline),
                  KoVARDE_RowClock (lfoSampleRate, &timeline) }
{
    // Builds the table here, so the first parameter change does not have to build it.
    dispatchTable();
    initialiseState();
    resetOnStop();

    // Zeroes the published step values before they are registered with the publisher.
    for (auto& v : currentStepValues)
        v.set (0);

    for (auto& v : currentStepValues)
        publisher.add (v);

    publisher.add (sequence.getOnPublished());
    publisher.add (sequence.getRootPublished());
    // Polled on each publish, so rebuild requests from the sequence are served together with the
    // display updates.
    publisher.addPoll ([this] { sequence.serviceRebuildRequest(); });
}

KoVARDE_SeqEngine::~KoVARDE_SeqEngine() = default;

void KoVARDE_SeqEngine::initialiseState()
{
    midiChannel = 1;
    gateCountdown = 0;
    midiMute = false;
    allNotesOffRequest = false;
    pitchBendResetRequest = false;
    firstStep = true;
    numHeld = 0;
    tie = false;
    rowStates[0].currentStep = 0;
    rowStates[0].stepCounter = 0;

    // Value rows start active and without a target, so their outputs are still computed but affect
    // nothing.
    for (int r = 1; r < numRows; ++r)
    {
        auto& row = rowStates[(size_t) r];
        row.active = true;
        row.targetKind = rowTargetNone;
        row.menuMain = row.menuSeq = row.menuMidi = row.menuCc = 0;
        row.value = 0.0f;
        row.slave = false;
    }

    rowInts = {};
    modWheelInUse = false;
    pitchBendInUse = false;
}

//==============================================================================
void KoVARDE_SeqEngine::resetOnStop() noexcept
{
    tempoClock.reset();

    for (auto& clock : rowClocks)
        clock.resetToCycleStart();

    for (int r = 0; r < numRows; ++r)
    {
        auto& row = rowStates[(size_t) r];
        // -1 makes the first advance (++ to 0) play the position for counter 0. The value row
        // values drop back to 0.
        row.currentStep = -1;
        row.stepCounter = -1;

        if (r > 0)
            row.value = 0.0f;
    }

    // With firstStep set, the next running sample steps every row at once, without waiting for a
    // clock.
    firstStep = true;
    gateCountdown = 0;
    gateAt = timeline.now;
    forgetNextEvent();
}

void KoVARDE_SeqEngine::setSampleRate (float sr) noexcept
{
    // A non-positive rate falls back to 44100 Hz so that the clocks never get zero.
    lfoSampleRate = sr > 0.0f ? sr : 44100.0f;
    tempoClock.setSampleRate (lfoSampleRate);

    for (auto& clock : rowClocks)
        clock.setSampleRate (lfoSampleRate);

    for (int lfo = 0; lfo < 2; ++lfo)
    {
        oscillators[(size_t) lfo].setSampleRate (lfoSampleRate);
        updateLfoIncrement (lfo);
    }

    // The clocks' next boundaries move with the rate, so a cached next event would be wrong.
    forgetNextEvent();
}

void KoVARDE_SeqEngine::setTempo (float bpm) noexcept
{
    // A non-positive tempo falls back to 120 BPM.
    lfoTempo = bpm > 0.0f ? bpm : 120.0f;
    tempoClock.setTempo (lfoTempo);

    for (auto& clock : rowClocks)
        clock.setTempo (lfoTempo);

    for (int lfo = 0; lfo < 2; ++lfo)
        updateLfoIncrement (lfo);

    forgetNextEvent();
}

void KoVARDE_SeqEngine::syncTempoClockToPpq (float ppq) noexcept
{
    // Resyncs only in the first half of a beat: ppq 3.25 resyncs to phase 0.25, while ppq 3.75 is
    // ignored.
    const float f = ppq - std::floor (ppq);

    if (f >= 0.0f && f < 0.5f && tempoClock.isArmed())
    {
        tempoClock.resyncPhase (f);
        forgetNextEvent();
    }
}

void KoVARDE_SeqEngine::restartRow (int row) noexcept
{
    // Each row has its own bit (restartRowRequest shifted by the row), so restarts of different
    // rows can be pending together.
    if (row >= 0 && row < numRows)
        requestTick (restartRowRequest << row);
}

void KoVARDE_SeqEngine::setRowSpeedIndex (int row, int index) noexcept
{
    if (row < 0 || row >= numRows)
        return;

    // The new index waits in the clock until serveTickRequests applies it on the processing
    // thread.
    rowClocks[(size_t) row].requestSpeedIndex (index);
    requestTick (speedRequest);
}

void KoVARDE_SeqEngine::serveTickRequests() noexcept
{
    // All pending bits are taken at once, so each request is served once.
    const int work = takeTickRequests();

    for (int r = 0; r < numRows; ++r)
    {
        if ((work & (restartRowRequest << r)) != 0)
        {
            // lastStep 0 starts the random walk at the window start, and counter -1 makes the next
            // step counter 0.
            rowPositions[(size_t) r].lastStep = 0;
            rowStates[(size_t) r].stepCounter = -1;
        }
    }

    if ((work & speedRequest) != 0)
        for (auto& clock : rowClocks)
            clock.applyPendingSpeed();

    if ((work & timingRequest) != 0)
    {
        takeLfoTiming();

        for (auto& clock : rowClocks)
            clock.takeSwing();
    }

    // The swing, a speed or a pitch-bend reset move the next event.
    if ((work & (speedRequest | timingRequest | pitchBendRequest)) != 0)
        forgetNextEvent();
}

void KoVARDE_SeqEngine::setRandomSeed (juce::int64 seed) noexcept
{
    sequence.setRandomSeed (seed);

    for (int r = 0; r < numRows; ++r)
        rowPositions[(size_t) r].setSeed (seed + 10 * (r + 1));
}

juce::Value KoVARDE_SeqEngine::getRowStepValue (int row) const
{
    if (row < 0 || row >= numRows)
        return {};

    return currentStepValues[(size_t) row].makeValue();
}

void KoVARDE_SeqEngine::publishDisplayValues()
{
    publisher.publishAll();
}

//==============================================================================
void KoVARDE_SeqEngine::addMessage (juce::MidiBuffer& out, int s, int status, int d1, int d2) noexcept
{
    // The data bytes are masked to 7 bits. The status is not masked, so the channel must be 1 to
    // 16.
    const juce::uint8 bytes[3] = { (juce::uint8) status, (juce::uint8) (d1 & 0x7f), (juce::uint8) (d2 & 0x7f) };
    out.addEvent (bytes, 3, s);
}

void KoVARDE_SeqEngine::releaseMostRecentNote (juce::MidiBuffer& out, int s) noexcept
{
    if (numHeld == 0)
        return;

    // Notes are released last in, first out, each with a note-off of velocity 0.
    const auto held = heldNotes[(size_t) --numHeld];
    addMessage (out, s, 0x80 + held.channel - 1, held.note, 0);
}

void KoVARDE_SeqEngine::releaseHeldNotes (juce::MidiBuffer& out, int s) noexcept
{
    while (numHeld > 0)
        releaseMostRecentNote (out, s);

    forgetNextEvent();
}

void KoVARDE_SeqEngine::sendPitchWheel (juce::MidiBuffer& out, int s, int value, int channel) noexcept
{
    // A 14-bit value is split into its low and high 7 bits: 8192 (centre) is sent as 0 and 64.
    value = std::clamp (value, 0, 16383);
    addMessage (out, s, 0xe0 + channel - 1, value & 0x7f, value >> 7);
    // The stopped path compares this value with 8192 to see whether the bend still has to be
    // re-centred.
    lastPitchWheel = value;
    lastPitchWheelChannel = channel;
}

void KoVARDE_SeqEngine::processSamplesEverySample (juce::MidiBuffer& out, int numSamples, bool hostPlaying, bool startedOnBeat) noexcept
{
    processBlock<true> (out, numSamples, hostPlaying, startedOnBeat);
}

template <bool everySample>
void KoVARDE_SeqEngine::processBlock (juce::MidiBuffer& out, int numSamples, bool hostPlaying, bool startedOnBeat) noexcept
{
    if (numSamples <= 0)
        return;

    if (hasTickRequests())
        serveTickRequests();

    // Runs the sequence only when the host is playing and started on a beat; anything else is the
    // stopped path.
    if (! (hostPlaying && startedOnBeat))
    {
        // Once nothing is held, bent or requested, the remaining stopped samples do nothing.
        for (int s = 0; s < numSamples && stoppedSampleHasWork(); ++s)
            stoppedSample (out, s);

        return;
    }

    const KoSampleTime start = timeline.now;
    const KoSampleTime end = start + numSamples;

    if (everySample)
    {
        for (; timeline.now < end; ++timeline.now)
            runningSample<true> (out, (int) (timeline.now - start));
    }
    else
    {
        // Jumps straight to each event time below end and skips the samples in between. The time
        // before t is caught up by the clocks' advanceTo calls, the gate's samplesSince and the
        // LFO catch-ups.
        for (KoSampleTime t = nextEventTime(); t < end; t = nextEventTime())
        {
            timeline.now = t;
            runningSample<false> (out, (int) (t - start));
            // Leaves the timeline one past the sample, as the per-sample loop does.
            timeline.now = t + 1;

            // Only a sample at which a clock passed something changes the clocks.
            nextEvent = unknownEvent;

            // The clock event is kept while it still lies ahead, because non-clock events such as
            // gate ends and LFO outputs do not move the clocks.
            if (t >= nextClockEvent)
                nextClockEvent = unknownEvent;
        }

        // Moves the timeline to the end of the block even when the last event came earlier.
        timeline.now = end;
    }

    // Runs only after a running block; a stopped block returns before this.
    updateDisplayValues();
}

template void KoVARDE_SeqEngine::processBlock<false> (juce::MidiBuffer&, int, bool, bool) noexcept;

KoSampleTime KoVARDE_SeqEngine::findNextEvent() noexcept
{
    KoSampleTime next = timeline.now;

    // A pending first step or pitch-bend reset keeps next at the current sample, so it is handled
    // at once.
    if (! (firstStep || pitchBendResetRequest.get()))
    {
        if (nextClockEvent == unknownEvent)
        {
            nextClockEvent = tempoClock.nextBeat();

            for (auto& clock : rowClocks)
                nextClockEvent = std::min (nextClockEvent, clock.nextBoundary());
        }

        next = nextClockEvent;

        // The gate ends at the sample that counts it down to 0; with nothing held or a tie it
        // ends nothing.
        if (numHeld > 0 && ! tie)
            next = std::min (next, gateAt + std::max (gateCountdown, 1) - 1);

        for (int lfo = 0; lfo < 2; ++lfo)
            if (lfoRunning[(size_t) lfo])
                next = std::min (next, lfoOutputDue (lfo));

        // An event already due never moves the loop backwards.
        next = std::max (next, timeline.now);
    }

    nextEvent = next;
    return next;
}

bool KoVARDE_SeqEngine::stoppedSampleHasWork() const noexcept
{
    // 8192 is the pitch-wheel centre.
    return numHeld > 0 || lastPitchWheel != 8192 || allNotesOffRequest.get();
}

void KoVARDE_SeqEngine::stoppedSample (juce::MidiBuffer& out, int s) noexcept
{
    if (numHeld > 0)
    {
        // Releases one note per sample. When the last note goes, the clocks and rows are reset for
        // the next start.
        releaseMostRecentNote (out, s);

        if (numHeld == 0)
            resetOnStop();
    }

    // Pitch bend left off centre is re-centred once, where it was bent.
    if (lastPitchWheel != 8192)
        sendPitchWheel (out, s, 8192, lastPitchWheelChannel);

    // The get() test skips the atomic exchange when nothing is pending. The exchange clears the
    // flag, so controller 123 (all notes off) goes out once per request.
    if (allNotesOffRequest.get() && allNotesOffRequest.exchange (false))
        addMessage (out, s, 0xb0 + midiChannel - 1, 123, 0);
}

namespace
{
// Samples from a running sample anchor to t, as an int that a countdown can take.
int samplesSince (KoSampleTime anchor, KoSampleTime t) noexcept
{
    // Capped at the largest int, so a very long skip just empties the countdown.
    return (int) std::min<KoSampleTime> (t - anchor, std::numeric_limits<int>::max());
}
} // namespace

template <bool everySample>
void KoVARDE_SeqEngine::runningSample (juce::MidiBuffer& out, int s) noexcept
{
    const KoSampleTime t = timeline.now;
    const int channel = midiChannel;

    // At the first step, notes left from an earlier run are forgotten without note-offs.
    if (firstStep)
        numHeld = 0;

    // LFOs: phase, and the output every 256 samples.
    for (size_t lfo = 0; lfo < 2; ++lfo)
    {
        if (! lfoRunning[lfo])
            continue;

        auto& settings = lfoSettings[lfo];
        auto& osc = oscillators[lfo];

        if (everySample)
            osc.advancePhase();

        // The countdown is brought up to date for the samples a skipping block jumped over.
        settings.outputCountdown = lfoCountdownBefore (lfo, t + 1);
        settings.countdownAt = t + 1;

        if (settings.outputCountdown <= 0)
        {
            osc.catchUp (t + 1);
            settings.currentOutput = osc.computeOutput();
            // Every 256 samples the output is recomputed. With a control-change target, |depth| ×
            // output × 127 is sent, so depth -0.5 and output 0.8 give 50.
            settings.outputCountdown = 256;
            const float depth = settings.depth;

            if (settings.targetKind == lfoTargetControlChange && depth != 0.0f)
                addMessage (out, s, 0xb0 + channel - 1, settings.menuCc,
                            std::clamp ((int) (std::abs (depth) * settings.currentOutput * 127.0f), 0, 127));
        }
    }

    // Gate end.
    if (gateCountdown > 0)
        gateCountdown = std::max (gateCountdown - samplesSince (gateAt, t), 0);

    gateAt = t + 1;

    if (gateCountdown > 0)
        --gateCountdown;

    // A tie keeps the note sounding past its gate.
    if (gateCountdown <= 0 && ! tie)
        releaseMostRecentNote (out, s);

    // In the skipping loop the tempo clock is advanced only at its own beat sample.
    const bool beat = everySample ? tempoClock.advance()
                                  : tempoClock.nextBeat() == t && tempoClock.advanceToBeat();

    if (beat)
        for (auto& clock : rowClocks)
            clock.onBeat();

    for (auto& clock : rowClocks)
    {
        if (everySample)
            clock.advance();
        else if (clock.nextBoundary() == t)
            clock.advanceToBoundary();
    }

    // Value rows: row 3, then row 2.
    for (int row = 2; row >= 1; --row)
        if (rowClocks[(size_t) row].takeStep() || firstStep)
            stepValueRow (out, s, row);

    // Row 1.
    if (rowClocks[0].takeStep() || firstStep)
    {
        auto& lfo1 = lfoSettings[0];
        auto& lfo2 = lfoSettings[1];
        // The LFO outputs from before the step are kept for modulation, while the stored outputs
        // are refreshed and their 256-sample countdowns restart from this sample.
        const float h1 = lfo1.currentOutput;
        const float h2 = lfo2.currentOutput;

        for (size_t lfo = 0; lfo < 2; ++lfo)
        {
            if (lfoRunning[lfo])
                oscillators[lfo].catchUp (t + 1);

            lfoSettings[lfo].currentOutput = oscillators[lfo].computeOutput();
            lfoSettings[lfo].outputCountdown = 256;
            lfoSettings[lfo].countdownAt = t + 1;
        }

        auto& row1 = rowStates[0];
        ++row1.stepCounter;
        row1.currentStep = rowPositions[0].advancePosition (row1.stepCounter);

        const float o = modulatedRowValue (2, h1, h2);
        const float m = modulatedRowValue (1, h1, h2);
        const int kind3 = rowStates[2].targetKind;
        const int kind2 = rowStates[1].targetKind;

        // Row 3 wins when both rows target the same row-1 field.
        auto rowOverride = [&] (int kind)
        {
            return kind3 == kind ? o : (kind2 == kind ? m : 0.0f);
        };

        // The gate and probability overrides come from a value row when one targets them, and are
        // 0 otherwise.
        const auto result = sequence.evaluateStep (row1.currentStep, rowClocks[0].getStepLengthSamples(),
                                                   rowOverride (rowTargetGate), rowOverride (rowTargetProbability),
                                                   lfoTerm (0, h1), lfoTerm (1, h2));
        gateCountdown = result.gateSamples;
        tie = result.tie;

        // A value row that targets velocity replaces the step's velocity. LFOs that target
        // velocity then add their terms, and each sum is limited to 0 to 1.
        float velocity = (kind3 == rowTargetVelocity || kind2 == rowTargetVelocity) ? rowOverride (rowTargetVelocity)
                                                                                   : result.velocity;
        if (lfo1.targetKind == lfoTargetVelocity) velocity = clamp01 (lfoTerm (0, h1) + velocity);
        if (lfo2.targetKind == lfoTargetVelocity) velocity = clamp01 (lfoTerm (1, h2) + velocity);

        // One note at a time: the previous note is released before the next note-on.
        releaseMostRecentNote (out, s);

        if (result.note >= 0)
        {
            // Row 2 wins for the mod wheel and pitch bend.
            auto outputValue = [&] (int rowKind, int lfoKind)
            {
                float v = kind2 == rowKind ? m : (kind3 == rowKind ? o : 0.0f);

                if (lfo1.targetKind == lfoKind && lfo1.depth.get() != 0.0f) v += lfoTerm (0, h1);
                if (lfo2.targetKind == lfoKind && lfo2.depth.get() != 0.0f) v += lfoTerm (1, h2);

                return clamp01 (v);
            };

            if (modWheelInUse)
                addMessage (out, s, 0xb0 + channel - 1, 1, (int) (outputValue (rowTargetModWheel, lfoTargetModWheel) * 127.0f));

            if (pitchBendInUse)
                sendPitchWheel (out, s, (int) (outputValue (rowTargetPitchBend, lfoTargetPitchBend) * 16383.0f), channel);

            // When muted, no note-on is sent, but the note is still recorded as held, so a
            // note-off for it follows later.
            if (! midiMute)
                addMessage (out, s, 0x90 + channel - 1, result.note,
                            juce::MidiMessage::floatValueToMidiByte (clamp01 (velocity)));

            // Past maxHeld, a note is no longer tracked and gets no later note-off.
            if (numHeld < maxHeld)
                heldNotes[(size_t) numHeld++] = { result.note, channel };
        }

        // Cleared only when row 1 steps; until then, every sample steps all rows again.
        firstStep = false;
    }

    // A pending re-centre is sent after the step's own pitch bend, so it overrides that bend at
    // this sample.
    if (pitchBendResetRequest.get() && pitchBendResetRequest.exchange (false))
        sendPitchWheel (out, s, 8192, channel);
}

// A value row's output: its value, taken from the step it plays (row 1's step when it is
// slaved) when that step is on and kept otherwise, plus the LFOs that target the row, given
// their outputs; limited to 0..1.
float KoVARDE_SeqEngine::rowOutput (int row, float lfo1Output, float lfo2Output) noexcept
{
    auto& state = rowStates[(size_t) row];
    const int valueRow = row - 1;
    // Clamped because currentStep is -1 after a stop. A slaved row reads row 1's step.
    const int t = std::clamp (state.slave ? rowStates[0].currentStep : state.currentStep, 0, 15);

    // An off step keeps the last value, so with steps 3 on at 0.6 and 4 off, step 4 still gives
    // 0.6 before the LFO terms are added.
    if (sequence.getValueRowStepOn (valueRow, t))
        state.value = sequence.mapRowValue (valueRow, sequence.getValueRowStepValue (valueRow, t));

    const int ownKind = row == 1 ? lfoTargetRow2Value : lfoTargetRow3Value;
    float v = state.value;

    if (lfoSettings[0].targetKind == ownKind) v += lfoTerm (0, lfo1Output);
    if (lfoSettings[1].targetKind == ownKind) v += lfoTerm (1, lfo2Output);

    return clamp01 (v);
}

float KoVARDE_SeqEngine::modulatedRowValue (int row, float h1, float h2) noexcept
{
    return rowStates[(size_t) row].active ? rowOutput (row, h1, h2) : 0.0f;
}

void KoVARDE_SeqEngine::stepValueRow (juce::MidiBuffer& out, int s, int row) noexcept
{
    auto& state = rowStates[(size_t) row];
    ++state.stepCounter;
    state.currentStep = rowPositions[(size_t) row].advancePosition (state.stepCounter);

    // Only a control-change target sends on the row's own steps; every other target is read when
    // row 1 steps.
    if (state.targetKind != rowTargetControlChange)
        return;

    const float output = rowOutput (row, lfoSettings[0].currentOutput, lfoSettings[1].currentOutput);
    // Output 0 to 1 becomes controller values 0 to 127; 1.0 gives 127.
    addMessage (out, s, 0xb0 + midiChannel - 1, state.menuCc, (int) (output * 127.0f));
}

void KoVARDE_SeqEngine::updateDisplayValues() noexcept
{
    const int step1 = rowStates[0].currentStep;
    currentStepValues[0].set (step1);

    for (int r = 1; r < numRows; ++r)
        currentStepValues[(size_t) r].set (rowStates[(size_t) r].slave ? step1 : rowStates[(size_t) r].currentStep);
}

//==============================================================================
void KoVARDE_SeqEngine::handleParameterChange (const juce::String& identifier, float v) noexcept
{
    const auto& table = dispatchTable();
    const auto found = table.find (identifier);

    if (found != table.end())
    {
        const Target& t = found->second;

        switch (t.action)
        {
            case Action::midiMute:      midiMute = koOnAboveZero (v); break;
            case Action::rowDirection:  rowPositions[(size_t) t.unit].setDirection (koPlayDirection (v)); break;
            case Action::rowSpeed:      setRowSpeedIndex (t.unit, koRounded (v)); break;
            // The knob's whole part 0 to 14 gives step counts 2 to 16.
            case Action::rowStepSize:   rowPositions[(size_t) t.unit].setStepCount (koRounded (v) + 2); break;
            case Action::rowStartStep:  rowPositions[(size_t) t.unit].setStartStep (koRounded (v)); break;
            case Action::rowSlave:
                rowStates[(size_t) t.unit].slave = koOnAboveZero (v);
                // The display request makes the display follow the new slave state.
                requestTick (displayRequest);
                break;

            case Action::root:          sequence.noteSettings.root = koRootNote (v); break;
            case Action::scale:         sequence.scaleRow.setIndex (koWholePart (v)); break;

            case Action::knobRange:     sequence.noteSettings.knobRange = 12.0f * (float) koKnobRangeOctaves (v); break;
            case Action::globalOctave:  sequence.noteSettings.globalOctave = koGlobalOctaves (v) * 12; break;
            case Action::transpose:     sequence.noteSettings.transpose = koTransposeSemitones (v); break;
            case Action::outputMin:     sequence.setOutputRange (t.unit, 0, v); break;
            case Action::outputMax:     sequence.setOutputRange (t.unit, 1, v); break;
            case Action::rowMenuMain:   setRowTargetMenu (t.unit, 0, v); break;
            case Action::rowMenuSeq:    setRowTargetMenu (t.unit, 1, v); break;
            case Action::rowMenuMidi:   setRowTargetMenu (t.unit, 2, v); break;
            case Action::rowMenuCc:     setRowTargetMenu (t.unit, 3, v); break;

            case Action::swingPolarity:
                for (auto& clock : rowClocks)
                    clock.setSwingPolarity (v);
                // Swing moves the row clocks' boundaries, so the timing request drops the cached
                // next event on the next tick.
                markTimingChanged();
                break;

            case Action::swingAmount:
                for (auto& clock : rowClocks)
                    clock.setSwingAmount (v);
                markTimingChanged();
                break;

            case Action::midiChannel:   midiChannel = koMidiOutputChannel (v); break;
            case Action::row1Step:      sequence.setRow1StepValue (t.field, t.step, v); break;
            case Action::valueRowStep:  sequence.setValueRowStepData (t.unit, t.field, t.step, v); break;
            case Action::lfoRate:       setLfoRate (t.unit, v); break;
            case Action::lfoRateSync:   setLfoRateSync (t.unit, v); break;
            case Action::lfoPhase:      setLfoPhaseOffset (t.unit, v); break;
            case Action::lfoShape:      setLfoShape (t.unit, v); break;
            case Action::lfoDepth:      setLfoDepth (t.unit, v); break;
            case Action::lfoMenuMain:   setLfoTargetMenuMain (t.unit, v); break;
            case Action::lfoMenuSeq:    setLfoTargetMenuSeq (t.unit, v); break;
            case Action::lfoMenuMidi:   setLfoTargetMenuMidi (t.unit, v); break;
            case Action::lfoMenuCc:     setLfoTargetMenuCc (t.unit, v); break;
        }
    }

    // Every identifier is also offered to the custom scale, including identifiers the table does
    // not know.
    sequence.handleCustomScaleParameter (identifier, v);
}

void KoVARDE_SeqEngine::setRowTargetMenu (int valueRow, int menu, float value) noexcept
{
    auto& state = rowStates[(size_t) valueRow + 1];

    switch (menu)
    {
        case 0:  state.menuMain = koTargetMainChoice (value); break;
        case 1:  state.menuSeq = koValueRowSeqItem (value); break;
        case 2:  state.menuMidi = koTargetMidiItem (value); break;
        // Menu 3, and any other value, sets the controller number.
        default: state.menuCc = koControllerNumber (value); break;
    }

    resolveRowTargetKind (valueRow);
}

void KoVARDE_SeqEngine::resolveRowTargetKind (int valueRow) noexcept
{
    if (valueRow < 0 || valueRow > 1)
        return;

    auto& state = rowStates[(size_t) valueRow + 1];

    // The row's old kind is checked before the new kind is resolved. If the row bent pitch, a
    // re-centre is queued in case the new kind no longer sends pitch bend.
    if (state.targetKind == rowTargetPitchBend)
    {
        pitchBendResetRequest = true;
        requestTick (pitchBendRequest);
    }

    static constexpr int midiKinds[] = { rowTargetNone, rowTargetModWheel, rowTargetPitchBend, rowTargetAftertouch };
    const int kind = resolveTargetMenus (state.menuMain, state.menuSeq, state.menuMidi, midiKinds, rowTargetControlChange);

    state.targetKind = kind;
    // A row with no target is inactive, and modulatedRowValue then gives 0 for it.
    state.active = kind != rowTargetNone;

    const int k2 = rowStates[1].targetKind;
    const int k3 = rowStates[2].targetKind;
    // The sequence reads gate and probability from a value row whenever either row targets them.
    sequence.noteSettings.gateFromRow = k2 == rowTargetGate || k3 == rowTargetGate;
    sequence.noteSettings.probabilityFromRow = k2 == rowTargetProbability || k3 == rowTargetProbability;

    updateMidiOutputFlags();
}

void KoVARDE_SeqEngine::updateLfoPitchFlags()
{
    sequence.noteSettings.lfo1Pitch = lfoSettings[0].targetKind == lfoTargetPitch;
    sequence.noteSettings.lfo2Pitch = lfoSettings[1].targetKind == lfoTargetPitch;
}

void KoVARDE_SeqEngine::updateLfoGateFlags()
{
    sequence.noteSettings.lfo1Gate = lfoSettings[0].targetKind == lfoTargetGate;
    sequence.noteSettings.lfo2Gate = lfoSettings[1].targetKind == lfoTargetGate;
}

void KoVARDE_SeqEngine::updateLfoProbabilityFlags()
{
    sequence.noteSettings.lfo1Probability = lfoSettings[0].targetKind == lfoTargetProbability;
    sequence.noteSettings.lfo2Probability = lfoSettings[1].targetKind == lfoTargetProbability;
}

void KoVARDE_SeqEngine::updateMidiOutputFlags()
{
    auto rowUses = [this] (int kind) { return rowStates[1].targetKind == kind || rowStates[2].targetKind == kind; };
    auto lfoUses = [this] (int kind) { return lfoSettings[0].targetKind == kind || lfoSettings[1].targetKind == kind; };

    // Pitch bend and the mod wheel are sent only while some row or LFO targets them.
    modWheelInUse = rowUses (rowTargetModWheel) || lfoUses (lfoTargetModWheel);
    pitchBendInUse = rowUses (rowTargetPitchBend) || lfoUses (lfoTargetPitchBend);
}
