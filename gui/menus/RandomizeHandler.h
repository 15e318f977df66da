#pragma once

#include <juce_core/juce_core.h>

// The random source of the editor's editing tools.
// Placeholder: the draws the tools use are added with the editing tools.
class RandomizeHandler
{
public:
    RandomizeHandler() = default;
    virtual ~RandomizeHandler() = default;

protected:
    juce::Random random;
};
