/*
 * Chooses which of the 16 steps a row plays next. It uses a window of stepCount steps from
 * startStep that wraps past 15, walked in order, at random, or by a random walk that reflects at
 * the window's ends. Each call stores its step in lastStep, and the walk starts from that.
 */
#include "engine/KoVARDE_RowPosition.h"

#include <algorithm>

int KoVARDE_RandomWalker::nextStep (int lastStep) noexcept
{
    const int s = start;
    const int n = count;

    int r = lastStep - s;

    // Unwraps a window that crosses 15: with start 14 and last step 1, the offset is 1 - 14 + 16 =
    // 3.
    if (r < 0)
        r += 16;

    r += random.nextInt (2) == 1 ? 1 : -1;

    // Reflects at the ends: with count 4, offset 3 + 1 becomes 2, so start 14 gives step 0.
    if (r < 0)
        r = 1;
    else if (r >= n)
        r = n - 2;

    r = std::clamp (r, 0, 15);
    return (s + r) % 16;
}

void KoVARDE_RowPosition::setStepCount (int n) noexcept
{
    n = std::clamp (n, 2, 16);
    stepCount = n;
    walker.setCount (n);
}

void KoVARDE_RowPosition::setStartStep (int s) noexcept
{
    s = std::clamp (s, 0, 15);
    startStep = s;
    walker.setStart (s);
}

int KoVARDE_RowPosition::advancePosition (int c) noexcept
{
    const int n = stepCount;
    const int s = startStep;
    c = juce::jmax (0, c);

    int offset;

    switch (direction.get())
    {
        case forward:              offset = c % n; break;
        case backward:             offset = n - 1 - c % n; break;
        // setStepCount keeps n at 2 or more, so the modulus 2n - 2 is never zero. With n = 4 the
        // cycle is 0, 1, 2, 3, 2, 1.
        case pingPong:             offset = pingPongEntry (c % (2 * n - 2), n); break;
        case pingPongRepeatedEnds: offset = repeatedEndsEntry (c % (2 * n), n); break;
        case random:               offset = randomGenerator.nextInt (n); break;
        case randomWalk:           return lastStep = walker.nextStep (lastStep);
        default:                   return lastStep = 0;
    }

    return lastStep = (s + offset) % 16;
}
