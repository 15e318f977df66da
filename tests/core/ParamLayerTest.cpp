/*
 * Tests the processor's parameter layer through a fixture that builds a KoParamTestProcessor with
 * a KoHostSpy listening for the fixture's whole life. The processor records every reported write
 * in its changes vector, so the tests can check four things: creation order and defaults, how
 * writes by index or id are snapped, clamped and read back as whole numbers, that reports happen
 * only on a real plain-value change, and that bad indexes, ids or non-finite values are ignored.
 * Most tests clear changes first, so only the writes under test are counted.
 */
#include <gtest/gtest.h>

#include "KoParamTestProcessor.h"
#include "engine/KoWholeNumbers.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
    // The GUI initialiser is declared before the processor, so JUCE is set up before the processor
    // is built and is torn down only after it.
    struct ParamLayer : public ::testing::Test
    {
        // The spy is registered here and removed in the destructor, which runs before any member
        // is destroyed, so the processor never keeps a pointer to a destroyed host.
        ParamLayer()  { processor.addListener (&host); }
        ~ParamLayer() override { processor.removeListener (&host); }

        // Gives -1 for an id the processor does not know, which the by-index setters treat as a
        // bad index.
        int indexOf (const juce::String& id) const { return processor.getParameterIds().indexOf (id); }

        juce::ScopedJuceInitialiser_GUI gui;
        KoParamTestProcessor processor;
        KoHostSpy host;
    };
}

