#pragma once

#include "engine/KoPublishedValue.h"
#include "engine/KoRelaxed.h"
#include "engine/KoVARDE_Clocks.h"
#include "engine/KoVARDE_LfoHandler.h"
#include "engine/KoVARDE_RowPosition.h"
#include "engine/KoVARDE_SeqUnit.h"
#include "engine/KoVARDE_TargetKinds.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// Per-row state of the engine.
struct KoVARDE_RowState
{
    KoRelaxed<bool> active { true };        // rows 2 and 3: the row has a target
    int currentStep = 0;                    // 0 to 15; -1 after a reset
    int stepCounter = 0;                    // steps since the last reset or restart, minus one
    float value = 0.0f;                     // rows 2 and 3: last mapped value
    // The four target menus as read: koTargetMainChoice, koValueRowSeqItem, koTargetMidiItem, koControllerNumber.
    KoRelaxed<int> menuMain { 0 }, menuSeq { 0 }, menuMidi { 0 }, menuCc { 0 };
    KoRelaxed<int> targetKind { rowTargetNone };
    KoRelaxed<bool> slave { false };
};

// Turns the host's transport and the step data into MIDI, sample by sample: three rows with
// their own clocks, positions and directions, two LFOs, scales and swing.
//
// The tick runs only on the samples where something happens: a beat, a row's step boundary,
// a held note's gate ending, a running LFO's output falling due, a first step or a pending
// pitch-bend reset. Nothing is done on the samples in between: the clocks' and LFOs' phases
// are found where they are read, in closed form, exactly as the additions sample by sample
// would have made them (KoVARDE_SteppedPhase, KoRepeatedSum), and the countdowns likewise.
// Settings changed by other threads that decide when something happens (the swing, an LFO's
// target, rate and offset) are taken at the start of the next block.
//
// Threads: processSamples runs on the audio thread; handleParameterChange on whichever thread
// changed the parameter; restartRow and requestAllNotesOff on any thread. Every setting is a
// single value written whole; changes that touch state the tick owns (a row's speed, a row
// restart) are left as requests that the tick serves at the start of its next block.
class KoVARDE_SeqEngine : public KoVARDE_LfoHandler
{
public:
    static constexpr int numRows = 3;

    KoVARDE_SeqEngine (float sampleRate, float tempo);
    ~KoVARDE_SeqEngine() override;

    // One block: appends the MIDI of samples 0 to numSamples - 1 to out, in order, and
    // publishes the rows' current steps for the editor.
    void processSamples (juce::MidiBuffer& out, int numSamples, bool hostPlaying, bool startedOnBeat) noexcept
    {
        // A running block in which nothing happens, with nothing asked for: only the running
        // time moves on.
        if (hostPlaying && startedOnBeat && nextEvent >= timeline.now + numSamples && numSamples > 0
             && ! hasTickRequests())
            timeline.now += numSamples;
        else
            processBlock<false> (out, numSamples, hostPlaying, startedOnBeat);
    }

    // Applies a parameter's plain value by identifier.
    void handleParameterChange (const juce::String& identifier, float plainValue) noexcept;

    void resetOnStop() noexcept;
    void setSampleRate (float sr) noexcept;
    void setTempo (float bpm) noexcept;
    void syncTempoClockToPpq (float ppq) noexcept;
    void restartRow (int row) noexcept;
    void requestAllNotesOff() noexcept        { allNotesOffRequest = true; }

    // Audio thread: a note-off at position s for every note still held, newest first.
    void releaseHeldNotes (juce::MidiBuffer& out, int s) noexcept;
    void setBaseNote (float note) noexcept    { sequence.noteSettings.baseNote = note; }

    // Sets a row's speed index directly (used when restoring states of older versions).
    void setRowSpeedIndex (int row, int index) noexcept;

    // Message thread.
    juce::Value getRowStepValue (int row) const;
    juce::String getCustomScaleKeys() const     { return sequence.getCustomScaleKeys(); }
    juce::String getCustomScaleMap() const      { return sequence.getCustomScaleMap(); }
    juce::Value getCustomScaleOnValue() const   { return sequence.getCustomScaleOnValue(); }
    juce::Value getCustomScaleRootValue() const { return sequence.getCustomScaleRootValue(); }
    juce::Value getCustomScaleMapValue() const  { return sequence.getCustomScaleMapValue(); }

    // Message thread: brings the observable values up to date now (a timer does it every 10 ms
    // once startPublishing() was called).
    void publishDisplayValues();

    // While building the owner, before startPublishing(): work the owner wants done on the
    // message thread at every one of those polls.
    void addMessageThreadPoll (std::function<void()> poll) { publisher.addPoll (std::move (poll)); }

    // Once the owner is built (any thread): the message-thread timer starts its polls, and
    // runs until stopPublishing(). Nothing is added to the polls after this.
    void startPublishing()                               { publisher.start(); }

    // Any thread, before the owner tears down what its polls reach: the polls end for good,
    // and one running on the message thread is waited for (the engine's destruction does
    // this too).
    void stopPublishing()                                { publisher.stop(); }

    // Seeds every random generator of the engine (probability, random directions, walks).
    void setRandomSeed (juce::int64 seed) noexcept;

