// The per-sample tick: held notes, value rows and their targets, pitch bend, panic,
// restarts and the observable current steps.
#include "EngineHarness.h"

namespace
{
// Keeps the events for one controller number, in their order.
std::vector<Event> ccs (const std::vector<Event>& events, int number)
{
    std::vector<Event> out;

    for (const auto& e : events)
        if (e.isCc (number))
            out.push_back (e);

    return out;
}

// Main 1 picks a row-1 field through seq (1 velocity, 2 gate, 3 probability in the tests below).
// Main 2 picks mod wheel (1) or pitch bend (2) through midi. Main 3 and above send controller cc.
void targetRow (EngineHarness& h, int row, int main, int sub, int cc = 0)
{
    const juce::String p = "vardelo_row" + juce::String (row) + "_targetmenu_";
    h.set (p + "main", (float) main);

    if (main == 1) h.set (p + "seq", (float) sub);
    if (main == 2) h.set (p + "midi", (float) sub);
    if (main >= 3) h.set (p + "cc", (float) cc);
}

// Values go to steps 1, 2 … in order; steps not listed keep their defaults.
void setRowValues (EngineHarness& h, int row, std::initializer_list<float> values)
{
    int step = 1;

    for (float v : values)
        h.set ("vardelo_row" + juce::String (row) + "_step" + juce::String (step++) + "val", v);
}
} // namespace

TEST (Tick, FirstRunningSampleAfterAResetPlaysStepZeroAtOnce)
{
    EngineHarness h;
    h.set ("vardelo_row1_step1note", 1.0f);
    const auto events = h.run (10);
    ASSERT_FALSE (events.empty());
    // Step zero sounds at sample 0, not one step length after the reset.
    EXPECT_EQ (events[0].pos, 0);
    EXPECT_TRUE (events[0].isNoteOn());
    EXPECT_EQ (events[0].d1, 48);
    EXPECT_EQ (h.engine->getRowState (0).currentStep, 0);
}

TEST (Tick, TiedStepSoundsUntilTheNextStep)
{
    EngineHarness h;
    h.set ("vardelo_row1_step1tie", 1);
    h.set ("vardelo_row1_step2note", 1.0f);
    // A sixteenth at 120 bpm and 44.1 kHz is 44100 * 60 / 120 / 4 = 5512.5 samples, so 5600
    // samples hold the steps at 0 and at 5512.
    const auto events = h.run (5600);

    // Exactly three events: the tie means the first note has no note-off at its gate length.
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].isNoteOn());
    EXPECT_TRUE (events[1].isNoteOff());
    EXPECT_EQ (events[1].d1, 36);
    EXPECT_TRUE (events[2].isNoteOn());
    EXPECT_EQ (events[2].d1, 48);
    EXPECT_EQ (events[1].pos, events[2].pos);   // note-off just before the next note-on
}

TEST (Tick, EveryNoteOnGetsItsNoteOffOnItsOwnChannelAcrossChannelChangesAndStops)
{
    EngineHarness h;
    h.setAllSteps ("tie", 1);
    auto events = h.run (3000);
    // The first 3000 samples go out on channel 1; the tied note is still on when the channel
    // changes.
    h.set ("vardelo_midi_midich", 4);          // channel 5 from now on
    auto more = h.run (6000);
    events.insert (events.end(), more.begin(), more.end());
    more = h.run (100, false);                 // transport stops
    events.insert (events.end(), more.begin(), more.end());

    // A non-zero net count means a note-off went missing or went out on another channel than its
    // note-on.
    std::map<std::pair<int, int>, int> open;   // (channel, note) -> count

    for (const auto& e : events)
    {
        if (e.isNoteOn())  ++open[{ e.channel(), e.d1 }];
        if (e.isNoteOff()) --open[{ e.channel(), e.d1 }];
    }

    for (const auto& [key, n] : open)
        EXPECT_EQ (n, 0) << "channel " << key.first << " note " << key.second;

    EXPECT_EQ (events.front().channel(), 1);
    EXPECT_EQ (filter (events, &Event::isNoteOn).back().channel(), 5);
    EXPECT_EQ (h.engine->getNumHeldNotes(), 0);
}

TEST (Tick, StoppedBranchReleasesAndResets)
{
    EngineHarness h;
    h.setAllSteps ("tie", 1);
    // Steps at 0 and 5512 are tied, so one note is still held after 6000 samples.
    h.run (6000);
    EXPECT_EQ (h.engine->getNumHeldNotes(), 1);

    const auto events = h.run (10, false);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (events[0].isNoteOff());
    // Stopping sets the current step back to -1.
    EXPECT_EQ (h.engine->getRowState (0).currentStep, -1);

    // Playing again starts from the first step at once.
    const auto again = h.run (10);
    ASSERT_FALSE (again.empty());
    EXPECT_TRUE (again[0].isNoteOn());
    EXPECT_EQ (h.engine->getRowState (0).currentStep, 0);
}

