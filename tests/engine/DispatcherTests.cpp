// Parameter changes by identifier: conversions and target resolution.
#include "EngineHarness.h"

// Each set sends a plain value by identifier, and the test reads back the converted value the
// engine stores.
TEST (Dispatcher, ConvertsPlainValues)
{
    EngineHarness h;
    auto& e = *h.engine;
    auto& ns = e.getSequence().noteSettings;

    h.set ("vardelo_row1_knobrange", 2.9f);
    EXPECT_EQ (ns.knobRange.get(), 36.0f);
    h.set ("vardelo_row1_knobrange", 7.0f);
    EXPECT_EQ (ns.knobRange.get(), 12.0f);

    // The step-size index is offset by two: 14 gives 16 steps and 0 gives 2.
    h.set ("vardelo_row1_seqstepsize", 14);
    EXPECT_EQ (e.getRowPosition (0).getStepCount(), 16);
    h.set ("vardelo_row1_seqstepsize", 0);
    EXPECT_EQ (e.getRowPosition (0).getStepCount(), 2);
    h.set ("vardelo_row3_seqstartstep", 4.5f);   // halves away from zero
    EXPECT_EQ (e.getRowPosition (2).getStartStep(), 5);
    // A direction index of 6 is held at 5.
    h.set ("vardelo_row2_seqdir", 6);
    EXPECT_EQ (e.getRowPosition (1).getDirection(), 5);

    // The channel is the index plus one, so 15 gives 16. An index of 99 is held at 16.
    h.set ("vardelo_midi_midich", 15);
    EXPECT_EQ (e.getMidiChannel(), 16);
    h.set ("vardelo_midi_midich", 99);
    EXPECT_EQ (e.getMidiChannel(), 16);

    h.set ("vardelo_row1_goct", 0.9f);
    EXPECT_EQ (ns.globalOctave.get(), -24);
    h.set ("vardelo_row1_tp", 19);
    EXPECT_EQ (ns.transpose.get(), 7);
    // Unlike the start step, where 4.5 rounds up to 5, a root of 11.5 gives 11.
    h.set ("vardelo_row1_root", 11.5f);
    EXPECT_EQ (ns.root.get(), 11);

    // With these values, all three row clocks read a swing offset of -0.3. This shows that one
    // swing setting reaches every row and that a polarity of 0.5 already gives the negative
    // offset.
    h.set ("vardelo_swing_amount", 0.5f);
    h.set ("vardelo_swing_polarity", 0.5f);

    for (int row = 0; row < 3; ++row)
        EXPECT_FLOAT_EQ (e.getRowClock (row).getSwingOffset(), -0.3f);

    // The speed index is read only after run (1). Here 10.5 comes out as 11.
    h.set ("vardelo_row2_seqspd", 10.5f);
    h.run (1);
    EXPECT_EQ (e.getRowClock (1).getSpeedIndex(), 11);

    // Identifiers the engine does not know change nothing.
    h.set ("vardelo_snapshot", 3);
    h.set ("rnd_seq1_note", 1);
    h.set ("dummy1", 0);
    h.set ("", 1);
    // The channel stays 16 from the earlier set, so none of the four identifiers reached it.
    EXPECT_EQ (e.getMidiChannel(), 16);
}

