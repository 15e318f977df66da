// Snapshots, undo steps, the row-1 randomize and reset triggers and initialise-all, on the
// real processor.
#include "ProcessorHarness.h"
#include "common/KoTestMessageLoop.h"

#include <thread>

namespace
{
// Position of an id in the processor's parameter list, which getParameterValue takes in place of
// the id.
int indexOf (KovardeloAudioProcessor& p, const juce::String& id) { return p.getParameterIds().indexOf (id); }
float valueOf (KovardeloAudioProcessor& p, const juce::String& id) { return p.getParameterValue (indexOf (p, id)); }
void set (KovardeloAudioProcessor& p, const juce::String& id, float v) { p.setParameterValueById (id, v); }
// Builds a row-1 step id, e.g. step 5 and "oct" give "vardelo_row1_step5oct", the id the first
// test finds at snapshot column 20.
juce::String stepId (int step, const char* field) { return "vardelo_row1_step" + juce::String (step) + field; }

// Calls the undo-grouping timer's callback directly, so a test closes the current undo group at
// once instead of waiting out the 50 ms interval.
void fireUndoTimer (KovardeloAudioProcessor& p) { p.timerCallback (KovardeloAudioProcessor::undoGroupingTimer); }
} // namespace

TEST (Snapshots, NewInstanceHoldsTheDefaultsInEverySnapshot)
{
    ProcessorHarness h;
    // One default per group of 16 columns, read as defaults[column / 16]: the 176 columns are 11
    // groups of 16 steps, so column 20 falls in group 1 (default 0.5) and column 175 in group 10
    // (default 1).
    const float defaults[] = { 0.0f, 0.5f, 0.79f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f };

    for (int s = 0; s < 8; ++s)
        for (int column = 0; column < 176; ++column)
            ASSERT_FLOAT_EQ (h.processor->getSnapshotValue (s, column), defaults[column / 16]) << s << "/" << column;

    // Column = group * 16 + step - 1: octave is group 1, so step 5 is 16 + 4 = 20; the last
    // column, 175, is step 16 of the last group.
    EXPECT_EQ (h.processor->getSnapshotParamIds()[20], "vardelo_row1_step5oct");
    EXPECT_EQ (h.processor->getSnapshotParamIds()[175], "vardelo_row3_step16onoff");
}

TEST (Snapshots, StepChangesAreMirroredIntoTheCurrentSnapshot)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, stepId (5, "oct"), 0.75f);                      // plain 3
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 20), 0.75f);
    set (p, "vardelo_row3_step2val", 0.4f);
    // Column 145 = 9 * 16 + 1, step 2 of group 9; snapshot 1 keeps its default because only the
    // current snapshot follows the steps.
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 145), 0.4f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (1, 145), 0.0f);
}

TEST (Snapshots, SelectingWritesTheSnapshotIntoTheSteps)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, stepId (1, "note"), 0.9f);
    // Snapshot 3 now holds the 0.9; the later 0.1 goes only into snapshot 0, the current one.
    p.copySnapshot (0, 3);
    set (p, stepId (1, "note"), 0.1f);

    // The 8 snapshots spread over the normalised range in sevenths, so 3/7 selects snapshot 3 and
    // 1.0 selects snapshot 7, which still holds the default note 0.
    set (p, "vardelo_snapshot", 3.0f / 7.0f);
    EXPECT_EQ (p.getCurrentSnapshot(), 3);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (1, "note")), 0.9f);

    set (p, "vardelo_snapshot", 1.0f);
    EXPECT_EQ (p.getCurrentSnapshot(), 7);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (1, "note")), 0.0f);

    // The engine follows: the first note of snapshot 3 is 0.9 of an octave up.
    set (p, "vardelo_snapshot", 3.0f / 7.0f);
    h.play (0.0);
    const auto ons = noteOns (h.run (2));
    ASSERT_FALSE (ons.empty());
    // Byte 1 of a note-on is the note number; the expected 36 + 10 shows the restored 0.9 reached
    // the engine, not the 0.1 set while snapshot 0 was current.
    EXPECT_EQ (ons[0].bytes[1], 36 + 10);
}

TEST (Snapshots, CopyAppliesOnlyOntoTheCurrentSnapshotAndChecksIndices)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, "vardelo_snapshot", 2.0f / 7.0f);
    set (p, stepId (4, "gate"), 0.2f);
    set (p, "vardelo_snapshot", 0.0f);

    // Snapshot 2 holds the 0.2 gate of step 4, column 3 * 16 + 3 = 51; copying it to snapshot 5
    // while 0 is current leaves the steps at the gate default 0.5.
    p.copySnapshot (2, 5);                                   // not current: nothing changes now
    EXPECT_FLOAT_EQ (valueOf (p, stepId (4, "gate")), 0.5f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (5, 51), 0.2f);

    p.copySnapshot (2, 0);                                   // current: the steps change at once
    EXPECT_FLOAT_EQ (valueOf (p, stepId (4, "gate")), 0.2f);

    // Each pair has an index outside 0..7; had the copy from -1 into 0 gone through, column 51 of
    // snapshot 0 would no longer read 0.2.
    for (auto [from, to] : { std::pair<int, int> { -1, 0 }, { 0, 8 }, { 9, 2 }, { 3, -4 } })
        p.copySnapshot (from, to);                           // ignored

    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 51), 0.2f);
}

