// The audio processor in-process: identity, transport states, the post-stop note-off burst,
// timing against the host's song position, and parameter routing.
#include "ProcessorHarness.h"
#include "common/KoTestMessageLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace
{
bool isBurst (const std::vector<OutEvent>& events, size_t from)
{
    if (events.size() < from + 128)
        return false;

    for (int note = 0; note < 128; ++note)
    {
        const auto& e = events[from + (size_t) note];

        if (e.offset != 0 || e.bytes != std::vector<juce::uint8> { 0x80, (juce::uint8) note, 0 })
            return false;
    }

    return true;
}

int countBursts (const std::vector<OutEvent>& events)
{
    int bursts = 0;

    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].bytes == std::vector<juce::uint8> { 0x80, 0, 0 } && isBurst (events, i))
            ++bursts;

    return bursts;
}

// Note-ons not yet ended by a note-off on the same channel and note.
int countHangingNotes (const std::vector<OutEvent>& events)
{
    std::map<std::pair<int, int>, int> open;

    for (const auto& e : events)
    {
        const auto key = std::make_pair (e.channel(), (int) e.bytes[1]);

        if (e.isNoteOn())
            ++open[key];
        else if (e.isNoteOff() && open[key] > 0)
            --open[key];
    }

    int hanging = 0;

    for (const auto& entry : open)
        hanging += entry.second;

    return hanging;
}
} // namespace

TEST (Processor, Identity)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    EXPECT_EQ (p.getName(), "KO-VARDELO");
    EXPECT_EQ (p.getPluginVersion(), "1.4.2.3");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBusCount (true), 0);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.isBusesLayoutSupported (layout));

    EXPECT_EQ (p.getProgramName (0), "Preset");
    p.setPresetName ("Groove 1");
    EXPECT_EQ (p.getProgramName (5), "Groove 1");
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST (Processor, FreshInstanceInAStoppedHostBurstsAfterOneHundredBlocks)
{
    ProcessorHarness h;
    const auto events = h.run (120);
    ASSERT_EQ (events.size(), 128u);
    EXPECT_TRUE (isBurst (events, 0));
    EXPECT_EQ (events[0].block, 99);
    EXPECT_TRUE (h.processor->isBurstSent());
}

TEST (Processor, ShortBlocksGetNoBurstButTheTickStillStops)
{
    ProcessorHarness h (44100.0, 64);
    EXPECT_TRUE (h.run (200).empty());
    EXPECT_TRUE (h.processor->isBurstSent());

    // A panic request now waits for the next playback.
    h.processor->requestAllNotesOff();
    EXPECT_TRUE (h.run (10).empty());
}

TEST (Processor, StopResetsAndBurstsOnceFiftyBlocksLaterEveryTime)
{
    ProcessorHarness h;

    for (int round = 0; round < 2; ++round)
    {
        h.play (0.0);
        const auto played = h.run (40);
        EXPECT_FALSE (noteOns (played).empty());

        h.stop();
        const auto stopped = h.run (80);
        EXPECT_EQ (countBursts (stopped), 1) << round;

        // The burst comes in the fiftieth stopped block.
        for (size_t i = 0; i < stopped.size(); ++i)
            if (isBurst (stopped, i))
            {
                EXPECT_EQ (stopped[i].block, h.blockCount - 80 + 49);
                break;
            }
    }
}

TEST (Processor, WaitsForABlockThatBeginsOnABeat)
{
    ProcessorHarness h;
    h.play (3.5);
    const auto events = h.run (60);
    const auto ons = noteOns (events);
    ASSERT_FALSE (ons.empty());

    // The first note comes at the start of the first block at or after beat 4.
    const double firstBlockAfterBeat = std::ceil (0.5 * h.samplesPerBeat() / h.block) * h.block;
    EXPECT_EQ ((double) ons[0].pos, firstBlockAfterBeat);
    EXPECT_EQ (ons[0].offset, 0);
}

