#pragma once

#include <juce_core/juce_core.h>

// The random source of the editor's editing tools: one generator per editor, seeded at
// random when the editor is built.
class RandomizeHandler
{
public:
    RandomizeHandler() = default;
    virtual ~RandomizeHandler() = default;

    // The generator's next float, uniform in [0, 1).
    float nextRandom()                                  { return random.nextFloat(); }

    // A value moved from current by up to 0.7 x amount, up or down with equal chance, kept
    // within 0 to 1. Takes two draws: the direction, then the distance.
    float varyValue (float current, float amount)
    {
        const bool up = nextRandom() >= 0.5f;
        const float step = nextRandom() * amount * 0.7f;
        return up ? juce::jmin (current + step, 1.0f) : juce::jmax (current - step, 0.0f);
    }

    // Makes the draws repeatable (tests).
    void setRandomSeed (juce::int64 seed)               { random.setSeed (seed); }

private:
    juce::Random random;
};
