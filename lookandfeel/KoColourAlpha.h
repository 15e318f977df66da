#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours derived from a float alpha. The styles are designed for an alpha byte of
// trunc(a * 255.996); the framework's own float operations round to nearest instead
// (0.7 gives 178 there, 179 here), so every float alpha of the styles goes through these.

// Alpha byte of a float alpha, limited to 0..255.
inline juce::uint8 koAlphaByte (float alpha) noexcept
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) (alpha * 255.996f);
}

// The colour with its alpha set to the given float alpha.
inline juce::Colour koWithAlpha (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (koAlphaByte (alpha));
}

// The colour overlaid with black (light colours) or white (dark colours) at the given
// float alpha: the framework's Colour::contrasting (amount) with the alpha rule above.
inline juce::Colour koContrasting (juce::Colour colour, float amount) noexcept
{
    const auto towards = colour.getPerceivedBrightness() >= 0.5f ? juce::Colours::black
                                                                 : juce::Colours::white;
    return colour.overlaidWith (koWithAlpha (towards, amount));
}
