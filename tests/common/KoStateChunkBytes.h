#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// A host state chunk built by hand, independently of the plug-in's writer: the magic
// number 0x21324356, the text's length as a 32-bit little-endian integer, the text's bytes
// (any bytes, for tests of broken text) and a terminating zero.
inline juce::MemoryBlock koWrapStateBytes (const void* text, size_t numBytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    out.flush();
    return block;
}

// The same for text as UTF-8.
inline juce::MemoryBlock koWrapStateText (const juce::String& text)
{
    return koWrapStateBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline std::vector<std::uint8_t> koWrapStateTextBytes (const juce::String& text)
{
    const auto block = koWrapStateText (text);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}