TEST (Processor, PreRollFromNegativePositionsStartsAtZero)
{
    ProcessorHarness h;
    h.play (-1.0);
    const auto ons = noteOns (h.run (100));
    ASSERT_FALSE (ons.empty());
    EXPECT_NEAR ((double) ons[0].pos, h.samplesPerBeat(), h.block);
    EXPECT_GE ((double) ons[0].pos, h.samplesPerBeat());
}

TEST (Processor, TempoClockResyncRules)
{
    ProcessorHarness h;
    auto& clock = h.processor->getEngine().getTempoClock();

    h.play (0.0);
    h.run (1);
    EXPECT_TRUE (clock.isArmed());   // a song position of 0 pulls nothing

    ProcessorHarness g;
    g.play (8.75);
    g.run (1);
    EXPECT_TRUE (g.processor->getEngine().getTempoClock().isArmed());

    ProcessorHarness k;
    k.play (8.25);
    k.run (1);
    EXPECT_FALSE (k.processor->getEngine().getTempoClock().isArmed());
}

TEST (Processor, MissingOrBrokenTransportIsStopped)
{
    ProcessorHarness h;
    h.playHead.available = false;
    h.play (0.0);
    EXPECT_TRUE (noteOns (h.run (20)).empty());

    // A playing host without tempo plays at 120 BPM.
    ProcessorHarness g;
    g.playHead.hasBpm = false;
    g.play (0.0);
    EXPECT_EQ (noteOns (g.run (44)).size(), 4u + 1u);
    EXPECT_EQ (g.processor->getEngine().getTempo(), 120.0f);

    ProcessorHarness z;
    z.playHead.bpm = 0.0;
    z.play (0.0);
    z.run (4);
    EXPECT_EQ (z.processor->getEngine().getTempo(), 120.0f);
}

TEST (Processor, IncomingMidiNeverReachesTheOutput)
{
    ProcessorHarness h;
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 3);
    input.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 10);
    input.addEvent (juce::MidiMessage::pitchWheel (1, 100), 20);
    EXPECT_TRUE (h.run (1, &input).empty());
}

TEST (Processor, ParameterRouting)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto index = [&p] (const char* id) { return p.getParameterIds().indexOf (id); };
    auto setPlain = [&] (const char* id, float plain)
    {
        auto* param = p.KoParamBase::getParameter (index (id));
        p.setParameterValue (index (id), param->convertTo0to1 (plain));
    };

    setPlain ("vardelo_row1_knobrange", 3);
    EXPECT_EQ (p.knobRangeOctaves.load(), 4);

    setPlain ("vardelo_row2_rndrange", 0.25f);
    setPlain ("vardelo_row3_rndrange", 0.75f);
    EXPECT_FLOAT_EQ (p.getRandomRange (2), 0.25f);
    EXPECT_FLOAT_EQ (p.getRandomRange (3), 0.75f);
    EXPECT_FLOAT_EQ (p.getRandomRange (1), 0.75f);

    EXPECT_TRUE (p.isChannelLocked());   // on by default
    setPlain ("vardelo_midichlock", 0);
    EXPECT_FALSE (p.isChannelLocked());

    setPlain ("vardelo_midi_midich", 9);
    EXPECT_EQ (p.getEngine().getMidiChannel(), 10);

    setPlain ("vardelo_row1_root", 2.5f);
    setPlain ("vardelo_row1_scale", 4.5f);
    // Published as the engine takes them: the root rounded, the scale by its whole part.
    const auto rootValue = p.getRootNoteValue(), scaleValue = p.getScaleValue();
    koRunMessageLoop (koWaitLimitMs, [&] { return (int) rootValue.getValue() != 0 && (int) scaleValue.getValue() != 0; });
    EXPECT_EQ ((int) p.getRootNoteValue().getValue(), 3);
    EXPECT_EQ ((int) p.getScaleValue().getValue(), 4);
    EXPECT_EQ (p.getEngine().getSequence().scaleRow.getIndex(), 4);
    setPlain ("vardelo_row1_root", 12.0f);   // past B, played as B
    const auto root = p.getRootNoteValue();
    koRunMessageLoop (koWaitLimitMs, [&root] { return (int) root.getValue() == 11; });
    EXPECT_EQ ((int) root.getValue(), 11);
    EXPECT_EQ (p.getEngine().getSequence().noteSettings.root, 11);

    p.setSetAllTarget (2.7f);
    EXPECT_EQ (p.getSetAllTarget(), 2);
}

