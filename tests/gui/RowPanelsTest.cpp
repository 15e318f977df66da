// The row panels: note read-outs against the engine's notes, step LEDs while the processor
// plays, selectors and number boxes, custom-scale map delivery, and layout.

#include "KoEditorHarness.h"

#include "engine/KoVARDE_SeqUnit.h"
#include "gui/panels/KoVARDELO_GeneralRowPanel.h"
#include "gui/panels/KoVARDELO_Row1PanelMain.h"

#include <algorithm>
#include <functional>
#include <array>
#include <set>
#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;

// The note the engine plays for step 1 with the given knob value, octave selector in the
// middle, base note 36, no transposition.
int engineNote (KoVARDE_SeqUnit& seq, float knob)
{
    // Writes the knob into step index 0's note column and evaluates that step, keeping only its
    // note. The other arguments stay fixed, so between calls only the knob differs.
    seq.setRow1StepValue (KoVARDE_SeqUnit::noteColumn, 0, knob);
    return seq.evaluateStep (0, 1000.0f, 0.0f, 0.0f, 0.0f, 0.0f).note;
}

// Sets the engine up to match what the read-out is given: base note 36 (the offset the tests add
// back to the read-out), a knob range of 12 semitones per octave passed as the read-out's octaves
// argument, octave selector value 2 on step 0, and probability 1.0 on step 0.
KoVARDE_SeqUnit& prepare (KoVARDE_SeqUnit& seq, int octaves)
{
    seq.noteSettings.baseNote = 36.0f;
    seq.noteSettings.knobRange = 12.0f * (float) octaves;
    seq.setRow1StepValue (KoVARDE_SeqUnit::octaveColumn, 0, 2.0f);
    seq.setRow1StepValue (KoVARDE_SeqUnit::probabilityColumn, 0, 1.0f);
    return seq;
}

// Knob values: the middle of every semitone, every semitone's exact lower edge, and both ends.
std::vector<double> knobValues (int octaves)
{
    // Both ends come first, then two values for each semitone. With 1 octave, n = 12 and the
    // vector holds 2 + 24 values; 0.0 appears twice because j = 0's lower edge is also the bottom
    // end.
    std::vector<double> v { 0.0, 1.0 };
    const int n = 12 * octaves;
    for (int j = 0; j < n; ++j)
    {
        // The middle of semitone j: with n = 12 and j = 6 this is 6.5 / 12 ≈ 0.542.
        v.push_back ((j + 0.5) / n);
        // The exact lower edge of semitone j, where float rounding decides which semitone is
        // chosen. The read-out and the engine must round it the same way.
        v.push_back ((double) j / n);
    }
    return v;
}

// Plays the processor as a host does: blocks of 512 samples at 120 BPM.
struct PlayingHead : juce::AudioPlayHead
{
    // playBlocks advances this after each block; at 120 BPM one beat lasts half a second.
    double ppq = 0.0;

    // Every query reports playing at 120 BPM at the current ppq. No other fields are set.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (120.0);
        return info;
    }
};

// The knob unit of step index i in a row's step grid.
using UnitAt = std::function<KoVARDELO_GuiElement_KnobUnit& (int)>;

// The lambda holds a reference to the grid, so it must not be called after the grid is destroyed.
// The two overloads let litLed scan a row-1 grid, where units sit inside columns, and a value-row
// grid the same way.
UnitAt unitsOf (KoVARDELO_GuiElement_Row1Unit& grid)
{
    return [&grid] (int i) -> KoVARDELO_GuiElement_KnobUnit& { return grid.getColumn (i).getKnobUnit(); };
}

UnitAt unitsOf (KoVARDELO_GuiElement_RowKnobs& grid)
{
    return [&grid] (int i) -> KoVARDELO_GuiElement_KnobUnit& { return grid.getKnobUnit (i); };
}

// The step whose LED is lit in a grid (-1 for none), and how many are lit.
int litLed (const UnitAt& unitAt, int& count)
{
    // Scans all 16 units. If more than one LED is lit, the highest index is returned and count
    // tells how many were lit. count is reset here, so callers may pass a reused variable.
    int lit = -1;
    count = 0;
    for (int i = 0; i < 16; ++i)
        if (unitAt (i).getLed().getToggleState())
        {
            lit = i;
            ++count;
        }
    return lit;
}
} // namespace