// Row 2's three menus combine into one target kind. Main 0 gives none whatever the other menus
// hold, main 1 follows the sequence menu, main 2 follows the MIDI menu, and mains 3 and 4 both
// give a control change.
TEST (Dispatcher, RowTargetResolution)
{
    struct Case { int main, seq, midi; int expectedKind; };

    const Case cases[] = {
        { 0, 2, 2, rowTargetNone },
        { 1, 1, 0, rowTargetVelocity },
        { 1, 2, 0, rowTargetGate },
        { 1, 3, 0, rowTargetProbability },
        { 2, 0, 1, rowTargetModWheel },
        { 2, 0, 2, rowTargetPitchBend },
        { 2, 0, 3, rowTargetAftertouch },
        { 3, 0, 0, rowTargetControlChange },
        { 4, 0, 0, rowTargetControlChange },
    };

    for (const auto& c : cases)
    {
        EngineHarness h;
        // The main menu is set last, after the other two, and the kind must still resolve.
        h.set ("vardelo_row2_targetmenu_seq", (float) c.seq);
        h.set ("vardelo_row2_targetmenu_midi", (float) c.midi);
        h.set ("vardelo_row2_targetmenu_main", (float) c.main);
        EXPECT_EQ (h.engine->getRowState (1).targetKind.get(), c.expectedKind) << c.main << "/" << c.seq << "/" << c.midi;
        // Active is true exactly when some target was resolved.
        EXPECT_EQ (h.engine->getRowState (1).active.get(), c.expectedKind != rowTargetNone);
    }

    // A value past a menu's list plays its last item, whatever played before.
    EngineHarness h;
    h.set ("vardelo_row2_targetmenu_main", 1);
    h.set ("vardelo_row2_targetmenu_seq", 2);
    // Moving the sequence menu from 2 to 7 also clears the gate flag that item 2 had set.
    h.set ("vardelo_row2_targetmenu_seq", 7);
    EXPECT_EQ (h.engine->getRowState (1).targetKind.get(), rowTargetProbability);
    EXPECT_TRUE (h.engine->getSequence().noteSettings.probabilityFromRow.get());
    EXPECT_FALSE (h.engine->getSequence().noteSettings.gateFromRow.get());

    h.set ("vardelo_row2_targetmenu_main", 2);
    // After main switches to 2, a MIDI index of 4 lies past that list and gives aftertouch.
    h.set ("vardelo_row2_targetmenu_midi", 4);
    EXPECT_EQ (h.engine->getRowState (1).targetKind.get(), rowTargetAftertouch);

    h.set ("vardelo_row2_targetmenu_main", 0);
    // Setting main back to 0 clears the probability flag as well.
    EXPECT_FALSE (h.engine->getSequence().noteSettings.probabilityFromRow.get());
}

TEST (Dispatcher, LfoTargetResolutionAndFlags)
{
    EngineHarness h;
    auto& ns = h.engine->getSequence().noteSettings;

    // LFO 1 resolves its menus like a row: main 1 with sequence item 5 gives row 2's value.
    h.set ("vardelo_lfo1_targetmenu_main", 1);
    h.set ("vardelo_lfo1_targetmenu_seq", 5);
    EXPECT_EQ (h.engine->getLfoSettings (0).targetKind.get(), lfoTargetRow2Value);

    h.set ("vardelo_lfo1_targetmenu_seq", 7);   // the parameter reaches 7, the menu's last item is 6
    EXPECT_EQ (h.engine->getLfoSettings (0).targetKind.get(), lfoTargetRow3Value);

    // Sequence item 1 sets the pitch flag in the note settings.
    h.set ("vardelo_lfo1_targetmenu_seq", 1);
    EXPECT_TRUE (ns.lfo1Pitch.get());
    h.set ("vardelo_lfo2_targetmenu_main", 1);
    h.set ("vardelo_lfo2_targetmenu_seq", 3);
    EXPECT_TRUE (ns.lfo2Gate.get());
    // Moving LFO 2 from sequence item 3 to pitch bend clears its gate flag and marks pitch bend as
    // in use.
    h.set ("vardelo_lfo2_targetmenu_main", 2);
    h.set ("vardelo_lfo2_targetmenu_midi", 2);
    EXPECT_EQ (h.engine->getLfoSettings (1).targetKind.get(), lfoTargetPitchBend);
    EXPECT_TRUE (h.engine->isPitchBendInUse());
    EXPECT_FALSE (ns.lfo2Gate.get());
    // Switching on to a control change releases pitch bend, and the LFO stays active.
    h.set ("vardelo_lfo2_targetmenu_main", 3);
    EXPECT_EQ (h.engine->getLfoSettings (1).targetKind.get(), lfoTargetControlChange);
    EXPECT_FALSE (h.engine->isPitchBendInUse());
    EXPECT_TRUE (h.engine->getLfoSettings (1).active.get());
}
