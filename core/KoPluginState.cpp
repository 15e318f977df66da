#include "core/KoPluginState.h"
#include "core/KoXmlText.h"

#include <charconv>

namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356;

// A state chunk is about 50 KB; twenty times that is refused unread.
constexpr std::size_t maxChunkTextBytes = 1 << 20;
}

juce::String koFormatStateNumber (double value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (result.ptr - text));
}

void koWriteStateChunk (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    const auto text = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto utf8 = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    juce::MemoryOutputStream out (destination, false);
    out.writeInt ((int) chunkMagic);
    out.writeInt ((int) numBytes);
    out.write (utf8, numBytes);
    out.writeByte (0);
}

std::unique_ptr<juce::XmlElement> koReadStateChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if ((juce::uint32) juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    // A chunk cut short restores nothing: every attribute lost with its end would
    // otherwise come back as 0. The text must be one whole element (which also refuses
    // text cut off inside a start tag, which the framework's parser would accept).
    if (length <= 0 || length > sizeInBytes - 8)
        return {};

    // Some writers count the terminating zero into the length.
    auto textLength = (std::size_t) length;

    while (textLength > 0 && bytes[8 + textLength - 1] == 0)
        --textLength;

    return KoXmlText::parse (bytes + 8, textLength, maxChunkTextBytes);
}