//==============================================================================
TEST (NoteReadout, MatchesTheEnginesNotesForEveryScaleRootAndKnobRange)
{
    // Every scale, all 12 roots and 1 to 5 octaves. Each combination gets a fresh engine, so no
    // setting carries over from the last one.
    for (int scale = 0; scale < kNumScales; ++scale)
        for (int root = 0; root < 12; ++root)
            for (int octaves = 1; octaves <= 5; ++octaves)
            {
                KoVARDE_SeqUnit seq;
                prepare (seq, octaves);
                seq.scaleRow.setIndex (scale);
                seq.noteSettings.root = root;

                for (double v : knobValues (octaves))
                {
                    // The read-out gives a note relative to the base note, so 36 is added before
                    // comparing it with the engine's note.
                    const int shown = koKnobReadoutNote (v, octaves, kScaleDegreeTable[scale], root);
                    ASSERT_EQ (shown + 36, engineNote (seq, (float) v))
                        << "scale " << scale << " root " << root << " octaves " << octaves << " knob " << v;
                }
            }
}

TEST (NoteReadout, MatchesTheEnginesNotesUnderCustomScales)
{
    // Sets with one key, three or five keys, keys that leave out the root's C, and all twelve
    // keys.
    const std::vector<std::vector<int>> keySets { { 0 }, { 0, 4, 7 }, { 0, 2, 4, 7, 9 }, { 1, 6, 11 },
                                                  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };

    for (const auto& keys : keySets)
        for (int root : { 0, 3, 11 })
            for (int octaves : { 1, 3, 5 })
            {
                KoVARDE_SeqUnit seq;
                prepare (seq, octaves);
                // Every key, the root and the enable flag are set before rebuildCustomScaleMap, so
                // the map is built from the complete setting.
                for (int k : keys)
                    seq.setKey (k, 1.0f);
                seq.setRoot ((float) root);
                seq.setEnabled (1.0f);
                seq.rebuildCustomScaleMap();

                // The read-out gets the map as the editor delivers it: as text.
                const auto tokens = juce::StringArray::fromTokens (seq.getCustomScaleMap(), "_", "\"");
                // Twelve tokens are required before the loop below reads indices 0 to 11.
                ASSERT_EQ (tokens.size(), 12);
                int map[12];
                for (int j = 0; j < 12; ++j)
                    map[j] = tokens[j].getIntValue();

                // The read-out gets the engine's stored custom root rather than the loop's root,
                // just as the editor would read it.
                for (double v : knobValues (octaves))
                    ASSERT_EQ (koKnobReadoutNote (v, octaves, map, seq.getCustomScaleRoot()) + 36,
                               engineNote (seq, (float) v))
                        << "keys " << keys.size() << " root " << root << " octaves " << octaves << " knob " << v;
            }
}

TEST (NoteReadout, CasesWorkedByHand)
{
    // Index 1 of the degree table is the major scale.
    const int* major = kScaleDegreeTable[1];
    // 0.1 × 12 = 1.2, which truncates to semitone 1; major sends 1 to degree 0, and root 0 adds
    // nothing.
    EXPECT_EQ (koKnobReadoutNote (0.1, 1, major, 0), 0);     // n = 1, C
    // 0.5 × 12 = 6; major sends 6 to 5, and root 2 gives 7.
    EXPECT_EQ (koKnobReadoutNote (0.5, 1, major, 2), 7);     // n = 6, row 5, + 2
    // 1.0 × 60 = 60 is not clamped to 59: 60 is octave 5, degree 0, and root 4 makes 64.
    EXPECT_EQ (koKnobReadoutNote (1.0, 5, major, 4), 64);    // n = 60
    // Root 11 and a degree of 2 reach into the next octave, as the engine plays it.
    EXPECT_EQ (koKnobReadoutNote (2.5 / 12.0, 1, major, 11), 13);

    // A map of all zeros sends every semitone to C, so the result is the semitone's octave times
    // 12 plus the root. For example, n = 13 gives 12 + 3 = 15.
    const int allToC[12] = {};
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ (koKnobReadoutNote ((n + 0.5) / 24.0, 2, allToC, 3), n / 12 * 12 + 3);
}

//==============================================================================
class RowPanelsTest : public KoEditorFixture
{
protected:
    // Accessors into the editor's mode panel. valueGrid takes row 2 or 3 and maps it to value-row
    // panel 0 or 1; readout takes a 1-based step.
    KoVARDELO_ModePanel_VARDELO& mode()             { return editor->getMainPanel().getModePanel(); }
    KoVARDELO_Row1PanelMain& row1()                 { return mode().getRow1Panel(); }
    KoVARDELO_GuiElement_Row1Unit& row1Grid()       { return row1().getStepGrid(); }
    KoVARDELO_GuiElement_RowKnobs& valueGrid (int row) { return mode().getValueRowPanel (row - 2).getStepGrid(); }
    juce::String readout (int step)                 { return row1Grid().getColumn (step - 1).getKnobUnit().getReadout().getText(); }

