/*
 * Writes and reads the host's state chunk: a little-endian magic, the text's byte length, then one
 * line of UTF-8 XML. Numbers go through std::to_chars and std::from_chars so that the process
 * locale never changes them. KoStateDocument::fromChunk unwraps the chunk with stateChunkText and
 * checks it with KoXmlText::isAcceptable. It then tries ElementScanner's single pass and falls
 * back to juce::parseXML. Every KoAttributeIndex view points into text the document itself owns
 * (its copied text or its parsed element), so that text must be in place before the root is read
 * and stay unchanged afterwards.
 */
#include "core/KoPluginState.h"
#include "core/KoXmlText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356;

// A state chunk is about 50 KB; twenty times that is refused unread.
constexpr std::size_t maxChunkTextBytes = 1 << 20;
}

juce::String koFormatStateNumber (double value)
{
    char text[64];
    // The 64-byte buffer holds any double at 20 digits. to_chars writes no terminating zero, so
    // result.ptr marks the end; 0.1, for example, becomes "0.10000000000000000555".
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (result.ptr - text));
}

double koParseStateNumber (const juce::String& text) noexcept
{
    return koParseStateNumberView (std::string_view (text.toRawUTF8()));
}

double koParseStateNumberView (std::string_view text) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();
    // Reads past the view give '\0', so the look-ahead at p + 1 never leaves the text.
    const auto at = [&] (const char* q) { return q < end ? *q : '\0'; };

    // Skips spaces and the control characters 9 to 13 (tab through carriage return).
    while (at (p) == ' ' || (at (p) >= 9 && at (p) <= 13))
        ++p;

    const bool negative = at (p) == '-';

    // from_chars takes no '+', so the sign is consumed here and a minus is applied at the end.
    if (at (p) == '-' || at (p) == '+')
        ++p;

    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    // Requiring a digit or ".digit" first keeps "inf" and "nan" away from from_chars; ".5" and
    // "-.5" pass, "." and "e5" read as 0.
    if (! (isDigit (at (p)) || (at (p) == '.' && isDigit (at (p + 1)))))
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars (p, end, value, std::chars_format::general);

    // On out_of_range the value is left unset here, so the exponent's sign decides: "1e-999" reads
    // as 0, "-1e999" as minus the largest double.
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
// Clamped before the cast because converting a double outside the float range to float is
// undefined; 1e300 becomes the largest float.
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
    // A single line without an XML declaration, the form ElementScanner reads in one pass.
    const auto text = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto utf8 = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    // With false the stream writes from the block's start, replacing what it held. The length
    // written excludes the zero byte that follows the text.
    juce::MemoryOutputStream out (destination, false);
    out.writeInt ((int) chunkMagic);
    out.writeInt ((int) numBytes);
    out.write (utf8, numBytes);
    out.writeByte (0);
}