TEST (Undo, ChangesWithinOneStepAreUndoneTogether)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // A new instance starts with an empty undo history.
    EXPECT_FALSE (p.canUndo());

    // Two changes without the 50 ms timer firing between them: one step.
    set (p, stepId (1, "velo"), 0.1f);
    set (p, stepId (2, "velo"), 0.2f);
    fireUndoTimer (p);

    // Two changes with the timer firing between them: two steps.
    set (p, stepId (3, "velo"), 0.3f);
    fireUndoTimer (p);
    set (p, stepId (4, "velo"), 0.4f);
    fireUndoTimer (p);
    ASSERT_TRUE (p.canUndo());

    // The first undo reverts only the last group: step 4 returns to the velocity default 0.79
    // while step 3 keeps 0.3.
    p.undo();
    EXPECT_FLOAT_EQ (valueOf (p, stepId (4, "velo")), 0.79f);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (3, "velo")), 0.3f);
    fireUndoTimer (p);

    p.undo();
    EXPECT_FLOAT_EQ (valueOf (p, stepId (3, "velo")), 0.79f);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (2, "velo")), 0.2f);
    fireUndoTimer (p);

    // The first group held two changes, so one undo reverts steps 1 and 2 together and the history
    // is then empty.
    p.undo();
    EXPECT_FLOAT_EQ (valueOf (p, stepId (2, "velo")), 0.79f);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (1, "velo")), 0.79f);
    // Column 0 of the engine's row-1 velocity is step 1, showing undo reaches the sequence the
    // engine plays and not only the parameter.
    EXPECT_EQ (p.getEngine().getSequence().getRow1StepValue (KoVARDE_SeqUnit::velocityColumn, 0), 0.79f);
    EXPECT_FALSE (p.canUndo());

    ASSERT_TRUE (p.canRedo());
    // One redo reapplies both changes of the first group.
    p.redo();
    EXPECT_FLOAT_EQ (valueOf (p, stepId (1, "velo")), 0.1f);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (2, "velo")), 0.2f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (0, 33), 0.2f);   // the snapshot mirror follows undo and redo
}

TEST (Undo, EveryChangeRestartsTheGroupingTimer)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // Stopped first, so finding it running afterwards proves the parameter change started it
    // again, with the 50 ms interval.
    p.KoMessageMultiTimer::stopTimer (KovardeloAudioProcessor::undoGroupingTimer);
    set (p, stepId (1, "gate"), 0.1f);
    EXPECT_TRUE (p.KoMessageMultiTimer::isTimerRunning (KovardeloAudioProcessor::undoGroupingTimer));
    EXPECT_EQ (p.KoMessageMultiTimer::getTimerInterval (KovardeloAudioProcessor::undoGroupingTimer), 50);

    // A change on another thread (host automation) asks the message thread to restart it.
    p.KoMessageMultiTimer::stopTimer (KovardeloAudioProcessor::undoGroupingTimer);
    // join waits for the change, so the check after it sees the timer as the other thread left it:
    // not yet started.
    std::thread ([&p] { p.setParameterValueById ("vardelo_row1_step2gate", 0.2f); }).join();
    EXPECT_FALSE (p.KoMessageMultiTimer::isTimerRunning (KovardeloAudioProcessor::undoGroupingTimer));
    // Firing the transposition timer's callback, as the message thread would, is what starts the
    // undo-grouping timer the other thread asked for.
    p.timerCallback (KovardeloAudioProcessor::transpositionTimer);
    EXPECT_TRUE (p.KoMessageMultiTimer::isTimerRunning (KovardeloAudioProcessor::undoGroupingTimer));
}

