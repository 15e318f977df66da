// The audio thread's work allocates nothing: blocks while playing and stopping, with
// incoming MIDI and host automation of every parameter between blocks.
#include "ProcessorHarness.h"
#include "common/KoCountingAllocator.h"
#include "common/KoCountingLocks.h"

#include <thread>

TEST (ProcessorRealtime, BlocksAndAutomationDoNotAllocate)
{
    ProcessorHarness h (44100.0, 512);
    auto& p = *h.processor;

    // Targets that make every kind of output: controllers, pitch bend, mod wheel, LFO CCs.
    p.setParameterValueById ("vardelo_row2_targetmenu_main", 1.0f);       // control change
    p.setParameterValueById ("vardelo_row3_targetmenu_main", 0.5f);       // MIDI menu
    p.setParameterValueById ("vardelo_row3_targetmenu_midi", 0.5f);       // pitch bend
    p.setParameterValueById ("vardelo_lfo1_targetmenu_main", 1.0f);
    p.setParameterValueById ("vardelo_lfo1_depth", 1.0f);

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 5);
    input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 9);

    h.play (0.0);

    // One buffer for every block, reserved once, as the VST wrapper keeps its own; the
    // processor trades its own reserved buffer with it.
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    allocations = 0;

    for (int b = 0; b < 200; ++b)
    {
        countAllocations = true;

        for (int i = 0; i < p.getParameterIds().size(); ++i)
            if (auto* param = p.KoParamBase::getParameter (i))
                param->setValue ((float) ((b + i) % 7) / 6.0f);   // what the wrapper does for automation

        countAllocations = false;   // the host's part
        midi.clear();
        midi.addEvents (input, 0, -1, 0);

        countAllocations = true;
        h.processor->processBlock (h.audio, midi);
        countAllocations = false;

        if (b == 100)
            h.stop();

        if (h.playHead.playing)
            h.playHead.ppq += 512.0 / 44100.0 * 2.0;
    }

    EXPECT_EQ (allocations.load(), 0);
}

// On the audio thread (any thread but the message thread), every parameter change as the
// framework's parameter listener hands it on, and blocks playing and stopping, take no lock.
// Changes that write other parameters (a snapshot selected, a trigger fired) are left out:
// those writes run the framework's parameter listeners, which lock.
TEST (ProcessorRealtime, ParameterChangesAndBlocksOnAnotherThreadTakeNoLock)
{
    if (! koLockCountingWorks)
        GTEST_SKIP() << "locks are counted on Linux without the sanitizers";

    ProcessorHarness h (44100.0, 512);
    auto& p = *h.processor;
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    h.play (0.0);
    locks = 0;

    std::thread audio ([&]
    {
        for (int b = 0; b < 200; ++b)
        {
            countLocks = true;

            for (int i = 0; i < p.getParameterIds().size(); ++i)
            {
                const auto& id = p.getParameterIds()[i];
                const auto* parameter = p.KoParamBase::getParameter (i);

                const bool trigger = id.startsWith ("rnd_seq1_") || id.startsWith ("rst_seq1_");

                if (id != "vardelo_snapshot")
                    p.parameterChanged (id, trigger ? 0.0f : parameter->convertFrom0to1 ((float) ((b + i) % 5) / 8.0f));
            }

            midi.clear();
            p.processBlock (h.audio, midi);
            countLocks = false;

            if (b == 100)
                h.stop();

            if (h.playHead.playing)
                h.playHead.ppq += 512.0 / 44100.0 * 2.0;
        }
    });
    audio.join();

    EXPECT_EQ (locks.load(), 0);
}