    // Read access for the processor, the editor and tests.
    float getSampleRate() const noexcept                        { return lfoSampleRate; }
    float getTempo() const noexcept                             { return lfoTempo; }
    int getMidiChannel() const noexcept                         { return midiChannel; }
    bool isMidiMuted() const noexcept                           { return midiMute; }
    bool isModWheelInUse() const noexcept                       { return modWheelInUse; }
    bool isPitchBendInUse() const noexcept                      { return pitchBendInUse; }
    const KoVARDE_RowState& getRowState (int row) const noexcept { return rowStates[(size_t) juce::jlimit (0, 2, row)]; }
    const KoVARDE_RowClock& getRowClock (int row) const noexcept { return rowClocks[(size_t) juce::jlimit (0, 2, row)]; }
    const KoVARDE_RowPosition& getRowPosition (int row) const noexcept { return rowPositions[(size_t) juce::jlimit (0, 2, row)]; }
    const KoVARDE_TempoClock& getTempoClock() const noexcept    { return tempoClock; }
    KoVARDE_SeqUnit& getSequence() noexcept                     { return sequence; }
    const KoVARDE_SeqUnit& getSequence() const noexcept         { return sequence; }
    int getNumHeldNotes() const noexcept                        { return numHeld; }
    int getRowInt (int row) const noexcept                      { return rowInts[(size_t) juce::jlimit (0, 2, row)]; }

    // Resolves a value row's target from its menus; valueRow 0 is row 2, 1 is row 3.
    void resolveRowTargetKind (int valueRow) noexcept;

protected:
    // processSamples, with the tick run on every sample and every phase advanced one addition
    // at a time: the reference the tick that jumps between events is measured against.
    void processSamplesEverySample (juce::MidiBuffer& out, int numSamples, bool hostPlaying, bool startedOnBeat) noexcept;

    void updateLfoPitchFlags() override;
    void updateLfoGateFlags() override;
    void updateLfoProbabilityFlags() override;
    void updateMidiOutputFlags() override;

private:
    struct HeldNote
    {
        int note;
        int channel;   // note-offs go where the note-on went, whatever the channel is now
    };

    void initialiseState();
    template <bool everySample> void processBlock (juce::MidiBuffer& out, int numSamples, bool hostPlaying, bool startedOnBeat) noexcept;

    // The tick of the running sample at timeline.now, placed at s. everySample: every phase
    // takes its addition here; otherwise only those with something due (the others are
    // found later).
    template <bool everySample> void runningSample (juce::MidiBuffer& out, int s) noexcept;
    void stoppedSample (juce::MidiBuffer& out, int s) noexcept;
    bool stoppedSampleHasWork() const noexcept;

    // The first running sample, from timeline.now on, at which something happens.
    KoSampleTime nextEventTime() noexcept     { return nextEvent != unknownEvent ? nextEvent : findNextEvent(); }
    KoSampleTime findNextEvent() noexcept;
    void forgetNextEvent() noexcept           { nextEvent = nextClockEvent = unknownEvent; }

    void serveTickRequests() noexcept;
    void updateDisplayValues() noexcept;
    void stepValueRow (juce::MidiBuffer& out, int s, int row) noexcept;
    float rowOutput (int row, float lfo1Output, float lfo2Output) noexcept;
    float modulatedRowValue (int row, float h1, float h2) noexcept;
    void releaseMostRecentNote (juce::MidiBuffer& out, int s) noexcept;
    void sendPitchWheel (juce::MidiBuffer& out, int s, int value, int channel) noexcept;
    float lfoTerm (int lfo, float output) const noexcept { return lfoSettings[(size_t) lfo].depth.get() * output; }
    void setRowTargetMenu (int valueRow, int menu, float value) noexcept;

    static void addMessage (juce::MidiBuffer& out, int s, int status, int d1, int d2) noexcept;

    KoRelaxed<int> midiChannel { 1 };
    KoRelaxed<bool> midiMute { false };
    bool firstStep = true;
    KoRelaxed<bool> allNotesOffRequest { false };
    KoRelaxed<bool> pitchBendResetRequest { false };
    int gateCountdown = 0;                  // as it stands before the running sample gateAt
    KoSampleTime gateAt = 0;
    bool tie = false;

    static constexpr int maxHeld = 4;
    std::array<HeldNote, maxHeld> heldNotes {};
    int numHeld = 0;

    // The last pitch-wheel value sent and where, so a stop re-centres it once.
    int lastPitchWheel = 8192;
    int lastPitchWheelChannel = 1;

    KoVARDE_SeqUnit sequence;
    std::array<KoVARDE_RowPosition, numRows> rowPositions;
    std::array<KoVARDE_RowState, numRows> rowStates;
    KoVARDE_TempoClock tempoClock;
    std::array<KoVARDE_RowClock, numRows> rowClocks;
    KoRelaxed<bool> modWheelInUse { false };
    KoRelaxed<bool> pitchBendInUse { false };

    // The next running sample at which something happens, and at which a clock passes a
    // beat or a step boundary; unknownEvent until found again.
    static constexpr KoSampleTime unknownEvent = -1;
    KoSampleTime nextEvent = unknownEvent;
    KoSampleTime nextClockEvent = unknownEvent;

    std::array<KoPublishedInt, numRows> currentStepValues;
    std::array<int, numRows> rowInts {};
    KoValuePublisher publisher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KoVARDE_SeqEngine)
};
