// Incoming MIDI through the processor: the transposer, retrigger notes, learned controllers
// and MIDI learn, with the processor's timers 2 and 3 driven directly.
#include "ProcessorHarness.h"
#include "SettingsTestFolder.h"
#include "common/KoTestMessageLoop.h"

namespace
{
constexpr int transposeIndex = 123;

struct MidiInput : ::testing::Test
{
    SettingsTestFolder dir;   // before the processor, which reads the settings when built
    ProcessorHarness h;
    KovardeloAudioProcessor& p = *h.processor;

    float plain (const char* id)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        return param->convertFrom0to1 (param->getValue());
    }

    void send (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer input;

        for (const auto& [message, position] : events)
            input.addEvent (message, position);

        h.run (1, &input);
    }

    void transposerOn (bool on)
    {
        p.setParameterValue (KoParamIndex::midiTranspose, on ? 1.0f : 0.0f);
        h.play (0.0);   // the processor copies the switch in blocks that play
        h.run (1);
    }

    void timer (int id) { p.timerCallback (id); }
};

juce::MidiMessage noteOn (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
juce::MidiMessage cc (int controller, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, controller, value); }
} // namespace

TEST_F (MidiInput, TransposerNotesAroundTheCentre)
{
    ASSERT_EQ (p.getParameterIds()[transposeIndex], "vardelo_row1_tp");
    transposerOn (true);

    // note -> plain "vardelo_row1_tp" afterwards, from plain 5 (-1: unchanged)
    const std::vector<std::pair<int, int>> cases { { 67, 19 }, { 48, 0 }, { 72, 24 }, { 60, 12 }, { 47, -1 }, { 73, -1 } };

    for (const auto& [note, expected] : cases)
    {
        SCOPED_TRACE (note);
        p.setParameterValue (transposeIndex, 5.0f / 24.0f);
        send ({ { noteOn (note, 1 + note % 16), 100 } });
        EXPECT_EQ (plain ("vardelo_row1_tp"), 5.0f);   // nothing until timer 2 runs
        timer (KovardeloAudioProcessor::transpositionTimer);
        EXPECT_EQ (plain ("vardelo_row1_tp"), expected < 0 ? 5.0f : (float) expected);
    }

    // Another centre note moves the window.
    p.setTransposeAssignedNote (36);
    send ({ { noteOn (40), 0 } });
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 16.0f);
}

TEST_F (MidiInput, TheLaterTransposerNoteOfABlockWins)
{
    transposerOn (true);

    send ({ { noteOn (70), 100 }, { noteOn (50), 10 } });
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 22.0f);

    send ({ { noteOn (50), 400 }, { noteOn (70), 10 } });
    send ({ { noteOn (61), 0 } });   // a later block before the timer replaces it too
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 13.0f);

    // Applied once: the next run of the timer finds nothing pending.
    p.setParameterValue (transposeIndex, 0.0f);
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 0.0f);
}

TEST_F (MidiInput, MessagesThatDoNothing)
{
    p.setRetriggerNote (0, 67);
    transposerOn (true);
    p.setParameterValue (transposeIndex, 0.5f);
    h.runSamples (h.samplesPerBeat());
    const int counterBefore = p.getEngine().getRowState (0).stepCounter;

    const std::vector<std::pair<const char*, juce::MidiMessage>> cases {
        { "note-on with velocity 0", juce::MidiMessage::noteOn (1, 67, (juce::uint8) 0) },
        { "note-off", juce::MidiMessage::noteOff (1, 67, (juce::uint8) 64) },
        { "aftertouch", juce::MidiMessage::aftertouchChange (1, 67, 100) },
        { "pitch bend", juce::MidiMessage::pitchWheel (1, 9000) },
        { "program change", juce::MidiMessage::programChange (1, 67) },
    };

    for (const auto& [what, message] : cases)
    {
        SCOPED_TRACE (what);
        send ({ { message, 3 } });
        timer (KovardeloAudioProcessor::transpositionTimer);
        timer (KovardeloAudioProcessor::learnedControllerTimer);
        EXPECT_EQ (plain ("vardelo_row1_tp"), 12.0f);
        EXPECT_EQ (p.getMidiInput().getNumQueuedEvents(), 0);
    }

    // An event placed at or past the block's end is not handled.
    send ({ { noteOn (67), h.block } });
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 12.0f);

    // The engine never saw a restart of row 1, whose retrigger note is 67.
    EXPECT_GE (p.getEngine().getRowState (0).stepCounter, counterBefore);
    EXPECT_GT (counterBefore, 0);
}

