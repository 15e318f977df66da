// The editor's editing tools (set-all, rotate, randomize, reset, initialise-all), reached
// through the editor's dispatch by component identifier as the panels' controls reach them.

#include "KoEditorHarness.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
using namespace KoParamIndex;

// Index helpers: a row-1 step spans row1FieldsPerStep slots, one per field. Rows 2 and 3 use two
// slots per step, the value first and then its on/off switch.
int row1Index (int step, int field)  { return firstRow1Step + row1FieldsPerStep * step + field; }
int row2Value (int step)             { return firstRow2Step + 2 * step; }
int row2Switch (int step)            { return firstRow2Step + 2 * step + 1; }
int row3Value (int step)             { return firstRow3Step + 2 * step; }

// SetUp fixes the editor's random seed, so randomize results repeat from run to run.
class EditingToolsTest : public KoEditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
        editor->setRandomSeed (1234);
    }

    // Calls the editor's handler with a throwaway button that carries only the identifier, so the
    // tool is chosen by ID alone, as for a real panel button.
    void click (const juce::String& id)
    {
        juce::TextButton button;
        button.setComponentID (id);
        editor->buttonClicked (&button);
    }

    // The 0 to 4.01 range keeps target positions up to 4.01 from being clamped. No notification is
    // sent, so the editor's handler runs exactly once, through the direct call.
    void slide (const juce::String& id, double value)
    {
        juce::Slider slider;
        slider.setComponentID (id);
        slider.setRange (0.0, 4.01);
        slider.setValue (value, juce::dontSendNotification);
        editor->sliderValueChanged (&slider);
    }

    float value (int index) const        { return processor->getParameterValue (index); }
    void set (int index, float v)        { processor->setParameterValue (index, v); }

    // Records every parameter from 0 to count in index order, for expectOthersUnchanged.
    std::vector<float> allValues() const
    {
        std::vector<float> v;
        for (int i = 0; i < count; ++i)
            v.push_back (value (i));
        return v;
    }

    // Every parameter outside `changed` still has its value from `before`.
    void expectOthersUnchanged (const std::vector<float>& before, const std::vector<int>& changed)
    {
        // The comparison is exact, so a tool that rewrites an untouched parameter with a rounded
        // copy of its value fails here.
        for (int i = 0; i < count; ++i)
            if (std::find (changed.begin(), changed.end(), i) == changed.end())
                EXPECT_EQ (value (i), before[(size_t) i]) << "parameter " << i;
    }
};

// Returns n slots starting at first, stride apart. For example, indices (firstRow2Step, 2) gives
// the 16 row-2 value slots.
std::vector<int> indices (int first, int stride, int n = 16)
{
    std::vector<int> v;
    for (int s = 0; s < n; ++s)
        v.push_back (first + stride * s);
    return v;
}
} // namespace

TEST_F (EditingToolsTest, SetAllButtonsChangeTheirColumnOnly)
{
    struct Case { const char* id; float start; float expected; };
    // Min gives 0 and max gives 1. Down subtracts 0.09984 and stops at 0 (0.05 gives 0); centre
    // gives 0.5; up adds the same step and stops at 1 (0.95 gives 1).
    const Case cases[] = {
        { "setall_row2_button0", 0.6f,  0.0f },
        { "setall_row2_button1", 0.05f, 0.0f },
        { "setall_row2_button1", 0.5f,  0.5f - 0.09984f },
        { "setall_row2_button3", 0.9f,  0.5f },
        { "setall_row2_button5", 0.95f, 1.0f },
        { "setall_row2_button6", 0.1f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.start));
        for (int s = 0; s < 16; ++s)
            set (row2Value (s), c.start);

        const auto before = allValues();
        click (c.id);

        for (int s = 0; s < 16; ++s)
            EXPECT_FLOAT_EQ (value (row2Value (s)), c.expected);
        expectOthersUnchanged (before, indices (firstRow2Step, 2));
    }

    // Rows 1 and 3 act on their own columns.
    auto before = allValues();
    click ("setall_row3_button6");
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (value (row3Value (s)), 1.0f);
    expectOthersUnchanged (before, indices (firstRow3Step, 2));

    before = allValues();
    // On row 1, set-all acts on field 0 of each step only.
    click ("setall_row1_button3");
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (value (row1Index (s, 0)), 0.5f);
    expectOthersUnchanged (before, indices (firstRow1Step, row1FieldsPerStep));
}

TEST_F (EditingToolsTest, UpStepsByJustUnderATenthAndStopsAtOne)
{
    for (int s = 0; s < 16; ++s)
        set (row3Value (s), 0.0f);

    // Ten ups from 0 give 10 × 0.09984 = 0.9984, just under 1. An eleventh would reach 1.09824,
    // which is clamped to 1.0.
    for (int n = 0; n < 10; ++n)
        click ("setall_row3_button5");

    EXPECT_NEAR (value (row3Value (7)), 0.9984f, 1.0e-6f);
    click ("setall_row3_button5");
    EXPECT_EQ (value (row3Value (7)), 1.0f);
}