TEST (Processor, SampleAccurateAgainstTheHostAtEveryRateAndBlockSize)
{
    // Step starts of the default sixteenths as the host's song position places them: four
    // per beat. The engine's beat comes 0.0005 beats after the host's, and the processor
    // pulls it back to the host's position once per beat, so every cycle starts just
    // after its own host beat, not later and later.
    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        for (int blockSize : { 1, 17, 64, 512, 4096 })
        {
            ProcessorHarness h (sr, blockSize);
            h.play (0.0);
            const double spb = h.samplesPerBeat();
            const auto ons = noteOns (h.runSamples (8 * spb));

            ASSERT_GE (ons.size(), 32u) << sr << "/" << blockSize;
            ASSERT_LE (ons.size(), 33u) << sr << "/" << blockSize;   // the last block may reach beat 8

            for (size_t i = 0; i < 32; ++i)
            {
                const double beat = (double) (i / 4);
                const double cycleStart = beat == 0 ? 0.0 : (beat + 0.0005) * spb;
                const double ideal = cycleStart + (double) (i % 4) * spb / 4.0;
                EXPECT_NEAR ((double) ons[i].pos, ideal, 1.5)
                    << sr << " Hz, block " << blockSize << ", note " << i;
            }
        }
    }
}

TEST (Processor, EveryNoteOnHasItsNoteOffAcrossStopsJumpsAndLoops)
{
    ProcessorHarness h (48000.0, 333);
    h.processor->setParameterValueById ("vardelo_row1_step3tie", 1.0f);
    h.processor->setParameterValueById ("vardelo_row1_step4gate", 1.0f);
    std::vector<OutEvent> all;
    auto add = [&all] (const std::vector<OutEvent>& e) { all.insert (all.end(), e.begin(), e.end()); };

    h.play (0.0);
    add (h.run (100));
    h.playHead.ppq = 17.3;          // jump
    add (h.run (50));
    for (int loop = 0; loop < 4; ++loop)
    {
        h.playHead.ppq = 2.0;       // loop back
        add (h.run (40));
    }
    h.stop();
    add (h.run (3));
    h.play (5.0);
    add (h.run (30));
    h.processor->setParameterValueById ("vardelo_midi_midich", 7.0f / 15.0f);
    add (h.run (30));
    h.stop();
    add (h.run (60));

    // The burst's note-offs find nothing open.
    EXPECT_EQ (countHangingNotes (all), 0);
    EXPECT_EQ (countBursts (all), 1);
}


// Hosts may call processing with 0 samples, also in the one block in which the transport
// stops. Random transport scripts: plays from random positions, stops of 0 to a few blocks
// (0-sample blocks among them), random block sizes and output channels. Every note-on must
// get its note-off before the post-stop burst could mend it.
TEST (Processor, NoNoteHangsWhateverTheBlockSizesStopsAndChannels)
{
    ProcessorHarness h (44100.0, 512);
    h.processor->setParameterValueById ("vardelo_row1_seqspd", 1.0f);   // the fastest steps: many notes
    const int sizes[] = { 0, 0, 0, 1, 2, 63, 128, 333, 512 };

    for (int script = 0; script < 60; ++script)
    {
        juce::Random random (script + 1);
        std::vector<OutEvent> events;
        SCOPED_TRACE ("script " + juce::String (script));

        for (int phase = 0; phase < 12; ++phase)
        {
            h.processor->setParameterValueById ("vardelo_midi_midich", (float) random.nextInt (16) / 15.0f);
            h.play (random.nextBool() ? 0.0 : (double) random.nextInt (64) / 4.0);

            for (int b = random.nextInt (40); --b >= 0;)
                h.runBlock (sizes[random.nextInt (9)], nullptr, events);

            // A stop that the host may end at once, even within a block of 0 samples.
            h.stop();

            for (int b = 1 + random.nextInt (3); --b >= 0;)
                h.runBlock (random.nextInt (3) == 0 ? sizes[random.nextInt (9)] : 0, nullptr, events);
        }

        // Well before the burst (50 stopped blocks), every note must have ended.
        for (int b = 0; b < 4; ++b)
            h.runBlock (512, nullptr, events);

        EXPECT_GT (noteOns (events).size(), 0u);
        EXPECT_EQ (countBursts (events), 0);
        EXPECT_EQ (countHangingNotes (events), 0);

        // Let the burst pass, so the next script starts from a silent processor.
        for (int b = 0; b < 50; ++b)
            h.runBlock (512, nullptr, events);
    }
}