TEST_F (MidiInput, TheTransposerSwitchIsTakenInPlayingBlocksOnly)
{
    p.setParameterValue (KoParamIndex::midiTranspose, 1.0f);
    send ({ { noteOn (67), 0 } });   // stopped: the copy is still off
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 12.0f);

    transposerOn (true);
    transposerOn (false);
    send ({ { noteOn (67), 0 } });
    timer (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_EQ (plain ("vardelo_row1_tp"), 12.0f);
}

TEST_F (MidiInput, RetriggerNotesRestartTheirRows)
{
    p.setRetriggerNote (0, 40);
    p.setRetriggerNote (1, 36);
    p.setRetriggerNote (2, 40);

    h.play (0.0);
    h.runSamples (h.samplesPerBeat() * 1.6);   // about six sixteenths into the bar
    const auto& engine = p.getEngine();
    ASSERT_GE (engine.getRowState (1).stepCounter, 4);

    send ({ { noteOn (36, 5), 0 } });   // any channel
    EXPECT_LE (engine.getRowState (1).stepCounter, 0);
    EXPECT_GE (engine.getRowState (0).stepCounter, 4);
    EXPECT_GE (engine.getRowState (2).stepCounter, 4);

    // Row 2's next step is its first one, while row 1 goes on.
    while (engine.getRowState (1).stepCounter < 0)
        h.run (1);

    EXPECT_EQ (engine.getRowState (1).currentStep, 0);
    EXPECT_GE (engine.getRowState (0).currentStep, 5);

    // One note restarts several rows.
    send ({ { noteOn (40, 16), 7 } });
    EXPECT_LE (engine.getRowState (0).stepCounter, 0);
    EXPECT_LE (engine.getRowState (2).stepCounter, 0);
}

