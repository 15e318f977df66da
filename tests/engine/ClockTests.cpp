// Row timing: speeds, cycles and swing, observed as row-1 note-on positions.
#include "EngineHarness.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
std::vector<long long> noteOnPositions (const std::vector<Event>& events)
{
    std::vector<long long> out;

    for (const auto& e : events)
        if (e.isNoteOn())
            out.push_back (e.pos);

    return out;
}

// Where the steps must start, in exact arithmetic. The tick advances a clock before
// testing it, so an event due at time t (in samples from the clock's start) falls on the
// first sample k with k + 1 > t. Cycles restart at engine beats, which come every 1.0005
// host beats; inside a cycle, step k starts k step lengths after the restart sample.
std::vector<double> idealStarts (double samplesPerBeat, int stepsPerCycle, int cycleBeats, double stepsPerBeat, double beats)
{
    std::vector<double> out;
    const double end = beats * samplesPerBeat;
    const auto firstSampleAfter = [] (double t) { return std::floor (t); };

    for (int cycle = 0;; ++cycle)
    {
        const double restart = cycle == 0 ? 0.0 : firstSampleAfter (cycle * cycleBeats * (double) 1.0005f * samplesPerBeat);

        if (restart >= end)
            break;

        for (int k = 0; k < stepsPerCycle; ++k)
        {
            const double t = k == 0 ? restart : restart + firstSampleAfter (k / stepsPerBeat * samplesPerBeat);

            if (t < end)
                out.push_back (t);
        }
    }

    return out;
}

void expectNear (const std::vector<long long>& actual, const std::vector<double>& ideal, const char* what)
{
    ASSERT_EQ (actual.size(), ideal.size()) << what;

    for (size_t i = 0; i < ideal.size(); ++i)
        EXPECT_LE (std::abs ((double) actual[i] - ideal[i]), 1.0) << what << ": step " << i << " at " << actual[i]
                                                                  << ", ideal " << ideal[i];
}
} // namespace

TEST (Clocks, SixteenthsAt120BpmStepEvery5512AndAHalfSamplesAndRestartOnTheBeat)
{
    EngineHarness h;
    const auto on = noteOnPositions (h.run (4 * 22050));

    // Four steps per beat; the fifth boundary raises no step; the beat after 1.0005 beats
    // restarts the cycle.
    expectNear (on, idealStarts (22050.0, 4, 1, 4.0, 4.0), "1/16");
    EXPECT_EQ (on[0], 0);
    EXPECT_EQ (on[4], 22061);   // the sample at which the tempo clock passes 1.0005 beats
}

TEST (Clocks, EverySpeedFollowsItsTable)
{
    struct Case { int speed; int stepsPerCycle; int cycleBeats; double stepsPerBeat; };

    // Dotted rates use the factor 0.67, so their steps are slightly shorter than 3/8 beat etc.
    const Case cases[] = {
        { 0, 8, 1, 8.0 },        { 1, 4, 1, 4.0 },        { 2, 2, 1, 2.0 },        { 3, 1, 1, 1.0 },
        { 4, 12, 1, 12.0 },      { 5, 6, 1, 6.0 },        { 6, 3, 1, 3.0 },        { 7, 3, 2, 1.5 },
        { 8, 16, 3, 8 * 0.67 },  { 9, 8, 3, 4 * 0.67 },   { 10, 4, 3, 2 * 0.67 },  { 11, 2, 3, 0.67 },
    };

    for (const auto& c : cases)
    {
        for (float sr : { 44100.0f, 48000.0f, 96000.0f })
        {
            EngineHarness h (sr);
            h.set ("vardelo_row1_seqspd", (float) c.speed);
            h.setAllSteps ("gate", 0.0f);
            const double spb = sr * 60.0 / 120.0;
            const auto on = noteOnPositions (h.run ((long long) (6.5 * spb)));
            expectNear (on, idealStarts (spb, c.stepsPerCycle, c.cycleBeats, c.stepsPerBeat, 6.5),
                        ("speed " + std::to_string (c.speed) + " at " + std::to_string ((int) sr)).c_str());
        }
    }
}

TEST (Clocks, StepLengthInSamplesFollowsTempoAndRate)
{
    EngineHarness h (48000.0f, 90.0f);
    h.set ("vardelo_row1_seqspd", 9);
    h.run (1);
    // 48000 * 60 / 90 samples per beat, times 0.25 * 1.5 for a dotted sixteenth.
    EXPECT_NEAR (h.engine->getRowClock (0).getStepLengthSamples(), 32000.0f * 0.25f * 1.5f, 0.01f);

    h.set ("vardelo_row1_seqspd", 5);
    h.run (1);
    EXPECT_NEAR (h.engine->getRowClock (0).getStepLengthSamples(), 32000.0f * 0.25f * 0.666666f, 0.01f);
}

