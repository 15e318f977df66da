#pragma once

#include <juce_core/juce_core.h>

// Rounding rules of the editor's layout arithmetic: products are taken in single precision,
// then rounded to the nearest integer with halves to even, or truncated toward zero.
namespace koLayout
{
inline int rnd (float x) noexcept      { return juce::roundToInt (x); }
inline int trunc (float x) noexcept    { return (int) x; }

// f x size as a single-precision product, rounded or truncated.
inline int rnd (float f, int size) noexcept    { return rnd (f * (float) size); }
inline int trunc (float f, int size) noexcept  { return trunc (f * (float) size); }
} // namespace koLayout
