#pragma once

#include <cmath>

// The two ways a parameter's plain value becomes a whole number where it names a choice
// (a direction, a speed, a scale, a menu item). The engine reads every such parameter
// through one of them, and a menu or selector bound to the parameter shows its value
// through the same one, so that the item shown is the item that plays.

// Nearest whole number, halves away from zero.
inline int koRounded (float v) noexcept     { return (int) std::round (v); }

// How far below a whole number a value may arrive and still count as it. A whole number
// written as a normalised value (by the host, a learned controller, a restored state or a
// control) reaches the code as start + (end - start) * normalised, normalised and taken
// back once more by the value-tree state: a few single-precision roundings, which can land
// it a step or two of the float grid below itself (13 of 0 to 22 arrives as 12.999999).
// Over the ranges in use, 0 to 1 up to 0 to 128, that is at most about 2.5e-5 even for a
// normalised value a few float steps off the exact one (a float step below 128 is 7.6e-6).
// 1e-4 covers that with room to spare and is far below any fraction meant as one: 12.99
// still reads as 12.
inline constexpr float koWholeNumberTolerance = 1.0e-4f;

// Whole part, cut toward zero, of a value that may have arrived a little below a whole
// number (see koWholeNumberTolerance).
inline int koWholePart (float v) noexcept
{
    return (int) (v >= 0.0f ? v + koWholeNumberTolerance : v - koWholeNumberTolerance);
}
