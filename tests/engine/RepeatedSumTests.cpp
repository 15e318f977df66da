// Sums made many samples at once in closed form against the same sums made one addition at
// a time: the same count and the same value, bit for bit, in floats and doubles.
#include "engine/KoRepeatedSum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
template <typename F>
std::int64_t oneAtATime (F& value, F step, F bound, std::int64_t limit)
{
    for (std::int64_t done = 1; done <= limit; ++done)
    {
        value = value + step;

        if (value > bound)
            return done;
    }

    return limit;
}

template <typename F>
void expectSameAsOneAtATime (F start, F step, F bound, std::int64_t limit)
{
    F fast = start, slow = start;
    const auto fastCount = KoRepeatedSum<F>::addUntilAbove (fast, step, bound, limit);
    const auto slowCount = oneAtATime (slow, step, bound, limit);

    ASSERT_EQ (fastCount, slowCount) << std::hexfloat << "start " << start << " step " << step << " bound " << bound;
    ASSERT_EQ (KoRepeatedSum<F>::bitsOf (fast), KoRepeatedSum<F>::bitsOf (slow))
        << std::hexfloat << "start " << start << " step " << step << " bound " << bound << ": " << fast << " vs " << slow;
}

// Steps of every kind: ordinary ones, and ones whose remainder in some binade is exactly half
// a unit (so the first sum there rounds to even whatever the value's last bit was).
template <typename F>
void randomCases (std::uint64_t seed)
{
    std::mt19937_64 random (seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (int i = 0; i < 4000; ++i)
    {
        const F start = unit (random) < 0.3 ? F (0) : (F) std::ldexp (unit (random), -(int) (unit (random) * 20));
        F step;

        if (unit (random) < 0.4)
        {
            const int exponent = -(int) (unit (random) * 12) - 1;
            const double ulp = std::ldexp (1.0, exponent - std::numeric_limits<F>::digits + 1);
            step = (F) ((std::floor (unit (random) * 2000.0) + 0.5) * ulp);
        }
        else
        {
            step = (F) std::ldexp (0.5 + unit (random), -(int) (4 + unit (random) * 20));
        }

        const F bound = (F) (unit (random) < 0.5 ? 1.0 : unit (random) * 2.0);
        expectSameAsOneAtATime<F> (start, step, bound, (std::int64_t) (unit (random) * 300000.0));
    }
}
} // namespace

TEST (RepeatedSum, FloatsAndDoublesMatchTheSumsOneAtATime)
{
    randomCases<float> (1);
    randomCases<double> (2);
}

TEST (RepeatedSum, EdgeCases)
{
    using D = KoRepeatedSum<double>;

    // A half-unit step from an odd and from an even value of one binade.
    const double unitAtHalf = std::ldexp (1.0, -53);
    expectSameAsOneAtATime (0.5 + unitAtHalf, 7.5 * unitAtHalf, 1.0, 1000000);
    expectSameAsOneAtATime (0.5, 7.5 * unitAtHalf, 1.0, 1000000);
    expectSameAsOneAtATime (0.5 + unitAtHalf, 6.5 * unitAtHalf, 0.75, 1000000);

    // A bound exactly on a sum, below the start, and infinite (the limit decides).
    expectSameAsOneAtATime (0.25, 0.25, 0.75, 10);
    expectSameAsOneAtATime (0.5, 0.001, 0.25, 10);
    expectSameAsOneAtATime (0.0, 1.0 / 44100.0, std::numeric_limits<double>::infinity(), 123456);

    // A step too small to move the value: the value stays, whatever the count.
    double stuck = 0.75;
    EXPECT_EQ (D::addUntilAbove (stuck, 1e-20, 1.0, 1000), 1000);
    EXPECT_EQ (stuck, 0.75);

    // Subnormal steps are made one at a time, and stop at the limit of single additions.
    double tiny = 0.0;
    EXPECT_EQ (D::addUntilAbove (tiny, 4.9e-324, 1.0, 1000000, 256), 256);
    EXPECT_EQ (tiny, 256 * 4.9e-324);

    // The sum after a count, float steps of an LFO at 192 kHz.
    float phase = 0.3f, slow = 0.3f;
    for (int i = 0; i < 50000; ++i)
        slow = slow + 0.1f / 192000.0f;
    EXPECT_EQ (KoRepeatedSum<float>::afterAdding (phase, 0.1f / 192000.0f, 50000), slow);
}