TEST_F (EditingToolsTest, RotationsMoveNotesAloneAndValuesWithTheirSwitches)
{
    // Setup: notes rise by 1/15 per step, velocities by 0.01, and row-2 values by 0.05. Every
    // row-2 switch is on except step 3's.
    for (int s = 0; s < 16; ++s)
    {
        set (row1Index (s, 0), (float) s / 15.0f);
        set (row1Index (s, 2), 0.01f * (float) s);      // velocities stay with their steps
        set (row2Value (s), 0.05f * (float) s);
        set (row2Switch (s), s == 3 ? 0.0f : 1.0f);
    }

    auto before = allValues();
    // Rotating left gives step s the note of step s+1, and step 15 takes step 0's. Velocities and
    // all other fields stay where they are.
    click ("setall_row1_button2");   // left
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_FLOAT_EQ (value (row1Index (s, 0)), (float) ((s + 1) % 16) / 15.0f) << s;
        EXPECT_FLOAT_EQ (value (row1Index (s, 2)), 0.01f * (float) s);
    }
    expectOthersUnchanged (before, indices (firstRow1Step, row1FieldsPerStep));

    click ("setall_row1_button4");   // right twice from the rotated notes: 1, 0, 1/15, ...
    click ("setall_row1_button4");
    EXPECT_FLOAT_EQ (value (row1Index (0, 0)), 1.0f);
    EXPECT_FLOAT_EQ (value (row1Index (1, 0)), 0.0f);
    EXPECT_FLOAT_EQ (value (row1Index (15, 0)), 14.0f / 15.0f);

    // Row-2 rotation moves each value with its switch. Step 4 gets step 3's 0.15 and its off
    // switch, step 3 gets step 2's on switch, and step 0 wraps round to step 15's 0.75.
    click ("setall_row2_button4");   // right: step 4 takes step 3's value and its off switch
    EXPECT_FLOAT_EQ (value (row2Value (4)), 0.15f);
    EXPECT_EQ (value (row2Switch (4)), 0.0f);
    EXPECT_EQ (value (row2Switch (3)), 1.0f);
    EXPECT_FLOAT_EQ (value (row2Value (0)), 0.75f);
}

TEST_F (EditingToolsTest, SetAllValueGoesToTheProcessorsTarget)
{
    const auto before = allValues();
    slide ("setallknob", 0.3);                       // target 0: nothing
    expectOthersUnchanged (before, {});

    // Target position n.01 gives target n and writes row-1 field n + 1: 1.01 gives velocity (field
    // 2), 2.01 gives gate, and 3.01 gives field 4.
    const struct { double position; int field; } targets[] = { { 1.01, 2 }, { 2.01, 3 }, { 3.01, 4 } };

    for (const auto& t : targets)
    {
        const auto start = allValues();
        slide ("setalltarget", t.position);
        EXPECT_EQ (processor->getSetAllTarget(), t.field - 1);
        slide ("setallknob", 0.25);

        std::vector<int> changed;
        for (int s = 0; s < 16; ++s)
        {
            EXPECT_FLOAT_EQ (value (row1Index (s, t.field)), 0.25f);
            changed.push_back (row1Index (s, t.field));
        }
        expectOthersUnchanged (start, changed);
    }
}

TEST_F (EditingToolsTest, Row1StepRandomizeAndReset)
{
    const auto before = allValues();
    // step5 in the identifier counts from 1, so the tool acts on step index 4; only its seven
    // fields may change.
    std::vector<int> step5;
    for (int f = 0; f < 7; ++f)
        step5.push_back (row1Index (4, f));

    int tiesOrMutesOn = 0;
    // Fifty clicks sample tie and mute 100 times. Each draw must be 0 or 1, and a total of on
    // values between 6 and 44 rules out a switch that stays on or off.
    for (int n = 0; n < 50; ++n)
    {
        click ("seqmode2_rndrststep_step5_rnd");
        for (int f : { 5, 6 })
        {
            const float v = value (row1Index (4, f));
            EXPECT_TRUE (v == 0.0f || v == 1.0f) << v;
            tiesOrMutesOn += v == 1.0f ? 1 : 0;
        }
    }
    EXPECT_GT (tiesOrMutesOn, 5);
    EXPECT_LT (tiesOrMutesOn, 45);
    EXPECT_NE (value (row1Index (4, 2)), before[(size_t) row1Index (4, 2)]);
    expectOthersUnchanged (before, step5);

    // Reset returns every field of that step to its processor default.
    click ("seqmode2_rndrststep_step5_rst");
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ (value (row1Index (4, f)), processor->getParameterDefault (row1Index (4, f)));
}

