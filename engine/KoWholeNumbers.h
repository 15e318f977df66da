#pragma once

#include <cmath>

// The two ways a parameter's plain value becomes a whole number where it names a choice
// (a direction, a speed, a scale, a menu item). The engine reads every such parameter
// through one of them, and a menu or selector bound to the parameter shows its value
// through the same one, so that the item shown is the item that plays.

// Nearest whole number, halves away from zero.
inline int koRounded (float v) noexcept     { return (int) std::round (v); }

// Whole part, cut toward zero.
inline int koWholePart (float v) noexcept   { return (int) v; }