    // Runs the message loop until the condition holds (koWaitLimitMs at most); true if it holds.
    static bool waitUntil (std::function<bool()> condition)
    {
        // The loop may stop because the time limit ran out. Checking the condition again gives the
        // result either way.
        koRunMessageLoop (koWaitLimitMs, condition);
        return condition();
    }

    // The failure message reads the read-out a second time, so it can show a later value than the
    // one that failed.
    void expectReadout (int step, const juce::String& text)
    {
        EXPECT_TRUE (waitUntil ([&] { return readout (step) == text; })) << "step " << step << " shows " << readout (step)
                                                                         << ", not " << text;
    }
};

TEST_F (RowPanelsTest, ReadoutsFollowKnobScaleRootKnobRangeAndCustomScale)
{
    openEditor();
    // The default knob value with the chromatic scale and root 0 reads 0.
    expectReadout (1, "0");

    // A knob at 0.5 over one octave lands on semitone 6.
    setPlainAsHost ("vardelo_row1_step3note", 0.5f);
    expectReadout (3, "6");                    // chromatic
    setPlainAsHost ("vardelo_row1_scale", 1.0f);
    setPlainAsHost ("vardelo_row1_root", 2.0f);
    expectReadout (3, "7");                    // Major sends 6 to 5, root 2

    // A knob range of 5 octaves reaches every read-out at the next poll.
    setPlainAsHost ("vardelo_row1_knobrange", 4.0f);
    // The expected text comes from the same function the engine was checked against above, not
    // from a literal.
    expectReadout (3, juce::String (koKnobReadoutNote (0.5, 5, kScaleDegreeTable[1], 2)));
    // Step 16 was never moved: the default knob with root 2 reads 2. This shows the range change
    // refreshed every step, not only step 3.
    expectReadout (16, "2");

    setPlainAsHost ("vardelo_row1_scale", 5.0f);
    expectReadout (3, juce::String (koKnobReadoutNote (0.5, 5, kScaleDegreeTable[5], 2)));

    // Custom scale with only C on and root 3: every step shows its octave's D#.
    for (int k = 1; k <= 12; ++k)
        setPlainAsHost ("customkey" + juce::String (k), k == 1 ? 1.0f : 0.0f);
    // The root is set before custom scale is enabled, so the read-out is checked after the whole
    // setting is in place.
    setPlainAsHost ("vardelo_customscaleroot", 3.0f);
    setPlainAsHost ("vardelo_customscale", 1.0f);
    // 0.5 × 60 = 30 is in octave 2, which gives 24; every key maps to C, so the root makes 27.
    expectReadout (3, "27");                   // n = 30: octave 2, + 3
    // Knob 0 is in octave 0, so the root alone gives 3.
    expectReadout (1, "3");
}

TEST_F (RowPanelsTest, CustomMapTextReachesEveryKnobUnit)
{
    openEditor();
    auto& grid = row1Grid();

    // Twelve entries joined by underscores, the same form the engine's map text takes above.
    grid.setCustomScaleMapString ("0_0_2_2_4_5_5_7_7_9_9_11");
    pump (10);
    // All 16 columns must hold the same map.
    const int expected[12] = { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 };
    for (int s = 0; s < 16; ++s)
        for (int j = 0; j < 12; ++j)
            ASSERT_EQ (grid.getColumn (s).getKnobUnit().getCustomMapEntry (j), expected[j]);

    // A string with only three entries: the checks below expect entry 2 to be 4 and the entries
    // past the string to read 0.
    grid.setCustomScaleMapString ("4_4_4");
    pump (10);
    EXPECT_EQ (grid.getColumn (7).getKnobUnit().getCustomMapEntry (2), 4);
    EXPECT_EQ (grid.getColumn (7).getKnobUnit().getCustomMapEntry (3), 0);
    EXPECT_EQ (grid.getColumn (7).getKnobUnit().getCustomMapEntry (11), 0);
}

TEST_F (RowPanelsTest, StepLedsMoveWithTheStepValue)
{
    openEditor();
    auto& params = processor->getValueTreeState();
    // Both grids get a pointer to this atomic and to the same step Value, so a single assignment
    // below drives both grids.
    std::atomic<int> octaves { 1 };
    juce::Value none, step;

    KoVARDELO_GuiElement_Row1Unit row1Grid (params, nullptr, &octaves, juce::Value (1252.0), step, none, none, none, none);
    KoVARDELO_GuiElement_RowKnobs row2Grid (params, 2, &octaves, step, none, none, none, none);

    const UnitAt grids[] = { unitsOf (row1Grid), unitsOf (row2Grid) };
    int count = 0;
    for (const auto& unitAt : grids)
        EXPECT_EQ (litLed (unitAt, count), -1) << "no LED before the first step value";

    // Pairs of (step value, LED expected lit). The repeated 5 checks that an unchanged value keeps
    // its LED lit. −1 and 40 are clamped to 0 and 15, and exactly one LED must stay lit in every
    // case.
    const std::pair<int, int> steps[] = { { 4, 4 }, { 5, 5 }, { 5, 5 }, { -1, 0 }, { 40, 15 }, { 7, 7 } };
    for (const auto& [value, lit] : steps)
    {
        step = value;
        pump (10);
        for (const auto& unitAt : grids)
        {
            EXPECT_EQ (litLed (unitAt, count), lit) << value;
            EXPECT_EQ (count, 1) << value;
        }
    }
}