TEST_F (ParamLayer, CreationReportsEveryPlainDefaultInIndexOrder)
{
    const auto& registry = processor.getRegistry();
    // Nothing has cleared the list yet, so it holds exactly what construction reported: one change
    // per parameter.
    ASSERT_EQ (processor.changes.size(), 265u);
    ASSERT_EQ (processor.getParameterIds().size(), 265);

    for (int i = 0; i < 265; ++i)
    {
        EXPECT_EQ (processor.changes[(size_t) i].id, registry.getId (i)) << i;
        EXPECT_EQ (processor.changes[(size_t) i].plainValue, registry.getDefaultValue (i)) << i;
        EXPECT_EQ (processor.getParameterIds()[i], registry.getId (i));
        EXPECT_EQ (processor.getParameters()[i]->getParameterIndex(), i);
    }

    // Creation writes leave the undo history empty, so a first undo cannot revert a parameter to
    // nothing.
    EXPECT_EQ (processor.getLearnableIds(), processor.getParameterIds());
    EXPECT_TRUE (processor.getValueTreeState().state.hasType ("KO-VARDE"));
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (ParamLayer, NewInstanceHoldsDefaults)
{
    for (int i = 0; i < 265; ++i)
        EXPECT_FLOAT_EQ (processor.getParameterValue (i), processor.getParameterDefault (i)) << i;

    struct Case { const char* id; float normalised; };
    for (auto c : { Case { "vardelo_row1_step1oct", 0.5f }, Case { "vardelo_midichlock", 1.0f },
                    Case { "dummy1", 1.0f }, Case { "vardelo_row1_tp", 0.5f },
                    Case { "vardelo_row1_seqspd", 1.0f / 11.0f }, Case { "vardelo_row1_seqstepsize", 1.0f },
                    Case { "rnd_seq1_note", 0.0f }, Case { "rst_seq1_mute", 0.0f } })
    {
        // Each default is checked in normalised units; the current value must match it as well
        // because nothing has been written yet.
        EXPECT_FLOAT_EQ (processor.getParameterDefault (indexOf (c.id)), c.normalised) << c.id;
        EXPECT_FLOAT_EQ (processor.getParameterValue (indexOf (c.id)), c.normalised) << c.id;
    }

    EXPECT_FALSE (processor.isMidiTransposeOn());
    // A normalised write as small as 0.01 is enough to switch MIDI transpose on.
    processor.setParameterValueById ("vardelo_midi_miditransp", 0.01f);
    EXPECT_TRUE (processor.isMidiTransposeOn());
}

TEST_F (ParamLayer, WritesAreSnappedLimitedAndReportedInPlainUnits)
{
    struct Case { const char* id; float normalised; float plain; };

    // With the snapshot's 0 to 7 range, 0.49 maps to 3.43 and snaps to 3, while 0.5 maps to 3.5
    // and snaps to 4; velocity writes of 1.5 and -0.5 are clamped to 1 and 0.
    for (auto c : { Case { "vardelo_snapshot", 0.5f, 4.0f },  Case { "vardelo_snapshot", 0.49f, 3.0f },
                    Case { "vardelo_snapshot", 1.0f, 7.0f },  Case { "rnd_seq1_gate", 0.49f, 0.0f },
                    Case { "vardelo_midichlock", 0.5f, 1.0f }, Case { "vardelo_midichlock", 0.2f, 0.0f },
                    Case { "vardelo_row1_tp", 0.3f, 7.2f },     // interval 0: not rounded
                    Case { "vardelo_row3_targetmenu_seq", 0.5f, 2.0f },
                    Case { "vardelo_row1_step1velo", 1.5f, 1.0f }, Case { "vardelo_row1_step1velo", -0.5f, 0.0f } })
    {
        processor.changes.clear();
        // Writing 0.25 first makes the write under test a real change; without it, a value already
        // in place would report nothing and changes.back() would not exist.
        processor.setParameterValue (indexOf (c.id), 0.25f); // move away first
        processor.setParameterValueById (c.id, c.normalised);

        EXPECT_NEAR (processor.plainValue (c.id), c.plain, 1.0e-5f) << c.id << " " << c.normalised;
        ASSERT_FALSE (processor.changes.empty());
        EXPECT_NEAR (processor.changes.back().plainValue, c.plain, 1.0e-5f) << c.id << " " << c.normalised;
    }

    // Writes made through the processor's own setters never reach the host spy.
    EXPECT_TRUE (host.toldNothing());
}

TEST_F (ParamLayer, AWholeNumberWrittenNormalisedReadsAsItselfAndAFractionBelowItDoesNot)
{
    // The listeners get a written value normalised and back, which can land a whole number
    // a step below itself (13 of 0 to 22 arrives as 12.999999); a host may also round the
    // normalised value a little differently. A fraction meant as one still reads as the
    // whole part below.
    for (int i = 0; i < processor.getParameterIds().size(); ++i)
    {
        const auto id = processor.getParameterIds()[i];
        const auto& parameter = processor.param (id);
        const auto& range = parameter.getNormalisableRange();
        const int end = (int) range.end;

        // Choices; one with an interval (the snapshot) is snapped to whole numbers anyway.
        if (end <= 1 || range.interval != 0.0f)
            continue;

        // Writes by index and reads the raw atomic value the listeners see, cut to its whole part.
        const auto arrives = [&] (float normalised)
        {
            processor.setParameterValue (i, normalised);
            return koWholePart (processor.getValueTreeState().getRawParameterValue (id)->load());
        };

        for (int k = 0; k <= end; ++k)
        {
            const float exact = parameter.convertTo0to1 ((float) k);
            float below = exact, above = exact;

            // Four float steps on each side of the exact position must still read as k, covering
            // small rounding by the normalise round trip or by a host.
            for (int step = 0; step < 4; ++step)
            {
                EXPECT_EQ (arrives (below), k) << id << " " << k << ", " << step << " float steps below";
                EXPECT_EQ (arrives (above), k) << id << " " << k << ", " << step << " float steps above";
                below = std::nextafter (below, 0.0f);
                above = std::nextafter (above, 1.0f);
            }

            // k minus 0.01 must read as k - 1, so values are truncated rather than rounded to the
            // nearest whole number.
            if (k > 0)
                EXPECT_EQ (arrives (parameter.convertTo0to1 ((float) k - 0.01f)), k - 1) << id << " " << k - 0.01f;
        }
    }
}

TEST_F (ParamLayer, ListenersRunOnlyWhenThePlainValueChanges)
{
    const int velo = indexOf ("vardelo_row1_step1velo");
    processor.changes.clear();

    processor.setParameterValue (velo, 0.5f);
    processor.setParameterValue (velo, 0.5f);
    // The write by id goes through the same unchanged-value check, so three writes of the same
    // value give one report.
    processor.setParameterValueById ("vardelo_row1_step1velo", 0.5f);
    ASSERT_EQ (processor.changes.size(), 1u);
    EXPECT_EQ (processor.changes[0].plainValue, 0.5f);

    // A trigger written with 0.3 snaps to its current 0: nothing to report. (The first
    // write after creation always reports, so the trigger is written once before.)
    processor.setParameterValueById ("rst_seq1_velo", 0.0f);
    // Clearing after the priming write leaves only the 0.3 write to be judged.
    processor.changes.clear();
    processor.setParameterValueById ("rst_seq1_velo", 0.3f);
    EXPECT_TRUE (processor.changes.empty());

    EXPECT_TRUE (host.toldNothing());
}

TEST_F (ParamLayer, BadIndexIdentifierOrValueChangesNothing)
{
    const int velo = indexOf ("vardelo_row1_step1velo");
    processor.changes.clear();

    // 265 is one past the last index; reads at any bad index give 0.
    for (int index : { -1, 265, 1 << 30 })
    {
        processor.setParameterValue (index, 0.5f);
        EXPECT_EQ (processor.getParameterValue (index), 0.0f);
        EXPECT_EQ (processor.getParameterDefault (index), 0.0f);
    }

    // Ids match exactly: empty, unknown, wrongly cased and step 17 are all rejected.
    for (auto id : { "", "nope", "VARDELO_ROW1_STEP1VELO", "vardelo_row1_step17velo" })
        processor.setParameterValueById (id, 0.5f);

    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        processor.setParameterValue (velo, bad);
        processor.setParameterValueById ("vardelo_row1_step1velo", bad);
    }

    EXPECT_TRUE (processor.changes.empty());
    // The value is still 0.79, the fresh instance's velocity.
    EXPECT_FLOAT_EQ (processor.getParameterValue (velo), 0.79f);
}

TEST_F (ParamLayer, CustomScaleKeysFromText)
{
    struct Case { const char* text; std::array<float, 12> keys; };

    for (const auto& c : { Case { "1_0_1",                   { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
                           Case { "1_0_1_0_1_1_0_1_0_1_0_1", { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 } },
                           Case { "2_-1_0.5__1",             { 1, 0, 0.5f, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
                           Case { "",                        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } } })
    {
        // Every key is set to 0.75 first, so a key the text omits must be reset to 0 rather than
        // keep its old value.
        for (int m = 1; m <= 12; ++m)
            processor.setParameterValueById ("customkey" + juce::String (m), 0.75f);

        processor.setCustomScaleKeysFromString (c.text);

        // Custom key m sits at index 236 + m. In "2_-1_0.5__1", 2 clamps to 1, -1 clamps to 0, 0.5
        // is kept, and the empty field and the missing fields read as 0.
        for (int m = 1; m <= 12; ++m)
            EXPECT_FLOAT_EQ (processor.getParameterValue (236 + m), c.keys[(size_t) m - 1]) << '"' << c.text << "\" key " << m;
    }
}