namespace
{
// The text of a host chunk (without the zeros some writers count into its length), or
// nothing when the data is 8 bytes or fewer, the magic differs or the length is not
// positive or runs past the data.
std::optional<std::string_view> stateChunkText (const void* data, int sizeInBytes)
{
    // The header takes 8 bytes, so at least one byte of text is required.
    if (data == nullptr || sizeInBytes <= 8)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if ((juce::uint32) juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return std::nullopt;

    // A length of 2^31 or more turns negative here and is refused below.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    // A chunk cut short restores nothing: every attribute lost with its end would
    // otherwise come back as 0. The text must be one whole element (which also refuses
    // text cut off inside a start tag, which the framework's parser would accept).
    if (length <= 0 || length > sizeInBytes - 8)
        return std::nullopt;

    // Some writers count the terminating zero into the length.
    auto textLength = (std::size_t) length;

    // Example: length 5 over "<a/>" plus its zero gives a text of 4 bytes.
    while (textLength > 0 && bytes[8 + textLength - 1] == 0)
        --textLength;

    return std::string_view (bytes + 8, textLength);
}

std::string_view viewOf (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

// Reads our own chunks' element text in one pass; refuses anything else (the caller then
// hands the text to the XML parser). p runs over null-terminated text.
class ElementScanner
{
public:
    // The source's buffer ends in a zero byte, so reading *p at end gives '\0', which every check
    // below refuses.
    explicit ElementScanner (const juce::String& source)
        : p (source.toRawUTF8()), end (p + source.getNumBytesAsUTF8()) {}

    bool readDocument (KoStateElement& root)
    {
        // p == end refuses anything after the root element, even a newline.
        return readElement (root, 0) && p == end;
    }

private:
    // Depths 0 to 8 are accepted (nine levels); deeper text is left to the parser.
    static constexpr int maxDepth = 8;

    static bool isNameStart (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    static bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }

    static bool isPlainValueChar (char c) noexcept
    {
        const auto u = (unsigned char) c;
        // Printable ASCII only, without entities or quotes; any other value makes the scanner
        // refuse the text.
        return u >= 0x20 && u < 0x80 && c != '&' && c != '<' && c != '>' && c != '"';
    }

    std::string_view readName() noexcept
    {
        const char* start = p;

        if (! isNameStart (*p))
            return {};

        while (isNameChar (*p))
            ++p;

        return { start, (size_t) (p - start) };
    }

    bool readElement (KoStateElement& element, int depth)
    {
        if (depth > maxDepth || *p != '<')
            return false;

        ++p;
        const auto tag = readName();

        if (tag.empty())
            return false;

        element.tag = juce::String::fromUTF8 (tag.data(), (int) tag.size());

        // Exactly one space before each attribute, with no spaces around '='; any other spacing is
        // refused.
        while (*p == ' ')
        {
            ++p;
            const auto name = readName();

            if (name.empty() || p[0] != '=' || p[1] != '"')
                return false;

            p += 2;
            const char* start = p;

            while (isPlainValueChar (*p))
                ++p;

            if (*p != '"')
                return false;

            // Of duplicate attribute names the first stays, since emplace does not replace.
            element.attributes.add (name, { start, (size_t) (p - start) });
            ++p;
        }

        if (p[0] == '/' && p[1] == '>')
        {
            p += 2;
            return true;
        }

        if (*p != '>')
            return false;

        ++p;

        // Children must follow '>' directly; text or whitespace between elements is refused at the
        // closing-tag check.
        while (p[0] == '<' && p[1] != '/')
            if (! readElement (element.children.emplace_back(), depth + 1))
                return false;

        if (p[0] != '<' || p[1] != '/')
            return false;

        p += 2;

        // The closing tag must equal the opening one exactly, case included; the length check
        // keeps the comparison inside the text. "</ab>" closing "<a>" fails on the 'b'.
        if ((size_t) (end - p) < tag.size() || std::string_view (p, tag.size()) != tag)
            return false;

        p += tag.size();

        if (*p != '>')
            return false;

        ++p;
        return true;
    }

    const char* p;
    const char* end;
};
} // namespace

std::unique_ptr<juce::XmlElement> koReadStateChunk (const void* data, int sizeInBytes)
{
    const auto text = stateChunkText (data, sizeInBytes);
    return text ? KoXmlText::parse (text->data(), text->size(), maxChunkTextBytes) : nullptr;
}


//==============================================================================
KoAttributeIndex::KoAttributeIndex (const juce::XmlElement& element)
{
    const int count = element.getNumAttributes();
    values.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
        add (viewOf (element.getAttributeName (i)), viewOf (element.getAttributeValue (i)));
}

const std::string_view* KoAttributeIndex::find (const juce::String& name) const
{
    const auto found = values.find (viewOf (name));
    return found != values.end() ? &found->second : nullptr;
}

double KoAttributeIndex::getNumber (const juce::String& name, double fallback) const
{
    const auto* value = find (name);
    return value != nullptr ? koParseStateNumberView (*value) : fallback;
}

float KoAttributeIndex::getFloat (const juce::String& name, float fallback) const
{
    return toFloatRange (getNumber (name, fallback));
}

juce::String KoAttributeIndex::getString (const juce::String& name, const juce::String& fallback) const
{
    const auto* value = find (name);
    return value != nullptr ? juce::String::fromUTF8 (value->data(), (int) value->size()) : fallback;
}

//==============================================================================
KoStateElement::KoStateElement (const juce::XmlElement& element)
    : tag (element.getTagName()),
      attributes (element)
{
    // Text children are copied too, with an empty tag.
    for (auto* child : element.getChildIterator())
        children.emplace_back (*child);
}

const KoStateElement* KoStateElement::getChildByName (juce::StringRef name) const
{
    for (const auto& child : children)
        if (child.tag.equalsIgnoreCase (name))
            return &child;

    return nullptr;
}

const KoStateElement* KoStateElement::getChild (int index) const
{
    // Negative and past-the-end indexes give nullptr.
    return juce::isPositiveAndBelow (index, (int) children.size()) ? &children[(size_t) index] : nullptr;
}

//==============================================================================
std::unique_ptr<KoStateDocument> KoStateDocument::fromChunk (const void* data, int sizeInBytes)
{
    const auto chunkText = stateChunkText (data, sizeInBytes);

    // Only text that the XML checks accept is read, either way.
    if (! chunkText || ! KoXmlText::isAcceptable (chunkText->data(), chunkText->size(), maxChunkTextBytes))
        return {};

    // Built with new because the constructor is private to the class.
    std::unique_ptr<KoStateDocument> document (new KoStateDocument());
    // Copied first so the scanner's views point into the document's own buffer, which lives as
    // long as root.
    document->text = juce::String::fromUTF8 (chunkText->data(), (int) chunkText->size());

    // A refused scan may leave root partly filled; the assignment below replaces it.
    if (ElementScanner (document->text).readDocument (document->root))
        return document;

    // The text passed the checks above: it goes to the parser as KoXmlText::parse hands it over.
    document->parsed = juce::parseXML (document->text);

    if (document->parsed == nullptr)
        return {};

    // The attribute views now point into the strings of parsed, which the document keeps.
    document->root = KoStateElement (*document->parsed);
    return document;
}
