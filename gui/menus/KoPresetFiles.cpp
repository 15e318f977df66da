#include "gui/menus/KoPresetFiles.h"

#include <cstring>
#include <string>

namespace
{
// Nesting depth accepted: a preset has three levels, a custom-scale file one.
constexpr int maxXmlDepth = 32;

bool isValidUtf8 (const unsigned char* p, size_t size) noexcept
{
    size_t i = 0;

    while (i < size)
    {
        const unsigned c = p[i];

        if (c == 0)
            return false;

        if (c < 0x80) { ++i; continue; }

        int extra;
        unsigned codePoint, minimum;

        if ((c & 0xe0) == 0xc0)      { extra = 1; codePoint = c & 0x1f; minimum = 0x80; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; codePoint = c & 0x0f; minimum = 0x800; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; codePoint = c & 0x07; minimum = 0x10000; }
        else                         return false;

        if (size - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const unsigned next = p[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3f);
        }

        if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }
    return true;
}

// True when the markup nests elements no deeper than the limit and declares no document
// type. A comment, CDATA section or processing instruction left open, or a tag left open
// at the end, fails too: the framework's parser would run past the text looking for its end.
bool hasPlainShallowMarkup (const char* text, size_t size, int depthLimit) noexcept
{
    auto startsAt = [text] (size_t i, const char* s) { return std::strncmp (text + i, s, std::strlen (s)) == 0; };

    int depth = 0;
    size_t i = 0;

    while (i < size)
    {
        if (text[i] != '<') { ++i; continue; }

        if (startsAt (i, "<!--") || startsAt (i, "<![CDATA[") || startsAt (i, "<?"))
        {
            const char* end = startsAt (i, "<!--") ? "-->" : (startsAt (i, "<?") ? "?>" : "]]>");
            const char* found = std::strstr (text + i + 2, end);

            if (found == nullptr)
                return false;

            i = (size_t) (found - text) + std::strlen (end);
            continue;
        }

        if (startsAt (i, "<!"))
            return false;   // document type or another declaration

        const bool closing = text[i + 1] == '/';
        char quote = 0;
        size_t j = i + 1;

        for (; j < size; ++j)
        {
            if (quote != 0)                              { if (text[j] == quote) quote = 0; }
            else if (text[j] == '"' || text[j] == '\'')  quote = text[j];
            else if (text[j] == '>')                     break;
        }

        if (j >= size)
            return false;

        if (closing)
            --depth;
        else if (text[j - 1] != '/' && ++depth > depthLimit)
            return false;

        i = j + 1;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> KoPresetFiles::readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    // Read at most one byte beyond the limit: a file that grew since its size was taken is
    // still caught.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (::ssize_t) (maxBytes + 1));

    if ((juce::int64) data.getSize() > maxBytes)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    size_t size = data.getSize();

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;   // byte-order mark
        size -= 3;
    }

    if (! isValidUtf8 (bytes, size))
        return nullptr;

    const std::string text (reinterpret_cast<const char*> (bytes), size);

    if (! hasPlainShallowMarkup (text.c_str(), size, maxXmlDepth))
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (text.c_str(), (int) size));
}

bool KoPresetFiles::isPresetElement (const juce::XmlElement* element) noexcept
{
    return element != nullptr && element->getTagName().equalsIgnoreCase ("KOVARDELO");
}

std::unique_ptr<juce::XmlElement> KoPresetFiles::readPreset (const juce::File& file)
{
    auto element = readXmlFile (file, maxPresetBytes);
    return isPresetElement (element.get()) ? std::move (element) : nullptr;
}

juce::File KoPresetFiles::withExtension (const juce::File& file, const juce::String& extension)
{
    if (file.getFileExtension().equalsIgnoreCase (extension))
        return file;

    return juce::File (file.getFullPathName() + extension);
}

juce::File KoPresetFiles::fileFromSetting (const juce::String& text)
{
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}
