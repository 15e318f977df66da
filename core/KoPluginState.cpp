#include "core/KoPluginState.h"

#include <charconv>

namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356;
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
    // otherwise come back as 0. The framework's parser accepts an element whose start
    // tag is cut off after an attribute, so the text must also end its element.
    if (length <= 0 || length > sizeInBytes - 8)
        return {};

    const auto text = juce::String::fromUTF8 (bytes + 8, length).trimEnd();

    if (! text.endsWithChar ('>'))
        return {};

    return juce::parseXML (text);
}