TEST_F (MidiInput, LearnThenControllerValuesMoveTheParameter)
{
    const auto depth = [this] { return p.getValueTreeState().getParameter ("vardelo_lfo1_depth")->getValue(); };
    const float initial = depth();

    p.armLearn ("vardelo_lfo1_depth");
    send ({ { cc (7, 64), 5 } });
    EXPECT_FALSE (p.isArmed());                     // claimed on the audio thread...
    EXPECT_EQ (p.getAssignedId (7), "");            // ...assigned on the message thread
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_EQ (p.getAssignedId (7), "vardelo_lfo1_depth");
    EXPECT_EQ (depth(), initial);                   // the learning value is not applied
    EXPECT_EQ (SettingsTestFolder::attributes (dir.tableFile()),
               (std::vector<std::pair<juce::String, juce::String>> { { "vardelo_lfo1_depth", "7" } }));

    send ({ { cc (7, 127, 9), 0 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_EQ (depth(), 1.0f);

    // Values of unlearned controllers are dropped; learned ones apply in arrival order.
    send ({ { cc (7, 0), 1 }, { cc (20, 99), 2 }, { cc (7, 32), 3 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_FLOAT_EQ (depth(), 32.0f / 127.0f);
    EXPECT_EQ (p.getMidiInput().getNumQueuedEvents(), 0);

    // A learn and the values after it in one block: the values go to the new binding.
    p.armLearn ("vardelo_row1_step1note");
    send ({ { cc (21, 5), 0 }, { cc (21, 127), 1 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_EQ (p.findAssignedController ("vardelo_row1_step1note"), 21);
    EXPECT_EQ (p.getValueTreeState().getParameter ("vardelo_row1_step1note")->getValue(), 1.0f);
}

TEST_F (MidiInput, AFullQueueDropsTheNewestAndKeepsLearningArmed)
{
    p.armLearn ("vardelo_lfo1_depth");
    send ({ { cc (7, 0), 0 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);

    constexpr int capacity = KoMidiInput::fifoSize - 1;
    juce::MidiBuffer flood;

    for (int i = 0; i < capacity + 50; ++i)
        flood.addEvent (cc (7, i < capacity ? (i % 100) : 127), i * h.block / (capacity + 50));

    h.run (1, &flood);
    EXPECT_EQ (p.getMidiInput().getNumQueuedEvents(), capacity);
    EXPECT_EQ (p.getMidiInput().getNumDroppedEvents(), 50);

    // Learning armed while the queue is full is not used up by a dropped controller.
    p.armLearn ("vardelo_lfo1_rate");
    send ({ { cc (8, 1), 0 } });
    EXPECT_TRUE (p.isArmed());
    EXPECT_EQ (p.getMidiInput().getNumDroppedEvents(), 51);

    // The queued values apply in order: the last one queued wins.
    const int lastQueued = (capacity - 1) % 100;
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_FLOAT_EQ (p.getValueTreeState().getParameter ("vardelo_lfo1_depth")->getValue(), (float) lastQueued / 127.0f);

    send ({ { cc (8, 1), 0 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    EXPECT_EQ (p.findAssignedController ("vardelo_lfo1_rate"), 8);
}

TEST_F (MidiInput, TheProcessorsTimersServeTheInputAndRunOnlyWhileThereIsSome)
{
    using P = KovardeloAudioProcessor;
    auto running = [this] (int id) { return p.KoMessageMultiTimer::isTimerRunning (id); };
    auto idle = [&] { return ! running (P::undoGroupingTimer) && ! running (P::transpositionTimer) && ! running (P::learnedControllerTimer); };

    koRunMessageLoop (koWaitLimitMs, idle);   // the grouping timer of the last setting made while building
    EXPECT_TRUE (idle());

    p.armLearn ("vardelo_lfo1_depth");
    transposerOn (true);
    send ({ { cc (7, 1), 0 }, { noteOn (64), 1 } });
    koRunMessageLoop (koWaitLimitMs, [this] { return p.getAssignedId (7).isNotEmpty() && plain ("vardelo_row1_tp") == 16.0f; });
    EXPECT_EQ (p.getAssignedId (7), "vardelo_lfo1_depth");
    EXPECT_EQ (plain ("vardelo_row1_tp"), 16.0f);

    // Served once, the timers keep their rhythm while more comes, then stop.
    send ({ { cc (7, 127), 0 } });
    koRunMessageLoop (koWaitLimitMs, [this] { return p.getValueTreeState().getParameter ("vardelo_lfo1_depth")->getValue() == 1.0f; });
    EXPECT_EQ (p.getValueTreeState().getParameter ("vardelo_lfo1_depth")->getValue(), 1.0f);
    koRunMessageLoop (koWaitLimitMs, idle);
    EXPECT_TRUE (idle());
}

// A controller value v on a learned parameter of 128 whole values (a value row's step, shown
// 0 to 127) lands on v: the step shows v and the row sends v, for every v. The host's
// normalised v / 127 is the same write.
TEST_F (MidiInput, ControllerValuesLandOnTheWholeNumbersTheyName)
{
    const auto index = [this] (const char* id) { return p.getParameterIds().indexOf (id); };
    p.setParameterValue (index ("vardelo_row2_targetmenu_main"), 0.75f);   // CC
    p.setParameterValue (index ("vardelo_row2_targetmenu_cc"), 74.0f / 128.0f);

    p.armLearn ("vardelo_row2_step1val");
    send ({ { cc (20, 0), 0 } });
    timer (KovardeloAudioProcessor::learnedControllerTimer);
    ASSERT_EQ (p.getAssignedId (20), "vardelo_row2_step1val");

    auto* step = p.getValueTreeState().getParameter ("vardelo_row2_step1val");
    std::vector<std::string> wrong;

    for (int v = 0; v < 128; ++v)
    {
        send ({ { cc (20, v), 0 } });
        timer (KovardeloAudioProcessor::learnedControllerTimer);

        // The row's first step, sent where the transport starts.
        h.play (0.0);
        const auto events = h.run (1);
        h.stop();
        h.run (1);

        const auto sent = std::find_if (events.begin(), events.end(), [] (const OutEvent& e) { return e.type() == 0xb0 && e.bytes[1] == 74; });
        const auto played = sent != events.end() ? (int) sent->bytes[2] : -1;
        const auto shown = step->getCurrentValueAsText();

        if (shown != juce::String (v) || played != v)
            wrong.push_back (std::to_string (v) + ": shown " + shown.toStdString() + ", played " + std::to_string (played));
    }

    EXPECT_TRUE (wrong.empty()) << ::testing::PrintToString (wrong);
}
