// Row positions: windows, directions, random and random-walk steps.
#include "engine/KoVARDE_RowPosition.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// Passes the counters 0, 1, 2 … in order, so entry c of the result is the step for counter c.
std::vector<int> walk (KoVARDE_RowPosition& pos, int count)
{
    std::vector<int> out;

    for (int c = 0; c < count; ++c)
        out.push_back (pos.advancePosition (c));

    return out;
}

// The fixed seed makes the random directions draw the same steps on every run.
KoVARDE_RowPosition make (int direction, int start, int count)
{
    KoVARDE_RowPosition pos;
    pos.setSeed (99);
    pos.setDirection (direction);
    pos.setStartStep (start);
    pos.setStepCount (count);
    return pos;
}
} // namespace

TEST (RowPosition, DeterministicDirections)
{
    struct Case { int direction, start, count; std::vector<int> expected; };

    // Steps are numbered 0 to 15, and a window of count steps from start wraps past 15. Ping-pong
    // over 4 steps repeats every 6 entries (0,1,2,3,2,1), while the form with repeated ends
    // repeats every 8. In the last case the window 12…1 has 6 steps, so entry 10 is back at 12.
    const Case cases[] = {
        { 0, 14, 4, { 14, 15, 0, 1, 14, 15 } },                     // forward wraps past 15
        { 1, 14, 4, { 1, 0, 15, 14, 1, 0 } },                       // backward starts at the window's end
        { 2, 0, 4, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },                 // ping-pong
        { 3, 0, 4, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },              // ping-pong with repeated ends
        { 2, 0, 2, { 0, 1, 0, 1, 0 } },
        { 3, 0, 2, { 0, 1, 1, 0, 0, 1 } },
        { 0, 0, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0 } },
        { 2, 12, 6, { 12, 13, 14, 15, 0, 1, 0, 15, 14, 13, 12, 13 } },
    };

    for (const auto& c : cases)
    {
        auto pos = make (c.direction, c.start, c.count);
        EXPECT_EQ (walk (pos, (int) c.expected.size()), c.expected)
            << "direction " << c.direction << " start " << c.start << " count " << c.count;
    }
}

TEST (RowPosition, RandomStaysInTheWindowAndCoversItEvenly)
{
    // 8000 draws over 8 steps is about 1000 per step, checked below to within 150.
    auto pos = make (4, 10, 8);
    std::map<int, int> hits;

    for (int c = 0; c < 8000; ++c)
        ++hits[pos.advancePosition (c)];

    const std::set<int> window { 10, 11, 12, 13, 14, 15, 0, 1 };
    // With every hit checked to lie in the window, equal sizes mean each window step was drawn at
    // least once.
    EXPECT_EQ (hits.size(), window.size());

    for (const auto& [step, n] : hits)
    {
        EXPECT_TRUE (window.count (step)) << step;
        EXPECT_NEAR (n, 1000, 150) << step;
    }
}

TEST (RowPosition, RandomWalkMovesOneStepAndReflects)
{
    auto pos = make (5, 14, 4);   // window 14, 15, 0, 1
    // Set directly to step 0, the third place of the window, so a single move reaches 15 or 1.
    pos.lastStep = 0;

    const int next = pos.advancePosition (0);
    EXPECT_TRUE (next == 15 || next == 1) << next;

    const std::vector<int> window { 14, 15, 0, 1 };

    for (int c = 1; c < 500; ++c)
    {
        const int prev = pos.lastStep;
        const int step = pos.advancePosition (c);
        // Gives a step's place 0 to 3 in the window, or 4 if it is outside. A difference of
        // exactly 1 means the walk reflects at the ends (1 never goes on to 14) rather than
        // wrapping.
        const auto at = [&] (int s) { return (int) (std::find (window.begin(), window.end(), s) - window.begin()); };
        ASSERT_LT (at (step), 4) << step;
        EXPECT_EQ (std::abs (at (step) - at (prev)), 1) << prev << " -> " << step;
    }

    // A last step outside the window is brought back by the same rules.
    pos.setStartStep (4);
    pos.setStepCount (2);
    // Step 12 lies outside the new window 4, 5.
    pos.lastStep = 12;
    const int back = pos.advancePosition (0);
    EXPECT_TRUE (back == 4 || back == 5) << back;

    // With two steps the walk alternates.
    for (int c = 0; c < 10; ++c)
    {
        const int prev = pos.lastStep;
        EXPECT_EQ (pos.advancePosition (c), prev == 4 ? 5 : 4);
    }
}

TEST (RowPosition, DirectionSixIsTheRandomWalk)
{
    auto pos = make (6, 0, 16);
    // Direction 6 is stored as 5.
    EXPECT_EQ (pos.getDirection(), 5);
}

TEST (RowPosition, CountChangeContinuesTheCounter)
{
    // The step comes from the counter passed in, not from a count of calls, so after the count
    // changes the same counter maps into the new cycle without a restart.
    auto pos = make (2, 0, 16);
    EXPECT_EQ (pos.advancePosition (20), 10);   // 16 steps: 30 entries, entry 20 is 10
    pos.setStepCount (4);
    EXPECT_EQ (pos.advancePosition (20), 2);    // 4 steps: 6 entries, entry 20 mod 6 = 2
}