TEST_F (EditingToolsTest, ValueRowRandomizeFollowsTheRandomRange)
{
    for (int s = 0; s < 16; ++s)
        set (row2Value (s), 0.5f);

    // With range 0, randomize leaves every parameter as it was.
    setPlainAsHost ("vardelo_row2_rndrange", 0.0f);
    pump (5);
    auto before = allValues();
    click ("row2_knob_rnd");
    expectOthersUnchanged (before, {});

    // With range 0.5, each value moves by at most 0.35 per click, and over 20 clicks at least one
    // value must move.
    setPlainAsHost ("vardelo_row2_rndrange", 0.5f);
    pump (5);
    bool moved = false;
    for (int n = 0; n < 20; ++n)
    {
        before = allValues();
        click ("row2_knob_rnd");
        for (int s = 0; s < 16; ++s)
        {
            const float d = std::abs (value (row2Value (s)) - before[(size_t) row2Value (s)]);
            EXPECT_LE (d, 0.35f + 1.0e-6f);
            moved = moved || d > 0.0f;
        }
        expectOthersUnchanged (before, indices (firstRow2Step, 2));
    }
    EXPECT_TRUE (moved);

    setPlainAsHost ("vardelo_row2_rndrange", 1.0f);
    pump (5);
    click ("row2_knob_rnd");
    float lowest = 1.0f, highest = 0.0f;
    for (int s = 0; s < 16; ++s)
    {
        lowest = juce::jmin (lowest, value (row2Value (s)));
        highest = juce::jmax (highest, value (row2Value (s)));
    }
    EXPECT_GT (highest - lowest, 0.3f);   // drawn anew, not nudged

    before = allValues();
    // The switch randomize draws only 0 or 1 and touches only row 3's switch slots.
    click ("row3_onoff_rnd");
    for (int s = 0; s < 16; ++s)
    {
        const float v = value (row3Value (s) + 1);
        EXPECT_TRUE (v == 0.0f || v == 1.0f);
    }
    expectOthersUnchanged (before, indices (firstRow3Step + 1, 2));

    // Resets give row-2 values 0 and row-3 switches 1.
    click ("row2_knob_rst");
    click ("row3_onoff_rst");
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ (value (row2Value (s)), 0.0f);
        EXPECT_EQ (value (row3Value (s) + 1), 1.0f);
    }
}

TEST_F (EditingToolsTest, EachToolIsOneUndoStep)
{
    // The undo-grouping timer's step boundary is called directly, so a late timer on a busy
    // machine cannot merge the setup into a tool's step.
    const auto closeUndoStep = [this]
    {
        pump (20);
        processor->timerCallback (KovardeloAudioProcessor::undoGroupingTimer);
    };

    // These setup edits are closed into their own undo step before the snapshot, so undoing a tool
    // cannot also take them back.
    set (row2Value (0), 0.2f);
    set (row1Index (0, 0), 0.5f);   // something for the rotation to move
    closeUndoStep();
    const auto before = allValues();

    const char* tools[] = { "setall_row2_button6", "setall_row1_button2", "row2_knob_rnd", "seqmode2_rndrststep_step1_rnd" };

    // For each tool, a single undo must restore every parameter. A tool split over several undo
    // steps would leave part of its change behind.
    for (const char* id : tools)
    {
        SCOPED_TRACE (id);
        click (id);
        closeUndoStep();
        ASSERT_TRUE (processor->canUndo());
        processor->undo();
        closeUndoStep();   // the undo's own changes close their step too
        expectOthersUnchanged (before, {});
    }
}

TEST_F (EditingToolsTest, InitializeAllResetsParametersAndForgetsThePresetPath)
{
    set (row1Index (3, 2), 0.1f);
    set (swingAmount, 0.7f);
    set (midiChannel, 0.5f);
    // The channel is read back after the set, and that read value is what initialise must keep.
    const float channel = value (midiChannel);
    processor->setPresetName ("Lead");
    processor->setCurrentPresetPath ("/tmp/Lead.kopreset");

    editor->initializeAllParamValues();

    EXPECT_EQ (value (row1Index (3, 2)), processor->getParameterDefault (row1Index (3, 2)));
    EXPECT_EQ (value (swingAmount), processor->getParameterDefault (swingAmount));
    EXPECT_EQ (value (midiChannel), channel);
    // Initialise renames the preset to init* and clears its path, while parameter values go back
    // to their defaults.
    EXPECT_EQ (processor->getPresetName(), "init*");
    EXPECT_TRUE (processor->getCurrentPresetPath().isEmpty());
}
