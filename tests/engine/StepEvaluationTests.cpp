// Row-1 step evaluation: note numbers, gate lengths, probability and mute.
#include "EngineHarness.h"

#include <algorithm>
#include <tuple>

namespace
{
int firstNote (EngineHarness& h)
{
    for (const auto& e : h.run (100))
        if (e.isNoteOn())
            return e.d1;

    return -1;
}
} // namespace

TEST (StepEvaluation, NoteNumbers)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;   // "step:<field>" applies to step 1
        int expected;
    };

    const Case cases[] = {
        { "defaults", {}, 36 },
        { "note 1.0", { { "step:note", 1.0f } }, 48 },
        { "note 0.5 chromatic", { { "step:note", 0.5f } }, 42 },
        { "note 0.5 major", { { "step:note", 0.5f }, { "vardelo_row1_scale", 1 } }, 41 },
        { "note 0.5 major root 2", { { "step:note", 0.5f }, { "vardelo_row1_scale", 1 }, { "vardelo_row1_root", 2 } }, 43 },
        { "Insen plays 3 as 5", { { "step:note", 3.0f / 12.0f }, { "vardelo_row1_scale", 17 } }, 41 },
        { "scale index past the table uses the last row", { { "step:note", 1.0f / 12.0f }, { "vardelo_row1_scale", 30 } }, 36 },
        { "root 12 is limited to 11", { { "vardelo_row1_root", 12 } }, 47 },
        { "everything up, limited to 127",
          { { "step:note", 1.0f }, { "vardelo_row1_knobrange", 4 }, { "step:oct", 4 }, { "vardelo_row1_goct", 4 }, { "vardelo_row1_tp", 24 } },
          127 },
        { "everything down, limited to 0",
          { { "step:oct", 0 }, { "vardelo_row1_goct", 0 }, { "vardelo_row1_tp", 0 } }, 0 },
        { "octave and transpose", { { "step:oct", 3 }, { "vardelo_row1_tp", 14 } }, 50 },
        { "knob range 2.9 is 36 semitones", { { "step:note", 0.5f }, { "vardelo_row1_knobrange", 2.9f } }, 54 },
    };

    for (const auto& c : cases)
    {
        EngineHarness h;

        for (const auto& [id, v] : c.settings)
        {
            const juce::String s (id);

            if (s.startsWith ("step:"))
                h.set ("vardelo_row1_step1" + s.fromFirstOccurrenceOf (":", false, false), v);
            else
                h.set (s, v);
        }

        EXPECT_EQ (firstNote (h), c.expected) << c.what;
    }
}

TEST (StepEvaluation, NegativeNotesUseAValidPitchClass)
{
    // Base note 0 with two octaves down: the note before the scale is below 0; the scale
    // must still be indexed with a pitch class 0 to 11, and the note played as 0.
    EngineHarness h;
    h.engine->setBaseNote (0.0f);
    h.set ("vardelo_row1_step1oct", 0);
    h.set ("vardelo_row1_goct", 0);
    h.set ("vardelo_row1_scale", 1);
    EXPECT_EQ (firstNote (h), 0);
}

TEST (StepEvaluation, GateLengthsInSamples)
{
    struct Case { float gate; int speed; float tempo; int expected; };

    const Case cases[] = {
        { 0.5f, 1, 120.0f, 2756 },    // 5512.5 * 0.5 rounded, halves to even
        { 0.0f, 1, 120.0f, 276 },     // limited to 0.05 of the step
        { 1.0f, 1, 120.0f, 5485 },    // limited to 0.995 of the step
        { 0.0f, 4, 900.0f, 20 },      // never below 20 samples
    };

    for (const auto& c : cases)
    {
        KoVARDE_SeqUnit unit;
        unit.setRow1StepValue (KoVARDE_SeqUnit::gateColumn, 0, c.gate);
        unit.setRow1StepValue (KoVARDE_SeqUnit::probabilityColumn, 0, 1.0f);
        KoVARDE_RowClock clock (44100.0f);
        clock.setTempo (c.tempo);
        clock.setSpeedIndex (c.speed);
        EXPECT_EQ (unit.evaluateStep (0, clock.getStepLengthSamples(), 0, 0, 0, 0).gateSamples, c.expected)
            << "gate " << c.gate << " speed " << c.speed;
    }
}