// The processor playing in-process while the editor is open.
class PlayingRowPanelsTest : public RowPanelsTest
{
protected:
    // The play head is attached before prepareToPlay, and the rate and block size match the
    // 512-sample buffer that playBlocks passes in.
    PlayingRowPanelsTest()
    {
        processor->setPlayHead (&head);
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);
    }

    // Detaches the play head in the destructor body, before the head member is destroyed, so the
    // processor never keeps a pointer to it.
    ~PlayingRowPanelsTest() override    { processor->setPlayHead (nullptr); }

    void playBlocks (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            processor->processBlock (audio, midi);
            // One block is 512 / 44100 s ≈ 0.0116 s; at 2 beats a second that advances ppq by ≈
            // 0.0232.
            head.ppq += 512.0 / 44100.0 * 2.0;
        }
    }

    // The processor counts rows from 0, while these tests count them from 1.
    int stepOf (int row)    { return (int) processor->getRowStepValue (row - 1).getValue(); }

    // The step whose LED is lit in a row (-1 for none), and how many are lit.
    int litLed (int row, int& count)
    {
        // The :: prefix picks the free function in the unnamed namespace, which this member of the
        // same name would otherwise hide.
        return ::litLed (row == 1 ? unitsOf (row1Grid()) : unitsOf (valueGrid (row)), count);
    }

    // Publishes the rows' steps now and runs the message loop until every row's LEDs show
    // its step (a row whose step never changed shows none), for at most 600 rounds of the
    // shortest polls.
    bool publishAndSettle()
    {
        // Publishing now puts the steps the engine just reached where the editor polls them.
        processor->getEngine().publishDisplayValues();

        // At most 600 rounds of pump(5); the loop returns as soon as all three rows agree.
        for (int wait = 0; wait < 600; ++wait)
        {
            pump (5);
            bool settled = true;

            for (int row = 1; row <= 3; ++row)
            {
                int count = 0;
                const int lit = litLed (row, count);
                // A row is settled when exactly one LED is lit at its clamped step, or when no LED
                // is lit while its step is still 0.
                settled = settled && ((count == 1 && lit == juce::jlimit (0, 15, stepOf (row))) || (count == 0 && stepOf (row) == 0));
            }

            if (settled)
                return true;
        }
        return false;
    }

    PlayingHead head;
    juce::AudioBuffer<float> audio { 2, 512 };
};

TEST_F (PlayingRowPanelsTest, EachRowLightsTheStepItPlays)
{
    setPlainAsHost ("vardelo_row2_seqspd", 0.0f);        // rows at different speeds
    setPlainAsHost ("vardelo_row3_seqdir", 1.0f);        // and directions
    openEditor();

    // Collects the distinct steps each row lit across the rounds.
    std::array<std::set<int>, 3> seen;

    for (int round = 0; round < 50; ++round)
    {
        // 8 blocks ≈ 0.186 ppq. Over 50 rounds that is ≈ 9.3 beats, about 37 sixteenth steps.
        playBlocks (8);
        ASSERT_TRUE (publishAndSettle()) << "round " << round;

        for (int row = 1; row <= 3; ++row)
        {
            int count = 0;
            const int lit = litLed (row, count);
            ASSERT_LE (count, 1) << "row " << row << " round " << round;
            if (count == 1)
                seen[(size_t) row - 1].insert (lit);
        }
    }

    // Each row must have lit more than four distinct steps.
    for (const auto& s : seen)
        EXPECT_GT (s.size(), 4u) << "the rows moved through their steps";
}

// Records the areas repainted below the editor (in the editor's coordinates): every repaint
// of a child reaches the editor's cached image.
struct RepaintRecorder : juce::CachedComponentImage
{
    // invalidateAll records a rectangle of width −1, which inRows keeps as a marker for a repaint
    // of everything.
    std::vector<Rect> areas;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back ({ -1, -1, -1, -1 }); return true; }
    // Returning true lets JUCE go on with the repaint after it has been recorded.
    bool invalidate (const Rect& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}
};

