#include "lookandfeel/KoGdiFontData.h"
#include "lookandfeel/KoSfntTables.h"

#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using KoSfnt::read16;
using KoSfnt::read32;
using KoSfnt::tag;

void write16 (uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t) (v >> 8);
    p[1] = (uint8_t) v;
}

void write32 (uint8_t* p, uint32_t v)
{
    write16 (p, v >> 16);
    write16 (p + 2, v);
}

void append16 (Bytes& out, uint32_t v)
{
    out.push_back ((uint8_t) (v >> 8));
    out.push_back ((uint8_t) v);
}

// A table of the font being rewritten: its own copy of the bytes.
struct Table
{
    uint32_t tag;
    Bytes bytes;
};

// The sum of the big-endian 32-bit words of the data padded with zeros to a whole word.
uint32_t checksum (const uint8_t* data, size_t size)
{
    uint32_t sum = 0;

    for (size_t i = 0; i < size; i += 4)
    {
        uint8_t word[4] = {};
        std::copy (data + i, data + std::min (size, i + 4), word);
        sum += read32 (word);
    }

    return sum;
}

// A name string as its platform stores it: UTF-16BE for Unicode (0) and Windows (3),
// single bytes for Macintosh (1). The names given here are ASCII, the same in both.
std::optional<Bytes> encodeName (uint32_t platformID, const juce::String& text)
{
    if (platformID != 0 && platformID != 1 && platformID != 3)
        return std::nullopt;

    Bytes out;

    for (auto c : text)
    {
        if (platformID != 1)
            out.push_back (0);

        out.push_back ((uint8_t) c);
    }

    return out;
}

bool isFamilyName (uint32_t nameID)
{
    return nameID == 1 || nameID == 4 || nameID == 16;   // family, full name, typographic family
}

// The name table with every family and full name replaced, in format 0. Language-tag
// records of a format 1 table go, with the names that refer to them.
std::optional<Bytes> renamed (const Bytes& name, const juce::String& familyName)
{
    if (name.size() < 6)
        return std::nullopt;

    const auto format = read16 (&name[0]);
    const auto count = read16 (&name[2]);
    const auto storage = (size_t) read16 (&name[4]);

    if (6 + 12 * (size_t) count > name.size())
        return std::nullopt;

    Bytes records, strings;

    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* r = &name[6 + 12 * (size_t) i];
        const auto platformID = read16 (r), languageID = read16 (r + 4), nameID = read16 (r + 6);
        const auto length = (size_t) read16 (r + 8), offset = (size_t) read16 (r + 10);

        if (format != 0 && languageID >= 0x8000)
            continue;

        Bytes text;

        if (isFamilyName (nameID))
        {
            auto encoded = encodeName (platformID, familyName);

            if (! encoded)
                continue;

            text = std::move (*encoded);
        }
        else
        {
            if (storage + offset + length > name.size())
                return std::nullopt;

            text.assign (name.begin() + (ptrdiff_t) (storage + offset), name.begin() + (ptrdiff_t) (storage + offset + length));
        }

        if (strings.size() + text.size() > 0xffff)
            return std::nullopt;

        records.insert (records.end(), r, r + 8);
        append16 (records, (uint32_t) text.size());
        append16 (records, (uint32_t) strings.size());
        strings.insert (strings.end(), text.begin(), text.end());
    }

    Bytes out;
    const auto kept = records.size() / 12;
    append16 (out, 0);
    append16 (out, (uint32_t) kept);
    append16 (out, (uint32_t) (6 + records.size()));
    out.insert (out.end(), records.begin(), records.end());
    out.insert (out.end(), strings.begin(), strings.end());
    return out;
}

// The tables of a single TrueType or OpenType font, copied.
std::optional<std::vector<Table>> readTables (const uint8_t* data, size_t size)
{
    const auto directory = KoSfnt::readTables ({ data, size });

    if (! directory)
        return std::nullopt;

    const auto version = read32 (data);

    if (version != 0x00010000 && version != tag ("OTTO") && version != tag ("true"))
        return std::nullopt;

    std::vector<Table> tables;

    for (const auto& t : *directory)
        tables.push_back ({ t.tag, Bytes (t.bytes.data, t.bytes.data + t.bytes.size) });

    return tables;
}

