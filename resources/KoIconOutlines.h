#pragma once

#include <juce_graphics/juce_graphics.h>

// The three icon outlines, held as byte blocks in the framework's binary path form (the
// stream that Path::loadPathFromStream reads: 'n', then commands 'm', 'l', 'b', 'c' with
// little-endian floats, ending with 'e'), on a 512-unit grid.
enum class KoIconOutline
{
    save,     // a floppy disk; its bounds reach y 596.5 (see the .cpp)
    power,    // the power symbol
    undoRedo  // a curved arrow turning clockwise, its head at the right pointing down
};

// The outline's byte block; it lives as long as the program.
const juce::MemoryBlock& getKoIconOutlineData (KoIconOutline);

// A path loaded from the outline's byte block.
juce::Path loadKoIconOutline (KoIconOutline);