TEST_F (PlayingRowPanelsTest, IdleRepaintsNothingAndAStepAdvanceRepaintsOnlyTwoLedsPerRow)
{
    openEditor (1252, 760);
    editor->setVisible (true);
    // The first undo and redo refresh greys both buttons: done before recording.
    editor->timerCallback (KovardeloAudioProcessorEditor::kUndoRedoTimerId);
    // Lets startup repaints and timers finish before recording begins.
    pump (400);

    auto* recorder = new RepaintRecorder();
    editor->setCachedComponentImage (recorder);     // the editor owns it; installing it repaints all
    // Installing the image repaints the whole editor, so that area is cleared before any
    // measurement.
    recorder->areas.clear();

    // The row panels' area.
    const auto rows = editor->getLocalArea (&row1(), row1().getLocalBounds())
                          .getUnion (editor->getLocalArea (&mode().getValueRowPanel (1), mode().getValueRowPanel (1).getLocalBounds()));
    // Keeps only the areas that touch the row panels, plus any invalidate-all marker, since that
    // repaints the rows as well.
    const auto inRows = [&]
    {
        std::vector<Rect> r;
        for (const auto& a : recorder->areas)
            if (a.intersects (rows) || a.getWidth() < 0)
                r.push_back (a);
        return r;
    };

    // Idle: nothing anywhere in the editor repaints (the undo and redo refresh included).
    pump (1200);
    // Idle is checked against the whole editor, not only the rows.
    juce::StringArray idleAreas;
    for (const auto& a : recorder->areas)
        idleAreas.add (a.toString());
    EXPECT_TRUE (idleAreas.isEmpty()) << "repainted while idle: " << idleAreas.joinIntoString ("; ");

    // Forty-eight LED rectangles in editor coordinates, to compare with repainted areas exactly.
    std::vector<Rect> leds;
    for (int i = 0; i < 16; ++i)
        for (juce::Component* led : { static_cast<juce::Component*> (&row1Grid().getColumn (i).getKnobUnit().getLed()),
                                      static_cast<juce::Component*> (&valueGrid (2).getKnobUnit (i).getLed()),
                                      static_cast<juce::Component*> (&valueGrid (3).getKnobUnit (i).getLed()) })
            leds.push_back (editor->getLocalArea (led, led->getLocalBounds()));

    // One block at a time: a row whose step moved repaints its old and new LED (only the new
    // one the first time), nothing else in the rows repaints.
    std::array<int, 3> last { 0, 0, 0 };
    // A row's first advance from step 0 had no lit LED before it, so it repaints only its new LED.
    std::array<bool, 3> litBefore { false, false, false };
    int advances = 0;

    // Ends once 8 blocks have moved at least one row, with at most 300 blocks.
    for (int block = 0; block < 300 && advances < 8; ++block)
    {
        recorder->areas.clear();
        playBlocks (1);
        // A row whose step did not change expects no repaint.
        ASSERT_TRUE (publishAndSettle()) << "block " << block;

        int expected = 0;
        for (int r = 0; r < 3; ++r)
        {
            const int now = stepOf (r + 1);
            if (now != last[(size_t) r])
            {
                // For example, row 1 moving from 0 to 1 for the first time expects 1 area, and
                // then moving from 1 to 2 expects 2.
                expected += litBefore[(size_t) r] ? 2 : 1;
                litBefore[(size_t) r] = true;
                last[(size_t) r] = now;
            }
        }
        // Counts blocks in which any row moved, not the number of rows that moved.
        advances += expected > 0 ? 1 : 0;

        const auto repainted = inRows();
        // The count must match exactly, so a duplicate or stray repaint fails the test.
        EXPECT_EQ ((int) repainted.size(), expected) << "block " << block;
        // Each repainted area must equal an LED's full bounds exactly.
        for (const auto& a : repainted)
            EXPECT_NE (std::find (leds.begin(), leds.end(), a), leds.end()) << a.toString() << " is not a LED";
    }

    EXPECT_GE (advances, 8);
}

TEST_F (PlayingRowPanelsTest, RetriggerButtonsRestartTheirRows)
{
    openEditor();

    // 70 blocks ≈ 1.625 ppq ≈ 6.5 sixteenth notes.
    playBlocks (70);                                        // about six steps of 1/16
    processor->getEngine().publishDisplayValues();
    ASSERT_GE (stepOf (1), 5);
    ASSERT_GE (stepOf (3), 5);

    // Only rows 1 and 3 are retriggered; row 2 is the control.
    findAs<juce::Button> ("retrig_seq1").triggerClick();
    findAs<juce::Button> ("retrig_seq3").triggerClick();
    pump (20);
    // 12 blocks ≈ 0.279 ppq, just over one sixteenth (0.25).
    playBlocks (12);                                        // one step later
    processor->getEngine().publishDisplayValues();

    EXPECT_LE (stepOf (1), 1);
    EXPECT_LE (stepOf (3), 1);
    // Row 2 was not retriggered, so it keeps counting from where it was.
    EXPECT_GE (stepOf (2), 6) << "row 2 plays on";
}

