#pragma once

#include "engine/KoRepeatedSum.h"

#include <array>
#include <cstdint>

// The running time of an engine (its count of running samples, owned by the tick) and what
// the phases moving with it share: the crossings they looked for before. A row's clock looks
// for the same crossings in every cycle (each cycle starts from phase 0 at a beat), and rows
// at one speed look for the same ones, so most are found here instead of summed again.
struct KoVARDE_Timeline
{
    KoSampleTime now = 0;

    // Adds increment to phase until it passes bound, as KoRepeatedSum::addUntilAbove does up
    // to the schedule's horizon; returns the number of additions.
    std::int64_t additionsUntilAbove (double& phase, double increment, double bound) noexcept
    {
        using Sum = KoRepeatedSum<double>;
        const auto p = Sum::bitsOf (phase), i = Sum::bitsOf (increment), b = Sum::bitsOf (bound);
        auto& entry = crossings[(size_t) (((p * 0x9e3779b97f4a7c15u) ^ (i * 0xc2b2ae3d27d4eb4fu) ^ b) >> 59)];

        if (entry.count == 0 || entry.phase != p || entry.increment != i || entry.bound != b)
        {
            entry.phase = p;
            entry.increment = i;
            entry.bound = b;
            entry.result = phase;
            entry.count = Sum::addUntilAbove (entry.result, increment, bound, koScheduleHorizon, koSingleAdditionLimit);
        }

        phase = entry.result;
        return entry.count;
    }

private:
    struct Crossing
    {
        std::uint64_t phase = 0, increment = 0, bound = 0;
        double result = 0.0;
        std::int64_t count = 0;   // 0: empty
    };

    std::array<Crossing, 32> crossings {};
};