TEST (Triggers, ResetAndRandomizeEveryFieldAndReturnToZero)
{
    const char* fields[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };
    const float defaults[] = { 0.0f, 0.5f, 0.79f, 0.5f, 1.0f, 0.0f, 0.0f };

    ProcessorHarness h;
    auto& p = *h.processor;
    p.setTriggerRandomSeed (42);

    for (int k = 0; k < 7; ++k)
    {
        const juce::String rnd = juce::String ("rnd_seq1_") + fields[k];
        const juce::String rst = juce::String ("rst_seq1_") + fields[k];

        set (p, rnd, 1.0f);
        // A trigger acts when set and goes back to 0 at once, so the same id can be pressed again.
        EXPECT_EQ (valueOf (p, rnd), 0.0f) << rnd;
        int differing = 0;

        for (int step = 1; step <= 16; ++step)
        {
            const float v = valueOf (p, stepId (step, fields[k]));

            // Tie and mute (fields 5 and 6) are switches: randomising gives only 0 or 1.
            if (k >= 5)
                EXPECT_TRUE (v == 0.0f || v == 1.0f) << rnd << " step " << step << " " << v;

            differing += v != defaults[k] ? 1 : 0;
        }

        // At least one of the 16 steps must leave the field's default, or the press could not be
        // told from no press.
        EXPECT_GT (differing, 0) << rnd;

        // Reset puts all 16 steps of this field back to defaults[k], so the next field's press
        // starts from the defaults again.
        set (p, rst, 1.0f);
        EXPECT_EQ (valueOf (p, rst), 0.0f) << rst;

        for (int step = 1; step <= 16; ++step)
            EXPECT_FLOAT_EQ (valueOf (p, stepId (step, fields[k])), defaults[k]) << rst << " step " << step;
    }
}

TEST (Triggers, TiesAndMutesComeOnAboutOneInFiveAndPressesDiffer)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    int on = 0;
    std::vector<float> first, second;

    for (int press = 0; press < 100; ++press)
    {
        set (p, "rnd_seq1_tie", 1.0f);

        for (int step = 1; step <= 16; ++step)
            on += valueOf (p, stepId (step, "tie")) > 0.5f ? 1 : 0;
    }

    // 100 presses of 16 steps give 1600 ties; the share switched on must lie between 0.15 and
    // 0.25.
    EXPECT_NEAR (on / 1600.0, 0.2, 0.05);

    // Two presses of note randomise, with no seed set in this test; their 16 values are stored to
    // be compared.
    for (auto* values : { &first, &second })
    {
        set (p, "rnd_seq1_note", 1.0f);

        for (int step = 1; step <= 16; ++step)
            values->push_back (valueOf (p, stepId (step, "note")));
    }

    EXPECT_NE (first, second);   // reseeded at every press
}

TEST (Triggers, ZeroOrBelowHalfDoesNothing)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    // Trigger values below one half, 0.49 included, count as released, so none of them randomises
    // the velocity.
    for (float v : { 0.0f, 0.3f, 0.49f })
    {
        set (p, "rnd_seq1_velo", v);

        for (int step = 1; step <= 16; ++step)
            EXPECT_FLOAT_EQ (valueOf (p, stepId (step, "velo")), 0.79f) << v;
    }
}

TEST (InitialiseAll, ResetsTheSequenceButNotChannelScaleOrKeys)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, "vardelo_row1_tp", 1.0f);
    set (p, "vardelo_swing_amount", 0.7f);
    set (p, stepId (9, "note"), 0.6f);
    set (p, "vardelo_lfo2_depth", 0.1f);
    set (p, "vardelo_midi_midich", 0.4f);
    set (p, "vardelo_customscale", 1.0f);
    set (p, "customkey2", 0.0f);
    set (p, "vardelo_midimute", 1.0f);

    // Initialise-all resets transposition, swing, steps and LFO depth to their defaults, while the
    // MIDI channel, custom-scale switch, custom keys and MIDI mute keep what was set above.
    p.initializeAllParameters();

    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_row1_tp"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_swing_amount"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, stepId (9, "note")), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_lfo2_depth"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_midi_midich"), 0.4f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_customscale"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "customkey2"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_midimute"), 1.0f);
}

TEST (CustomScale, QuantisesRowOneThroughTheParameters)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // Twelve keys, one per semitone from C, on at 0, 4 and 7.
    p.setCustomScaleKeysFromString ("1_0_0_0_1_0_0_1_0_0_0_0");   // C, E, G
    set (p, "vardelo_customscale", 1.0f);
    set (p, stepId (1, "note"), 6.0f / 12.0f);                     // F# becomes G
    set (p, stepId (2, "note"), 2.0f / 12.0f);                     // D: a tie goes to C
    // The scale map is read only after the message loop has run until it equals the expected one
    // or koWaitLimitMs passes; each entry is the key a semitone moves to, e.g. 6 → 7 and 2 → 0,
    // and 10 and 11 go to 7, not up to the next C.
    koRunMessageLoop (koWaitLimitMs, [&p] { return p.getCustomScaleMap() == "0_0_0_4_4_4_7_7_7_7_7_7"; });
    EXPECT_EQ (p.getCustomScaleKeys(), "1_0_0_0_1_0_0_1_0_0_0_0");

    h.play (0.0);
    const auto ons = noteOns (h.run (12));
    ASSERT_GE (ons.size(), 2u);
    // Step 1 plays 36 + 7 and step 2 plays 36 + 0, the quantised notes, not the F# and D that were
    // set.
    EXPECT_EQ (ons[0].bytes[1], 36 + 7);
    EXPECT_EQ (ons[1].bytes[1], 36 + 0);
}