// A host may delete the processor on another thread while one of its callbacks runs on the
// message thread (here the undo-grouping timer, whose copy into the parameter tree calls the
// tree's listeners): the deletion waits until that callback is done, so nothing it uses is
// torn down under it.
TEST (Processor, DeletedOnAnotherThreadItWaitsForItsCallbackRunning)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto processor = std::make_unique<KovardeloAudioProcessor>();
    std::atomic<bool> inCallback { false }, deleting { false }, callbackDone { false }, doneWhenDeleted { false }, deleted { false };

    struct TreeListener : juce::ValueTree::Listener
    {
        std::function<void()> changed;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override    { changed(); }
    } listener;

    listener.changed = [&]
    {
        if (inCallback.exchange (true))
            return;

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (koWaitLimitMs);

        while (! deleting && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();

        // Long enough for a deletion that does not wait to be over.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        callbackDone = true;
    };

    processor->getValueTreeState().state.addListener (&listener);
    processor->setParameterValueById ("vardelo_row1_root", 5.0f / 12.0f);

    std::thread deleter ([&]
    {
        while (! inCallback)
            std::this_thread::yield();

        deleting = true;
        processor.reset();
        doneWhenDeleted = callbackDone.load();
        deleted = true;
    });

    koRunMessageLoop (koWaitLimitMs, [&] { return deleted.load(); });
    deleter.join();
    EXPECT_TRUE (doneWhenDeleted);
}

// A host may build the processor on a thread of its own while the framework's message
// thread runs timers (those of instances already there among them): each is built whole
// before any of its message-thread work starts, and then that work runs on the message
// thread. (The sanitized builds see a race here if anything a timer reaches changes after it
// started.)
TEST (Processor, BuiltOnAnotherThreadWhileTheMessageThreadRunsTimers)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto resident = std::make_unique<KovardeloAudioProcessor>();
    std::vector<std::unique_ptr<KovardeloAudioProcessor>> built;
    std::atomic<bool> done { false };

    std::thread builder ([&]
    {
        for (int i = 0; i < 6; ++i)
        {
            built.push_back (std::make_unique<KovardeloAudioProcessor>());
            built.back()->setParameterValueById ("vardelo_row1_root", 5.0f / 12.0f);
        }

        done = true;
    });

    koRunMessageLoop (koWaitLimitMs, [&] { return done.load(); });
    builder.join();
    ASSERT_EQ (built.size(), 6u);

    for (auto& p : built)
    {
        const auto root = p->getRootNoteValue();
        koRunMessageLoop (koWaitLimitMs, [&root] { return (int) root.getValue() == 5; });
        EXPECT_EQ ((int) root.getValue(), 5);
    }
}

// A host may build and delete an instance on a worker thread while the message thread (the
// host's GUI thread) waits for that worker, dispatching nothing: neither waits for the message
// thread. Should one wait, the message thread runs its loop after the time limit, so that the
// test ends.
TEST (Processor, BuiltAndDeletedOnAWorkerWhileTheMessageThreadWaitsForIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<KovardeloAudioProcessor> processor;
    const std::function<void()> steps[] = { [&] { processor = std::make_unique<KovardeloAudioProcessor>(); },
                                            [&] { processor.reset(); } };

    for (const auto& step : steps)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { step(); done = true; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (koWaitLimitMs);

        while (! done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        EXPECT_TRUE (done.load()) << "the worker waited for the message thread";

        koRunMessageLoop (koWaitLimitMs, [&] { return done.load(); });
        worker.join();
    }
}
