#include "core/KoPluginState.h"
#include "core/KoXmlText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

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

double koParseStateNumber (const juce::String& text) noexcept
{
    const char* p = text.toRawUTF8();
    const char* const end = p + std::strlen (p);

    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;

    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    if (! (isDigit (*p) || (*p == '.' && isDigit (p[1]))))
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars (p, end, value, std::chars_format::general);

    if (result.ec == std::errc::result_out_of_range)
    {
        const auto* exponent = std::find_if (p, result.ptr, [] (char c) { return c == 'e' || c == 'E'; });
        const bool tooSmall = exponent != result.ptr && exponent + 1 < result.ptr && exponent[1] == '-';
        value = tooSmall ? 0.0 : std::numeric_limits<double>::max();
    }
    else if (result.ec != std::errc())
    {
        return 0.0;
    }

    return negative ? -value : value;
}

namespace
{
float toFloatRange (double value) noexcept
{
    constexpr double largest = std::numeric_limits<float>::max();
    return (float) std::clamp (value, -largest, largest);
}
} // namespace

float koParseStateFloat (const juce::String& text) noexcept
{
    return toFloatRange (koParseStateNumber (text));
}

double koStateNumberAttribute (const juce::XmlElement& element, const juce::String& name, double fallback)
{
    return element.hasAttribute (name) ? koParseStateNumber (element.getStringAttribute (name)) : fallback;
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

float koStateFloatAttribute (const juce::XmlElement& element, const juce::String& name, float fallback)
{
    return toFloatRange (koStateNumberAttribute (element, name, fallback));
}

//==============================================================================
KoAttributeIndex::KoAttributeIndex (const juce::XmlElement& element)
{
    const int count = element.getNumAttributes();
    values.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
        values.emplace (element.getAttributeName (i), &element.getAttributeValue (i));
}

const juce::String* KoAttributeIndex::find (const juce::String& name) const
{
    const auto found = values.find (name);
    return found != values.end() ? found->second : nullptr;
}

double KoAttributeIndex::getNumber (const juce::String& name, double fallback) const
{
    const auto* value = find (name);
    return value != nullptr ? koParseStateNumber (*value) : fallback;
}

float KoAttributeIndex::getFloat (const juce::String& name, float fallback) const
{
    return toFloatRange (getNumber (name, fallback));
}

juce::String KoAttributeIndex::getString (const juce::String& name, const juce::String& fallback) const
{
    const auto* value = find (name);
    return value != nullptr ? *value : fallback;
}
