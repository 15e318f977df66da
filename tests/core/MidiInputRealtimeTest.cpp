// Incoming MIDI allocates nothing on the audio thread: learning claimed, learned and
// unlearned controllers queued (and dropped once the queue is full), transposer and
// retrigger notes.
#include "ProcessorHarness.h"
#include "SettingsTestFolder.h"
#include "common/KoCountingAllocator.h"

TEST (MidiInputRealtime, IncomingMidiDoesNotAllocate)
{
    SettingsTestFolder dir;
    ProcessorHarness h (44100.0, 256);
    auto& p = *h.processor;

    p.setRetriggerNote (1, 36);
    p.setParameterValue (KoParamIndex::midiTranspose, 1.0f);

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 0);
    input.addEvent (juce::MidiMessage::controllerEvent (3, 20, 10), 17);
    input.addEvent (juce::MidiMessage::noteOn (2, 64, 0.8f), 30);
    input.addEvent (juce::MidiMessage::noteOn (4, 36, 0.8f), 31);
    input.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0), 40);

    h.play (0.0);
    h.run (2);

    countAllocations = true;
    allocations = 0;

    for (int b = 0; b < 600; ++b)   // the queue fills up after a few hundred blocks
    {
        countAllocations = false;
        juce::MidiBuffer midi (input);

        if (b % 10 == 0)
            p.armLearn ("vardelo_lfo1_depth");

        countAllocations = true;
        h.processor->processBlock (h.audio, midi);
        h.playHead.ppq += 256.0 / 44100.0 * 2.0;
    }

    countAllocations = false;
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (p.getMidiInput().getNumDroppedEvents(), 0);
    EXPECT_GE (p.getMidiInput().getPendingTransposition(), 0);
}
