#pragma once

#include "engine/KoRelaxed.h"

#include <juce_core/juce_core.h>

// The random walk of the random-walk direction: one step at a time inside the row's window,
// reflecting at both ends.
class KoVARDE_RandomWalker
{
public:
    KoVARDE_RandomWalker() = default;

    void setStart (int s) noexcept  { start = s; }
    void setCount (int c) noexcept  { count = c; }

    int nextStep (int lastStep) noexcept;

    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    KoRelaxed<int> start { 0 };
    KoRelaxed<int> count { 16 };
    juce::Random random;
};

// Turns a row's step counter into the index (0 to 15) of the step to play: a window of
// step count steps from the start step, wrapping from 15 to 0, walked in one of six
// directions.
class KoVARDE_RowPosition
{
public:
    enum Direction
    {
        forward = 0,
        backward,
        pingPong,
        pingPongRepeatedEnds,
        random,
        randomWalk
    };

    KoVARDE_RowPosition() = default;

    // Returns the step to play for a step counter of 0 or more, and remembers it.
    int advancePosition (int stepCounter) noexcept;

    void setDirection (int d) noexcept     { direction = juce::jmin (d, (int) randomWalk); }
    void setStepCount (int n) noexcept;
    void setStartStep (int s) noexcept;

    int getDirection() const noexcept      { return direction; }
    int getStepCount() const noexcept      { return stepCount; }
    int getStartStep() const noexcept      { return startStep; }

    // Written by a row restart; the tick owns it otherwise.
    int lastStep = 0;

    void setSeed (juce::int64 seed) noexcept
    {
        randomGenerator.setSeed (seed);
        walker.setSeed (seed + 1);
    }

    // Entry i of the ping-pong cycle (0, 1, ..., n-1, n-2, ..., 1) and of the cycle with
    // repeated ends (0, 1, ..., n-1, n-1, ..., 1, 0), for n steps.
    static int pingPongEntry (int i, int n) noexcept          { return i < n ? i : 2 * n - i - 2; }
    static int repeatedEndsEntry (int i, int n) noexcept      { return i < n ? i : 2 * n - i - 1; }

private:
    KoRelaxed<int> direction { forward };
    KoRelaxed<int> stepCount { 16 };
    KoRelaxed<int> startStep { 0 };
    juce::Random randomGenerator;
    KoVARDE_RandomWalker walker;
};