TEST (Tick, MidiMuteSendsNoNoteOnsButStillEndsNotes)
{
    // The steps' notes still pass through the held notes, so their note-offs still go out.
    EngineHarness h;
    h.set ("vardelo_midimute", 1);
    // 22050 samples hold the four steps at 0, 5512.5, 11025 and 16537.5.
    const auto muted = h.run (22050);
    EXPECT_TRUE (filter (muted, &Event::isNoteOn).empty());
    EXPECT_EQ (filter (muted, &Event::isNoteOff).size(), 4u);

    // A note that sounded before muting still gets its note-off.
    EngineHarness g;
    g.setAllSteps ("tie", 1);
    // The tied note from sample 0 is still on when the mute starts.
    g.run (100);
    g.set ("vardelo_midimute", 1);
    const auto events = g.run (6000);
    // The single event is the first note's note-off at step 2; step 2's own note-on is not sent.
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (events[0].isNoteOff());
}

TEST (Tick, ValueRowControllerFollowsItsSteps)
{
    EngineHarness h;
    targetRow (h, 2, 3, 0, 74);
    setRowValues (h, 2, { 0.0f, 0.5f, 1.0f, 0.25f, 0.75f });
    h.set ("vardelo_row2_step5onoff", 0);   // step 5 resends the previous value
    // With output minimum 0, values map straight onto 0 to 127.
    h.set ("vardelo_row2_outputmin", 0.0f);

    // 2 * 22061 samples span two beats, that is eight sixteenth steps.
    const auto cc = ccs (h.run (2 * 22061), 74);
    ASSERT_GE (cc.size(), 5u);
    EXPECT_EQ (cc[0].d2, 0);
    // Controllers take the whole part: 0.5 * 127 = 63.5 gives 63, and 0.25 * 127 = 31.75 gives 31.
    EXPECT_EQ (cc[1].d2, 63);
    EXPECT_EQ (cc[2].d2, 127);
    EXPECT_EQ (cc[3].d2, 31);
    EXPECT_EQ (cc[4].d2, 31);
    EXPECT_EQ (cc.size(), 8u);              // one per row-2 step, two beats of sixteenths
}

TEST (Tick, OutputRangeMapsAndInverts)
{
    EngineHarness h;
    targetRow (h, 3, 4, 0, 20);
    setRowValues (h, 3, { 0.0f, 1.0f });
    // A range below the minimum inverts, giving (range - min) * v + min. Here v = 0 gives 0.8 *
    // 127 = 101.6, so 101, and v = 1 gives 0.2 * 127 = 25.4, so 25.
    h.set ("vardelo_row3_outputmin", 0.8f);
    h.set ("vardelo_row3_outputrange", 0.2f);
    // 6000 samples hold the steps at 0 and 5512, so two messages.
    const auto cc = ccs (h.run (6000), 20);
    ASSERT_EQ (cc.size(), 2u);
    EXPECT_EQ (cc[0].d2, (int) (0.8f * 127.0f));
    EXPECT_EQ (cc[1].d2, (int) (((0.2f - 0.8f) * 1.0f + 0.8f) * 127.0f));
}

TEST (Tick, ControllerNumbersAbove127AreLimitedNotMasked)
{
    EngineHarness h;
    // Controller 128 is sent as 127, not as 128 masked to 0.
    targetRow (h, 2, 3, 0, 128);
    setRowValues (h, 2, { 1.0f });
    const auto events = h.run (10);
    ASSERT_FALSE (ccs (events, 127).empty());
    EXPECT_TRUE (ccs (events, 0).empty());
}

TEST (Tick, RowTargetsOfRowOneFields)
{
    // Velocity: row 3 wins over row 2.
    {
        EngineHarness h;
        targetRow (h, 2, 1, 1);
        targetRow (h, 3, 1, 1);
        setRowValues (h, 2, { 0.2f });
        setRowValues (h, 3, { 0.6f });
        const auto ons = filter (h.run (10), &Event::isNoteOn);
        ASSERT_EQ (ons.size(), 1u);
        // Velocity rounds where controllers truncate: 0.6 * 127 = 76.2.
        EXPECT_EQ (ons[0].d2, 76);   // 0.6 * 127 rounded
    }

    // Gate from row 2: the note lasts row 2's value of the step.
    {
        EngineHarness h;
        targetRow (h, 2, 1, 2);
        setRowValues (h, 2, { 0.2f });
        const auto events = h.run (3000);
        ASSERT_EQ (events.size(), 2u);
        EXPECT_EQ (events[1].pos - events[0].pos, 1102);   // 0.2 * 5512.5 rounded, halves to even
    }

    // Probability from row 3: 0 silences row 1.
    {
        EngineHarness h;
        targetRow (h, 3, 1, 3);
        setRowValues (h, 3, { 0.0f });
        EXPECT_TRUE (filter (h.run (10), &Event::isNoteOn).empty());
    }
}

