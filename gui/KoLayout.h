#pragma once

#include <juce_graphics/juce_graphics.h>

// Rounding rules of the editor's layout arithmetic: products are taken in single precision,
// then rounded to the nearest integer with halves to even, or truncated toward zero.
namespace koLayout
{
inline int rnd (float x) noexcept      { return juce::roundToInt (x); }
inline int trunc (float x) noexcept    { return (int) x; }

// f x size as a single-precision product, rounded or truncated.
inline int rnd (float f, int size) noexcept    { return rnd (f * (float) size); }
inline int trunc (float f, int size) noexcept  { return trunc (f * (float) size); }

// A row panel's step-grid area: the local bounds less round(0.1908 x W) on the left, scaled
// about their (integer) centre by 0.98 horizontally and 0.945 vertically, as the smallest
// integer rectangle that holds the result.
inline juce::Rectangle<int> rowStepGridBounds (juce::Rectangle<int> local)
{
    const auto r = local.withTrimmedLeft (rnd (0.1908f, local.getWidth()));
    const float cx = (float) (r.getX() + r.getWidth() / 2);
    const float cy = (float) (r.getY() + r.getHeight() / 2);
    const juce::AffineTransform t (0.98f, 0.0f, 0.02f * cx, 0.0f, 0.945f, 0.055f * cy);
    return r.toFloat().transformedBy (t).getSmallestIntegerContainer();
}
} // namespace koLayout