TEST (Clocks, SwingLengthensEvenStepsOrShortensThemWithPolarity)
{
    for (float polarity : { 0.0f, 1.0f })
    {
        EngineHarness h;
        h.set ("vardelo_swing_amount", 0.5f);
        h.set ("vardelo_swing_polarity", polarity);
        const auto on = noteOnPositions (h.run (22050));
        const double step = 5512.5;
        const double offset = polarity > 0 ? -0.3 : 0.3;

        ASSERT_EQ (on.size(), 4u);
        EXPECT_NEAR ((double) on[1], (1 + offset) * step, 1.0);
        EXPECT_NEAR ((double) on[2], 2 * step, 1.0);
        EXPECT_NEAR ((double) on[3], (3 + offset) * step, 1.0);
    }
}

TEST (Clocks, QuarterNotesIgnoreSwing)
{
    EngineHarness h;
    h.set ("vardelo_row1_seqspd", 3);
    h.set ("vardelo_swing_amount", 1.0f);
    expectNear (noteOnPositions (h.run (4 * 22050)), idealStarts (22050.0, 1, 1, 1.0, 4.0), "1/4 swung");
}

TEST (Clocks, TempoClockResyncsOncePerBeatInTheFirstHalfOnly)
{
    KoVARDE_SeqEngine engine (44100.0f, 120.0f);

    engine.syncTempoClockToPpq (8.75f);
    EXPECT_TRUE (engine.getTempoClock().isArmed());   // second half of a beat: no pull

    engine.syncTempoClockToPpq (8.25f);
    EXPECT_DOUBLE_EQ (engine.getTempoClock().getPhase(), 0.25);
    EXPECT_FALSE (engine.getTempoClock().isArmed());

    engine.syncTempoClockToPpq (9.2f);                // once per beat
    EXPECT_DOUBLE_EQ (engine.getTempoClock().getPhase(), 0.25);
}

TEST (Clocks, InvalidTempoAndSampleRateFallBackToDefaults)
{
    KoVARDE_SeqEngine engine (0.0f, -5.0f);
    EXPECT_EQ (engine.getSampleRate(), 44100.0f);
    EXPECT_EQ (engine.getTempo(), 120.0f);

    engine.setTempo (0.0f);
    engine.setSampleRate (-1.0f);
    EXPECT_EQ (engine.getTempo(), 120.0f);
    EXPECT_EQ (engine.getSampleRate(), 44100.0f);
    EXPECT_DOUBLE_EQ (engine.getTempoClock().getIncrement(), 2.0 / 44100.0);
}

// The swing turned while a block plays (the editor's knob on the message thread): every
// row-1 step still comes in time, none later than the longest swung step after the one
// before. The LFO sends a controller every 256 samples, so the tick has many samples where
// something happens inside each long block, between which the swing changes.
TEST (Clocks, SwingTurnedWhileABlockPlaysMovesNoStepLate)
{
    EngineHarness h;
    h.set ("vardelo_lfo1_targetmenu_main", 3.0f);
    std::atomic<bool> done { false };
    std::atomic<int> turns { 0 };

    std::thread knob ([&]
    {
        for (int i = 1; ! done.load (std::memory_order_relaxed); ++i)
        {
            h.set ("vardelo_swing_amount", (float) (i % 2));
            turns.store (i, std::memory_order_relaxed);
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // Blocks of twenty beats each, until the knob has turned often enough and at least two
    // blocks have played (on a busy machine the knob may turn 200 times during the first).
    std::vector<long long> on;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    for (int blocks = 0; (turns.load (std::memory_order_relaxed) < 200 || blocks < 2) && std::chrono::steady_clock::now() < until; ++blocks)
    {
        const auto block = noteOnPositions (h.run (20 * 22050, true, true, 20 * 22050));
        on.insert (on.end(), block.begin(), block.end());
    }

    done = true;
    knob.join();

    // Steps of 5512.5 samples, the even ones swung by at most 0.6 of one, each starting at the
    // first sample past its time.
    long long longestGap = 0;

    for (size_t i = 1; i < on.size(); ++i)
        longestGap = std::max (longestGap, on[i] - on[i - 1]);

    ASSERT_GT (on.size(), 80u);
    EXPECT_LE ((double) longestGap, 5512.5 * 1.6 + 1.0);
}
