/*
 * Screens outside bytes before they reach juce::parseXML. isValidUtf8 checks the encoding byte by
 * byte, and isPlainDocument walks the text once with a forward-only Reader, counting nesting depth
 * against a limit. isAcceptable joins these checks with a size limit, and parse calls the
 * framework parser only when all of them pass. Reader holds only a position and an end pointer:
 * each helper advances past what it accepts or returns false, and any false rejects the whole
 * text.
 */
#include "core/KoXmlText.h"

#include <cstring>

namespace KoXmlText
{
namespace
{
    // Only these four bytes count as space; a form feed or vertical tab then fails as a name,
    // quote or tag.
    bool isSpace (unsigned char c) noexcept      { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The characters the framework's parser takes for names (their ASCII part; other
    // names are refused).
    bool isNameChar (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // -1 marks a non-digit; without hex, letters are refused, so "&#1a;" fails.
    int digitValue (unsigned char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    // A forward-only reader; every step stays inside the text.
    class Reader
    {
    public:
        Reader (const char* data, std::size_t size) noexcept
            : p (reinterpret_cast<const unsigned char*> (data)), end (p + size) {}

        bool atEnd() const noexcept                 { return p >= end; }
        // Returns 0 at the end, which is no name character, digit, quote or ';', so every loop
        // that peeks stops there instead of reading on.
        unsigned char peek() const noexcept         { return p < end ? *p : 0; }

        bool startsWith (const char* s) const noexcept
        {
            const auto n = std::strlen (s);
            // The length test comes first, so memcmp never reads past the end.
            return (std::size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
        }

        bool take (const char* s) noexcept
        {
            if (! startsWith (s))
                return false;

            p += std::strlen (s);
            return true;
        }

        // Moves past the next occurrence of the terminator; false when there is none.
        bool skipPast (const char* terminator) noexcept
        {
            const auto n = std::strlen (terminator);

            // Stops once fewer bytes than the terminator remain, so an unclosed comment or CDATA
            // section fails.
            for (; (std::size_t) (end - p) >= n; ++p)
            {
                if (std::memcmp (p, terminator, n) == 0)
                {
                    p += n;
                    return true;
                }
            }

            return false;
        }

        void skipSpace() noexcept
        {
            while (p < end && isSpace (*p))
                ++p;
        }

        bool name() noexcept
        {
            if (! isNameChar (peek()))
                return false;

            while (p < end && isNameChar (*p))
                ++p;

            return true;
        }

        // A reference after its '&': a named entity or a character reference of a
        // character other than 0 and the surrogate halves.
        bool reference() noexcept
        {
            // A named entity is any name followed by ';'; "&foo;" passes here.
            if (peek() != '#')
                return name() && take (";");

            ++p;
            const bool hex = peek() == 'x' || peek() == 'X';

            if (hex)
                ++p;

            juce::uint32 code = 0;
            int digits = 0;

            for (; peek() != ';'; ++p)
            {
                const int d = digitValue (peek(), hex);

                // At most 6 hex or 7 decimal digits keep code below 2^32 (0xFFFFFF, 9999999), so
                // it cannot wrap before the range test. "&#x110000;" fails that test;
                // "&#x0000041;" fails on its seven digits.
                if (d < 0 || ++digits > (hex ? 6 : 7))
                    return false;

                code = code * (hex ? 16u : 10u) + (juce::uint32) d;
            }

            // Steps past the ';'; "&#;" gets here with no digits and is refused.
            ++p;
            return digits > 0 && code != 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
        }

        // Characters up to the given stop character; every '&' must begin a reference.
        bool characters (unsigned char stop) noexcept
        {
            while (p < end && *p != stop && *p != '<')
            {
                // The post-increment consumes the '&' before reference() reads what follows it;
                // any other byte, '>' included, passes as text.
                if (*p++ == '&' && ! reference())
                    return false;
            }

            return true;
        }

        // A comment or processing instruction, if one begins here; false when none does
        // or it has no end.
        bool miscellany() noexcept
        {
            // What lies inside a comment or processing instruction is not examined, only that it
            // ends.
            if (take ("<!--"))
                return skipPast ("-->");

            if (take ("<?"))
                return skipPast ("?>");

            return false;
        }

        // Space, comments and processing instructions before and after the element.
        bool outside() noexcept
        {
            for (;;)
            {
                skipSpace();

                // The XML declaration "<?xml ...?>" passes here as a processing instruction.
                if (! (startsWith ("<!--") || startsWith ("<?")))
                    return true;

                if (! miscellany())
                    return false;
            }
        }

        // The rest of a start tag, after its name: attributes, then "/>" (true, closed)
        // or ">" (false, open). Fails on anything else.
        bool startTagRest (bool& closed) noexcept
        {
            for (;;)
            {
                skipSpace();

                if (take ("/>"))
                {
                    closed = true;
                    return true;
                }

                if (take (">"))
                {
                    closed = false;
                    return true;
                }

                if (! name())
                    return false;

                skipSpace();

                if (! take ("="))
                    return false;

                skipSpace();
                const auto quote = peek();

                if (quote != '"' && quote != '\'')
                    return false;

                ++p;

                // The value must end with the same quote that opened it; a '<' stops characters()
                // early, and then no quote follows, so the tag fails.
                if (! characters (quote) || ! take (quote == '"' ? "\"" : "'"))
                    return false;
            }
        }

    private:
        const unsigned char* p;
        const unsigned char* end;
    };
} // namespace

bool isValidUtf8 (const char* data, std::size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    const auto* end = p + size;

    while (p < end)
    {
        const unsigned c = *p++;

        if (c == 0)
            return false;

        if (c < 0x80)
            continue;

        int extra;
        juce::uint32 code;

        // 0xc0, 0xc1 and 0xf5 and above are refused outright: the first two only begin overlong
        // two-byte forms, the rest lie beyond U+10FFFF.
        if (c >= 0xc2 && c <= 0xdf)       { extra = 1; code = c & 0x1f; }
        else if (c >= 0xe0 && c <= 0xef)  { extra = 2; code = c & 0x0f; }
        else if (c >= 0xf0 && c <= 0xf4)  { extra = 3; code = c & 0x07; }
        else                              return false;

        // A sequence cut short at the end of the text is refused.
        if (end - p < extra)
            return false;

        for (int i = 0; i < extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (p[i] & 0x3fu);
        }

        p += extra;

        // Overlong and out-of-range forms show only after decoding: E0 80 80 gives 0 (below
        // 0x800), and F4 90 80 80 gives 0x110000.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10ffff))
            || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }

    return true;
}

bool isPlainDocument (const char* data, std::size_t size, int depthLimit) noexcept
{
    Reader in (data, size);

    if (! in.outside() || ! in.take ("<") || ! in.name())
        return false;

    bool closed = false;

    if (! in.startTagRest (closed))
        return false;

    // A root closed in its own start tag, "<a/>", has depth 0; the loop is skipped and only what
    // follows it is checked.
    int depth = closed ? 0 : 1;

    if (depth > depthLimit)
        return false;

    while (depth > 0)
    {
        // Reaching the end while elements are still open means the document was cut short.
        if (! in.characters ('<') || in.atEnd())
            return false;

        if (in.startsWith ("<!--") || in.startsWith ("<?"))
        {
            if (! in.miscellany())
                return false;
        }
        else if (in.take ("<![CDATA["))
        {
            if (! in.skipPast ("]]>"))
                return false;
        }
        else if (in.take ("</"))
        {
            if (! in.name())
                return false;

            in.skipSpace();

            if (! in.take (">"))
                return false;

            // Each end tag closes one level; when depth reaches 0, the root has ended.
            --depth;
        }
        else
        {
            // Another element; anything else after '<' (a document type among it) is refused.
            if (! in.take ("<") || ! in.name() || ! in.startTagRest (closed))
                return false;

            // An element closed in its start tag still is one level deeper.
            if (depth + 1 > depthLimit)
                return false;

            // A child closed in its start tag leaves the depth unchanged; it was still checked
            // against the limit above.
            if (! closed)
                ++depth;
        }
    }

    // After the root, only space, comments and processing instructions may follow; a second
    // element or text is refused.
    return in.outside() && in.atEnd();
}

bool isAcceptable (const char* data, std::size_t size, std::size_t maxBytes) noexcept
{
    // The size is checked first, so oversized text is never scanned; null data is refused.
    return data != nullptr && size <= maxBytes && isValidUtf8 (data, size) && isPlainDocument (data, size);
}

std::unique_ptr<juce::XmlElement> parse (const char* data, std::size_t size, std::size_t maxBytes)
{
    if (! isAcceptable (data, size, maxBytes))
        return nullptr;

    // Reached only after every check has passed, so the framework parser meets valid, bounded
    // UTF-8.
    return juce::parseXML (juce::String::fromUTF8 (data, (int) size));
}
} // namespace KoXmlText
