#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

class KoParamBase;
class KoPluginStateHandler;
class KoVARDE_SeqEngine;

/** The handling of incoming MIDI, on any channel, for the processor.

    Audio thread (handleBlock, before the engine's tick): a controller completes an armed
    MIDI learn or is queued to set its learned parameter; a note-on (velocity above 0)
    inside the transposer window of +-12 around the centre note asks for a transposition
    of row 1; a note-on equal to a row's retrigger note restarts that row. Everything
    else is ignored, and nothing is passed through.

    Message thread: applyPendingTransposition (the processor's 10 ms timer) sets
    "vardelo_row1_tp"; applyLearnedControllers (its 5 ms timer) assigns learned
    controllers and sets learned parameters to value / 127.

    Hand-overs, each with one writer (the audio thread) and one reader (the message thread),
    none making the audio thread wait or allocate:
      - controller events travel in one bounded lock-free FIFO of (controller, value)
        pairs, in arrival order. A learn request is a pair whose value is learnRequest, so
        it stays in order with the values around it. When the FIFO is full the newest
        event is dropped and counted; while learning is armed, a controller that finds
        the FIFO full leaves learning armed for the next one.
      - the pending transposition is one atomic: the offset 0..24, or -1 for none; a later
        note replaces an offset not yet applied. */
class KoMidiInput
{
public:
    static constexpr int fifoSize = 1024;        // holds fifoSize - 1 events
    static constexpr int learnRequest = -1;

    KoMidiInput (KoParamBase& params, const KoPluginStateHandler& settings) noexcept;

    // Audio thread: handles the block's events at sample positions 0 to numSamples - 1, in order.
    void handleBlock (const juce::MidiBuffer& input, int numSamples, KoVARDE_SeqEngine& engine) noexcept;

    // Message thread.
    void applyPendingTransposition();
    void applyLearnedControllers();

    int getNumDroppedEvents() const noexcept       { return dropped.load (std::memory_order_relaxed); }
    int getNumQueuedEvents() const noexcept        { return fifo.getNumReady(); }
    int getPendingTransposition() const noexcept   { return pendingOffset.load (std::memory_order_relaxed); }

private:
    struct ControllerEvent
    {
        int controller;
        int value;
    };

    void handleController (int controller, int value) noexcept;
    void handleNoteOn (int note, KoVARDE_SeqEngine& engine) noexcept;
    bool push (ControllerEvent event) noexcept;

    KoParamBase& params;
    const KoPluginStateHandler& settings;

    juce::AbstractFifo fifo { fifoSize };
    std::array<ControllerEvent, fifoSize> events {};
    std::atomic<int> dropped { 0 };
    std::atomic<int> pendingOffset { -1 };

    JUCE_DECLARE_NON_COPYABLE (KoMidiInput)
};