TEST_F (RowPanelsTest, StepAndRowButtonsCarryTheEditorsIdentifiers)
{
    openEditor();
    // Every retrigger button and every random or reset step button must be known to the editor by
    // the identifier it carries.
    const auto handled = editor->getButtonIdentifiers();
    juce::StringArray ids { "retrig_seq1", "retrig_seq2", "retrig_seq3" };
    for (int n = 1; n <= 16; ++n)
        ids.addArray ({ "seqmode2_rndrststep_step" + juce::String (n) + "_rnd", "seqmode2_rndrststep_step" + juce::String (n) + "_rst" });

    for (const auto& id : ids)
    {
        EXPECT_TRUE (handled.contains (id)) << id;
        // Each must be a push button: a click does not toggle its state.
        EXPECT_FALSE (findAs<juce::TextButton> (id).getClickingTogglesState()) << id << " is a push button";
    }
    EXPECT_EQ (findAs<juce::TextButton> ("seqmode2_rndrststep_step5_rnd").getButtonText(), "R");
    EXPECT_EQ (findAs<juce::TextButton> ("seqmode2_rndrststep_step5_rst").getButtonText(), "C");
}

TEST_F (RowPanelsTest, SelectorsSnapAtTheirThresholds)
{
    openEditor();
    auto& octave = row1Grid().getColumn (0).getStrip().getOctaveSelector().getSelector();
    // The thresholds are single-precision constants: 2.49f and 3.64f lie just above 2.49 and 3.64.
    const std::pair<double, double> octaveCases[] = { { 0.11, 0 }, { 0.1199, 0 }, { 0.1201, 1 }, { 0.13, 1 }, { 1.65, 1 },
                                                      { 1.6599, 1 }, { 1.6601, 2 }, { 1.70, 2 }, { 2.4899, 2 }, { 2.49, 2 },
                                                      { 2.4901, 3 }, { 3.63, 3 }, { 3.6399, 3 }, { 3.64, 3 }, { 3.6401, 4 },
                                                      { 3.70, 4 }, { 4.0, 4 } };
    // Values below the first threshold snap to 0 and values above the last snap to 4. Each
    // threshold itself still snaps to the lower value.
    for (const auto& [attempt, snapped] : octaveCases)
        EXPECT_EQ (octave.snapValue (attempt, juce::Slider::absoluteDrag), snapped) << attempt;

    auto& direction = row1().getRowControls().getDirectionPanel().getSelector();
    // The direction selector snaps down to the whole number at or below the value, up to 5; 6.0
    // also gives 5.
    const std::pair<double, double> directionCases[] = { { 0.0, 0 }, { 0.9, 0 }, { 0.999, 0 }, { 1.0, 1 }, { 1.99, 1 },
                                                         { 2.0, 2 }, { 3.5, 3 }, { 4.0, 4 }, { 4.99, 4 }, { 5.0, 5 },
                                                         { 5.5, 5 }, { 6.0, 5 } };
    for (const auto& [attempt, snapped] : directionCases)
        EXPECT_EQ (direction.snapValue (attempt, juce::Slider::absoluteDrag), snapped) << attempt;
}

TEST_F (RowPanelsTest, DirectionButtonsFollowTheParameter)
{
    openEditor();
    auto& panel = mode().getValueRowPanel (0).getRowControls().getDirectionPanel();
    // True only when button lit is on and the other five are off.
    const auto showsOnly = [&] (int lit)
    {
        for (int i = 0; i < 6; ++i)
            if (panel.getButton (i).getToggleState() != (i == lit))
                return false;
        return true;
    };

    // At the start, the first direction is lit.
    EXPECT_TRUE (waitUntil ([&] { return showsOnly (0); }));
    setPlainAsHost ("vardelo_row2_seqdir", 3.0f);
    EXPECT_TRUE (waitUntil ([&] { return showsOnly (3); }));
    setPlainAsHost ("vardelo_row2_seqdir", 6.0f);        // lights "R2"
    EXPECT_TRUE (waitUntil ([&] { return showsOnly (5); }));
}

