#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Sums built one sample at a time, value := value + step, each sum rounded to the type (a
// float or a double), found for many samples at once, exactly.
//
// For a positive value v between two powers of two 2^e and 2^(e+1) (its binade), every
// value of the binade is a whole number of units u = ulp(v), and v + step rounds to the
// nearest one. So while the sums stay inside the binade, each addition adds the same whole
// number c of units, c = step / u rounded to the nearest (halves to even), and the value's
// bit pattern, which inside a binade counts units, grows by c at each sample. The only
// exception is a step whose remainder is exactly half a unit: then the first sum rounds to
// even whatever the value's last bit was, and from an even value every later sum adds c. At
// the binade's top the unit doubles, so that addition is made as it is, one sample.
template <typename F>
struct KoRepeatedSum
{
    static_assert (std::numeric_limits<F>::is_iec559, "IEEE floating point only");

    using Bits = std::conditional_t<sizeof (F) == 4, std::uint32_t, std::uint64_t>;
    static constexpr int mantissaBits = std::numeric_limits<F>::digits - 1;
    static constexpr Bits implicitBit = Bits (1) << mantissaBits;
    static constexpr Bits mantissaMask = implicitBit - 1;
    static constexpr Bits exponentMask = ~mantissaMask & ~(Bits (1) << (sizeof (F) * 8 - 1));

    static constexpr std::int64_t forever = std::numeric_limits<std::int64_t>::max();

    static Bits bitsOf (F x) noexcept   { Bits b; std::memcpy (&b, &x, sizeof (b)); return b; }
    static F valueOf (Bits b) noexcept  { F x; std::memcpy (&x, &b, sizeof (x)); return x; }

    // Adds step to value up to limit times, stopping after the first sum above bound, or once
    // singleLimit additions had to be made one at a time (a step too small for the closed
    // form, a value outside it). Returns the number of additions made; value holds the sum
    // after them, and is above bound only when the last one passed it. A sum that stops
    // changing stays as it is for any number of further additions.
    static std::int64_t addUntilAbove (F& value, F step, F bound, std::int64_t limit,
                                       std::int64_t singleLimit = forever) noexcept
    {
        F v = value;
        std::int64_t done = 0, singles = 0;

        const Bits stepBits = bitsOf (step);
        const int stepExponent = (int) (stepBits >> mantissaBits);
        const Bits stepMantissa = (stepBits & mantissaMask) | implicitBit;
        // Steps the closed form takes: positive, normal and finite (others go one at a time).
        const bool regularStep = step > F (0) && (stepBits & exponentMask) != 0 && (stepBits & exponentMask) != exponentMask;

        while (done < limit)
        {
            if (singles++ == singleLimit)
            {
                value = v;
                return done;
            }

            const F next = v + step;
            ++done;

            if (next > bound)
            {
                value = next;
                return done;
            }

            if (next == v || next != next)
            {
                v = next;
                break;   // stuck (or not a number): every further sum is the same
            }

            v = next;

            if (! regularStep || ! (v >= std::numeric_limits<F>::min()))
                continue;

            const Bits vBits = bitsOf (v);
            const int shift = (int) (vBits >> mantissaBits) - stepExponent;

            // A step as large as the binade leaves it at the next sum.
            if (shift <= 0 || (vBits & exponentMask) == exponentMask)
                continue;

            Bits units = 0;
            bool halfUnit = false;

            if (shift <= mantissaBits + 1)
            {
                const Bits whole = stepMantissa >> shift;
                const Bits rest = stepMantissa & ((Bits (1) << shift) - 1);
                const Bits half = Bits (1) << (shift - 1);
                halfUnit = rest == half;
                units = whole + ((rest > half || (halfUnit && (whole & 1) != 0)) ? 1 : 0);
            }

            const Bits fraction = vBits & mantissaMask;

            if (units == 0 || (halfUnit && (fraction & 1) != 0))
                continue;   // the next sum is made as it is (it then stays, or lands on even)

            // Sums that stay inside the binade, rounding there: while the fraction is at most
            // mantissaMask, the exact sum is below the binade's top.
            const Bits room = (mantissaMask - fraction) / units;
            const Bits allowed = (Bits) std::min<std::uint64_t> ((std::uint64_t) room, (std::uint64_t) (limit - done));
            const Bits boundBits = bitsOf (bound);

            // bound > v here; a bound below the binade's top is passed at a known sum.
            if (bound > F (0) && boundBits < ((vBits & exponentMask) + implicitBit))
            {
                const Bits crossing = (boundBits - vBits) / units + 1;

                if (crossing <= allowed)
                {
                    value = valueOf (vBits + crossing * units);
                    return done + (std::int64_t) crossing;
                }
            }

            v = valueOf (vBits + allowed * units);
            done += (std::int64_t) allowed;
        }

        value = v;
        return limit;
    }

    // The value after count additions of step, with no bound.
    static F afterAdding (F value, F step, std::int64_t count) noexcept
    {
        addUntilAbove (value, step, std::numeric_limits<F>::infinity(), count);
        return value;
    }
};

// A sample of an engine's running time (its count of running samples).
using KoSampleTime = std::int64_t;

// How far ahead the next crossing of a phase is looked for, and how many additions one look
// may make one at a time before it stops and names the sample it reached instead.
constexpr KoSampleTime koScheduleHorizon = KoSampleTime (1) << 60;
constexpr std::int64_t koSingleAdditionLimit = 256;