TEST (Tick, ModWheelAndPitchBendGoWithEachNoteRowTwoWinning)
{
    EngineHarness h;
    targetRow (h, 2, 2, 1);   // mod wheel
    targetRow (h, 3, 2, 1);
    setRowValues (h, 2, { 1.0f });
    setRowValues (h, 3, { 0.0f });
    const auto events = h.run (10);
    ASSERT_EQ (events.size(), 2u);
    // The controller goes out before the note-on in the same sample.
    EXPECT_TRUE (events[0].isCc (1));
    EXPECT_EQ (events[0].d2, 127);
    EXPECT_TRUE (events[1].isNoteOn());

    EngineHarness g;
    targetRow (g, 3, 2, 2);   // pitch bend
    setRowValues (g, 3, { 0.5f });
    const auto bend = g.run (10);
    ASSERT_EQ (bend.size(), 2u);
    EXPECT_TRUE (bend[0].isPitchWheel());
    // Pitch bend also goes out before its note-on.
    EXPECT_EQ (bend[0].pitchWheel(), 8191);   // whole part of 0.5 * 16383
}

TEST (Tick, PitchBendIsRecentredOnceWhenNeeded)
{
    EngineHarness h;
    targetRow (h, 2, 2, 2);
    setRowValues (h, 2, { 1.0f });
    // After 100 samples the bend is at its top.
    h.run (100);

    // Stopped: one re-centring message, not one per sample.
    auto stopped = filter (h.run (2048, false), &Event::isPitchWheel);
    ASSERT_EQ (stopped.size(), 1u);
    EXPECT_TRUE (stopped[0].isPitchWheel());
    EXPECT_EQ (stopped[0].pitchWheel(), 8192);

    // Leaving the pitch-bend target centres it at the next running sample.
    EngineHarness g;
    targetRow (g, 2, 2, 2);
    setRowValues (g, 2, { 1.0f });
    g.run (100);
    EXPECT_TRUE (g.engine->isPitchBendInUse());
    // Clearing the target turns the in-use flag off at once, before any sample runs; the centring
    // message follows at the next running sample.
    targetRow (g, 2, 0, 0);
    EXPECT_FALSE (g.engine->isPitchBendInUse());
    const auto next = g.run (1);
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].pitchWheel(), 8192);
}

TEST (Tick, PanicIsServedAtTheFirstStoppedSample)
{
    EngineHarness h;
    h.run (100);
    h.engine->requestAllNotesOff();
    // A panic requested while playing waits for the transport to stop.
    EXPECT_TRUE (ccs (h.run (100), 123).empty());   // not while playing

    const auto stopped = h.run (3000, false);
    const auto panic = ccs (stopped, 123);
    ASSERT_EQ (panic.size(), 1u);
    EXPECT_EQ (panic[0].d2, 0);
    // Positions count from the harness's first sample, so 200 is the first stopped sample after
    // the two 100-sample runs.
    EXPECT_EQ (panic[0].pos, 200);
}

TEST (Tick, RestartedRowPlaysItsFirstStepAtItsNextStep)
{
    EngineHarness h;
    h.run (16530);   // steps at 0, 5512 and 11025
    EXPECT_EQ (h.engine->getRowState (1).currentStep, 2);
    // Row index 1 is row 2. After 5513 more samples (to sample 22043), row 1 has reached step 3 at
    // 16537.5, and restarted row 2 plays its first step there.
    h.engine->restartRow (1);
    h.engine->restartRow (7);   // no such row: nothing
    h.run (5513);
    EXPECT_EQ (h.engine->getRowState (1).currentStep, 0);
    EXPECT_EQ (h.engine->getRowState (0).currentStep, 3);
}

TEST (Tick, CurrentStepValuesFollowTheRowsAndSlaves)
{
    EngineHarness h;
    // In quarters, row 2 steps every 22050 samples, so 16530 samples stay within its step 0.
    h.set ("vardelo_row2_seqspd", 3);   // row 2 in quarters
    h.set ("vardelo_row3_slave", 1);
    h.run (16530);
    // The step values are read after publishing, so each check below publishes first.
    h.engine->publishDisplayValues();

    EXPECT_EQ ((int) h.engine->getRowStepValue (0).getValue(), 2);
    EXPECT_EQ ((int) h.engine->getRowStepValue (1).getValue(), 0);
    EXPECT_EQ ((int) h.engine->getRowStepValue (2).getValue(), 2);   // slaved to row 1

    // After the transport stops the values keep the steps last played.
    h.run (100, false);
    h.engine->publishDisplayValues();
    EXPECT_EQ ((int) h.engine->getRowStepValue (0).getValue(), 2);
}