TEST_F (RowPanelsTest, ClicksOnSelectorsAndNumberBoxesReachTheHiddenControls)
{
    openEditor (1252, 760);
    auto& dir = row1().getRowControls().getDirectionPanel();
    for (int i = 0; i < 6; ++i)
    {
        // The buttons and the selector share the direction panel's coordinates, so a button's
        // centre can be hit-tested on the panel directly.
        const auto centre = dir.getButton (i).getBounds().getCentre();
        // Clicks at the buttons' positions must go to the selector on top of them.
        EXPECT_EQ (dir.getComponentAt (centre), &dir.getSelector()) << i;
    }

    auto& box = row1Grid().getColumn (4).getStrip().getNumberBox (GuiElement_NumbBox::gate);
    // The centre and two opposite corners of the number box all land on its knob.
    for (auto p : { box.getLocalBounds().getCentre(), juce::Point<int> (0, 0), juce::Point<int> (box.getWidth() - 1, box.getHeight() - 1) })
        EXPECT_EQ (box.getComponentAt (p), &box.getKnob());

    auto& unit = row1Grid().getColumn (0).getKnobUnit();
    EXPECT_EQ (unit.getComponentAt (unit.getReadout().getBounds().getCentre()), &unit) << "the read-out lets clicks through";
}

TEST_F (RowPanelsTest, NumberBoxesShowTheirFields)
{
    openEditor();
    auto& strip = row1Grid().getColumn (1).getStrip();
    // Default fields: velocity 100, gate 50 % and probability 100 %.
    EXPECT_EQ (strip.getNumberBox (0).getDisplay().getText(), "V-100");
    EXPECT_EQ (strip.getNumberBox (1).getDisplay().getText(), "G-050%");
    EXPECT_EQ (strip.getNumberBox (2).getDisplay().getText(), "P-100%");

    setPlainAsHost ("vardelo_row1_step2velo", 0.0f);
    // A gate of 0.333 must show as 033 %.
    setPlainAsHost ("vardelo_row1_step2gate", 0.333f);
    EXPECT_TRUE (waitUntil ([&] { return strip.getNumberBox (0).getDisplay().getText() == "V-000"
                                         && strip.getNumberBox (1).getDisplay().getText() == "G-033%"; }));
}

TEST_F (RowPanelsTest, NumberBoxesBrightenWhileTheMouseIsOverThem)
{
    openEditor();
    auto& stepBox = row1Grid().getColumn (2).getStrip().getNumberBox (GuiElement_NumbBox::probability);
    auto& setAllBox = row1().getSetAllPanel().getValueBox();

    // The text brightens by 0.9 on a step's box and by 0.5 on the set-all box, the outline by
    // 0.5 on both; the background stays.
    const struct { KoVARDELO_GuiCommon& box; juce::Slider& knob; juce::Label& label; float textBrightening; } boxes[] = {
        { stepBox, stepBox.getKnob(), stepBox.getDisplay(), 0.9f },
        { setAllBox, setAllBox.getKnob(), setAllBox.getLabel(), 0.5f },
    };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.knob.getComponentID());
        const auto colour = [&] (int id) { return b.label.findColour (id); };
        // A synthetic event with the knob as both its component and its originator. The box's
        // mouse handlers are called with it directly.
        const auto event = [&] { return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                                          0.0f, 0.0f, &b.knob, &b.knob, juce::Time(), {}, juce::Time(), 0, false); };
        // The palette colours in the same order as ids: background, outline, text.
        const juce::Colour normal[] = { b.box.getPaletteColour (20), b.box.getPaletteColour (21), b.box.getPaletteColour (19) };
        const int ids[] = { juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::textColourId };

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (colour (ids[i]), normal[i]) << i;

        // Only the outline and the text change on enter; the background keeps its colour.
        b.box.mouseEnter (event());
        EXPECT_EQ (colour (juce::Label::backgroundColourId), normal[0]);
        EXPECT_EQ (colour (juce::Label::outlineColourId), normal[1].brighter (0.5f));
        EXPECT_EQ (colour (juce::Label::textColourId), normal[2].brighter (b.textBrightening));

        // Leaving restores all three colours exactly.
        b.box.mouseExit (event());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (colour (ids[i]), normal[i]) << i;
    }
}

TEST_F (RowPanelsTest, MenusShowTheirChoices)
{
    openEditor();
    // Default choices for row 1's three menus and for the second menu of row 2.
    EXPECT_EQ (row1().getRowControls().getMenu (0).getBox().getText(), "1/16");
    EXPECT_EQ (row1().getRowControls().getMenu (1).getBox().getText(), "16 Step");
    EXPECT_EQ (row1().getRowControls().getMenu (2).getBox().getText(), "1");
    EXPECT_EQ (mode().getValueRowPanel (0).getRowControls().getMenu (1).getBox().getText(), "16");
}

