// The audio thread's work allocates nothing: blocks while playing and stopping, with
// incoming MIDI and host automation of every parameter between blocks.
#include "ProcessorHarness.h"
#include "common/KoCountingAllocator.h"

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
    h.run (2, &input);   // warm-up: the buffers settle

    countAllocations = true;
    allocations = 0;

    for (int b = 0; b < 200; ++b)
    {
        for (int i = 0; i < p.getParameterIds().size(); ++i)
            if (auto* param = p.KoParamBase::getParameter (i))
                param->setValue ((float) ((b + i) % 7) / 6.0f);   // what the wrapper does for automation

        juce::MidiBuffer midi (input);
        countAllocations = false;   // the test's own copy above is not the plug-in's
        midi = input;
        countAllocations = true;

        h.processor->processBlock (h.audio, midi);

        if (b == 100)
            h.stop();

        if (h.playHead.playing)
            h.playHead.ppq += 512.0 / 44100.0 * 2.0;
    }

    countAllocations = false;
    EXPECT_EQ (allocations.load(), 0);
}