// The Windows line metrics set to the horizontal header's ascender and descender, the ones
// the framework's other font engine (FreeType) scales glyphs by.
bool matchWindowsMetrics (std::vector<Table>& tables)
{
    auto* hhea = KoSfnt::findByTag (tables, tag ("hhea"));
    auto* os2 = KoSfnt::findByTag (tables, tag ("OS/2"));

    if (hhea == nullptr || os2 == nullptr || hhea->bytes.size() < 8 || os2->bytes.size() < 78)
        return false;

    const auto ascender = (int16_t) read16 (&hhea->bytes[4]);
    const auto descender = (int16_t) read16 (&hhea->bytes[6]);

    if (ascender == 0 && descender == 0)
        return true;   // FreeType then reads the OS/2 metrics too: leave them

    write16 (&os2->bytes[74], (uint32_t) std::max (0, (int) ascender));
    write16 (&os2->bytes[76], (uint32_t) std::max (0, -(int) descender));
    return true;
}

juce::MemoryBlock write (uint32_t version, std::vector<Table>& tables)
{
    auto* head = KoSfnt::findByTag (tables, tag ("head"));

    if (head == nullptr || head->bytes.size() < 12)
        return {};

    write32 (&head->bytes[8], 0);

    const auto numTables = tables.size();
    size_t size = 12 + 16 * numTables;

    for (const auto& t : tables)
        size += (t.bytes.size() + 3) & ~(size_t) 3;

    juce::MemoryBlock out (size, true);
    auto* bytes = static_cast<uint8_t*> (out.getData());

    // The search fields of the offset table follow from the number of tables alone.
    uint32_t entrySelector = 0;

    while ((2u << entrySelector) <= numTables)
        ++entrySelector;

    write32 (bytes, version);
    write16 (bytes + 4, (uint32_t) numTables);
    write16 (bytes + 6, 16u << entrySelector);
    write16 (bytes + 8, entrySelector);
    write16 (bytes + 10, (uint32_t) (16 * numTables - (16u << entrySelector)));

    size_t offset = 12 + 16 * numTables, headOffset = 0;

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto& t = tables[i];
        uint8_t* entry = bytes + 12 + 16 * i;
        write32 (entry, t.tag);
        write32 (entry + 4, checksum (t.bytes.data(), t.bytes.size()));
        write32 (entry + 8, (uint32_t) offset);
        write32 (entry + 12, (uint32_t) t.bytes.size());
        std::copy (t.bytes.begin(), t.bytes.end(), bytes + offset);

        if (&t == head)
            headOffset = offset;

        offset += (t.bytes.size() + 3) & ~(size_t) 3;
    }

    // The head table's adjustment makes the whole file sum to the format's constant; the
    // head table's own checksum is taken with the adjustment at zero.
    write32 (bytes + headOffset + 8, 0xB1B0AFBAu - checksum (bytes, size));
    return out;
}
} // namespace

namespace KoGdiFontData
{
juce::MemoryBlock rewrite (const void* data, size_t size, const juce::String& familyName)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    auto tables = readTables (bytes, size);

    bool printableAscii = familyName.isNotEmpty() && familyName.length() <= 31;

    for (auto c : familyName)
        printableAscii = printableAscii && c >= 0x20 && c < 0x7f;

    if (! tables || ! printableAscii)
        return {};

    auto* name = KoSfnt::findByTag (*tables, tag ("name"));

    if (name == nullptr || ! matchWindowsMetrics (*tables))
        return {};

    auto newName = renamed (name->bytes, familyName);

    if (! newName)
        return {};

    name->bytes = std::move (*newName);

    return write (read32 (bytes), *tables);
}
} // namespace KoGdiFontData