//==============================================================================
TEST_F (RowPanelsTest, RowControlLayout)
{
    openEditor();
    auto& params = processor->getValueTreeState();

    // Standalone panels for rows 1 and 2, which lay out their direction panel and menus
    // differently.
    KoVARDELO_RowControlPanel row1Controls (params, nullptr, 1);
    KoVARDELO_RowControlPanel row2Controls (params, nullptr, 2);

    const struct { KoVARDELO_RowControlPanel& panel; int w, h; Rect direction; Rect menus[3]; } cases[] = {
        { row1Controls, 227, 150, { 7, 1, 213, 33 }, { { 45, 47, 173, 23 }, { 45, 82, 173, 23 }, { 45, 117, 173, 23 } } },
        { row2Controls, 230, 118, { 7, 1, 216, 32 }, { { 9, 44, 104, 23 }, { 9, 79, 104, 23 }, { 119, 79, 104, 23 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        // setSize lays out the panel's children.
        c.panel.setSize (c.w, c.h);
        EXPECT_EQ (c.panel.getDirectionPanel().getBounds(), c.direction);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (c.panel.getMenu (i).getBounds(), c.menus[i]) << "menu " << i;
    }

    // This rectangle is in the menu's own coordinates.
    EXPECT_EQ (row1Controls.getMenu (0).getBox().getBounds(), Rect (86, 0, 87, 23));
    EXPECT_EQ (row2Controls.getSlaveButton().getBounds(), Rect (122, 45, 47, 22));
    EXPECT_EQ (row2Controls.getRetriggerButton().getBounds(), Rect (176, 45, 47, 22));

    auto& dir = row2Controls.getDirectionPanel();
    EXPECT_EQ (dir.getButton (0).getBounds(), Rect (1, 1, 35, 30));
    EXPECT_EQ (dir.getButton (4).getBounds(), Rect (141, 1, 35, 30));
    EXPECT_EQ (dir.getButton (5).getBounds(), Rect (176, 1, 39, 30));
    EXPECT_EQ (dir.getSelector().getBounds(), Rect (0, 0, 216, 32));
}

TEST_F (RowPanelsTest, StepGridAndRowPanelLayout)
{
    openEditor();
    auto& params = processor->getValueTreeState();
    std::atomic<int> octaves { 1 };
    juce::Value v;

    KoVARDELO_GuiElement_RowKnobs grid (params, 2, &octaves, v, v, v, v, v);
    grid.setSize (985, 140);
    for (int i : { 0, 1, 2, 15 })
        EXPECT_EQ (grid.getKnobUnit (i).getBounds(), Rect (i == 15 ? 920 : 5 + 61 * i, 2, 59, 123)) << i;
    EXPECT_EQ (grid.getToggle (0).getBounds(), Rect (12, 117, 44, 19));

    // A row-1 panel with a fixed size, so its layout does not depend on the editor's size.
    KoVARDELO_Row1PanelMain panel (params, nullptr, nullptr, &octaves, juce::Value (1252.0), v, v, v, v, v);
    panel.setSize (1000, 300);
    EXPECT_EQ (panel.getSetAllButtons().getBounds(), Rect (65, 4, 125, 22));
    EXPECT_EQ (panel.getStepGrid().getBounds(), Rect (199, 8, 793, 284));
    EXPECT_EQ (panel.getRowControls().getBounds(), Rect (3, 39, 183, 150));
    EXPECT_EQ (panel.getRndRstBar().getBounds(), Rect (12, 191, 169, 75));
    EXPECT_EQ (panel.getSetAllPanel().getBounds(), Rect (16, 269, 159, 24));
    EXPECT_EQ (panel.getRetriggerButton().getBounds(), Rect (10, 81, 41, 25));

    // Columns of 1/16 of the grid's width; the strip under the knob unit.
    auto& column = panel.getStepGrid().getColumn (1);
    EXPECT_EQ (column.getBounds(), Rect (50, 0, 50, 284));        // round(49.5625) = 50, width round(49.5625)
    EXPECT_EQ (column.getKnobUnit().getBounds(), Rect (0, 0, 50, 116));
    // The strip sits under the knob unit, which is 116 high, and is inset by 5 on each side within
    // the 50-wide column.
    EXPECT_EQ (column.getStrip().getBounds(), Rect (5, 125, 40, 153));
}

TEST_F (RowPanelsTest, OctaveSelectorScalesWithTheEditorWidth)
{
    for (int width : { 1252, 626 })
    {
        // The height keeps the 1252 : 760 ratio, so a width of 626 gives a height of 380.
        openEditor (width, width * 760 / 1252);
        auto& selector = row1Grid().getColumn (0).getStrip().getOctaveSelector().getSelector();
        // Bounds stay the same at both widths; the transform does the scaling, with mat00 = 0.5 at
        // width 626.
        EXPECT_EQ (selector.getBounds(), Rect (0, 0, 49, 14));
        EXPECT_FLOAT_EQ (selector.getTransform().mat00, (float) width / 1252.0f);
    }
}