TEST (StepEvaluation, NoteOffFollowsTheGate)
{
    EngineHarness h;
    const auto events = h.run (22050);
    const auto ons = filter (events, &Event::isNoteOn);
    const auto offs = filter (events, &Event::isNoteOff);

    ASSERT_EQ (ons.size(), 4u);
    ASSERT_EQ (offs.size(), 4u);

    for (size_t i = 0; i < ons.size(); ++i)
    {
        EXPECT_EQ (ons[i].d1, 36);
        EXPECT_EQ (ons[i].d2, 100);   // 0.79 * 127 rounded
        EXPECT_EQ (ons[i].channel(), 1);
        EXPECT_EQ (offs[i].d1, 36);
        EXPECT_EQ (offs[i].pos - ons[i].pos, 2756);
    }
}

TEST (StepEvaluation, ProbabilityDrawsOnlyWhenItMust)
{
    // Probability 0 plays nothing, 1 plays every step, about a quarter at 0.25.
    for (auto [p, lo, hi] : { std::tuple<float, int, int> { 0.0f, 0, 0 }, { 1.0f, 64, 64 }, { 0.25f, 6, 26 } })
    {
        EngineHarness h;
        h.setAllSteps ("prob", p);
        const auto ons = filter (h.run (16 * 22061), &Event::isNoteOn);
        EXPECT_GE ((int) ons.size(), lo) << p;
        EXPECT_LE ((int) ons.size(), hi) << p;
    }

    // A muted step draws nothing: muting step 3 chooses the same notes elsewhere as giving
    // it probability 1 (which draws nothing either).
    auto playedNotes = [] (bool muteStep3)
    {
        EngineHarness h;
        h.setAllSteps ("prob", 0.5f);
        h.set ("vardelo_row1_knobrange", 4);   // 60 semitones: every step below gets its own note

        for (int step = 1; step <= 16; ++step)
            h.set ("vardelo_row1_step" + juce::String (step) + "note", (float) step / 16.0f);

        h.set (muteStep3 ? "vardelo_row1_step3mute" : "vardelo_row1_step3prob", 1.0f);
        std::vector<int> notes;

        for (const auto& e : h.run (8 * 22061))
            if (e.isNoteOn())
                notes.push_back (e.d1);

        return notes;
    };

    const int step3Note = 36 + 11;   // 3/16 of 60 semitones, whole part
    auto muted = playedNotes (true);
    auto certain = playedNotes (false);
    EXPECT_EQ (std::count (muted.begin(), muted.end(), step3Note), 0);
    EXPECT_EQ (std::count (certain.begin(), certain.end(), step3Note), 2);   // twice through 16 steps
    certain.erase (std::remove (certain.begin(), certain.end(), step3Note), certain.end());
    EXPECT_FALSE (muted.empty());
    EXPECT_EQ (muted, certain);
}

TEST (StepEvaluation, MutedOrFailedStepReleasesThePreviousNoteAndPlaysNothing)
{
    for (const char* field : { "mute", "prob" })
    {
        EngineHarness h;
        h.set ("vardelo_row1_step1tie", 1);   // would sound until the next step
        h.set (juce::String ("vardelo_row1_step2") + field, juce::String (field) == "mute" ? 1.0f : 0.0f);
        const auto events = h.run (11100);
        const auto ons = filter (events, &Event::isNoteOn);
        const auto offs = filter (events, &Event::isNoteOff);

        ASSERT_EQ (ons.size(), 2u) << field;   // steps 1 and 3
        ASSERT_GE (offs.size(), 1u) << field;
        EXPECT_NEAR ((double) offs[0].pos, 5512.5, 1.0) << field;   // at step 2's sample
        EXPECT_NEAR ((double) ons[1].pos, 11025.0, 1.0) << field;
    }
}
