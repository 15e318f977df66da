// The font data a Windows build hands to GDI (KoGdiFontData) and the CFF outlines it reads
// itself (KoCffOutlines), checked against the embedded fonts in every build.

#include "KoEmbeddedFontList.h"
#include "KoStyleTestSupport.h"

#include "lookandfeel/KoCffOutlines.h"
#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "lookandfeel/KoGdiFontData.h"
#include "platform/KoPlatform.h"

#include <cstring>

namespace
{
using KoSfnt::read16;
using KoSfnt::read32;

uint32_t wordSum (const uint8_t* p, size_t size)
{
    uint32_t sum = 0;

    for (size_t i = 0; i < size; ++i)
        sum += (uint32_t) p[i] << (8 * (3 - i % 4));

    return sum;
}

std::string tagText (uint32_t tag)
{
    return { (char) (tag >> 24), (char) (tag >> 16), (char) (tag >> 8), (char) tag };
}

std::vector<uint8_t> copyOf (KoSfnt::Bytes bytes)
{
    return { bytes.data, bytes.data + bytes.size };
}

// A copy of the bytes of the table with this tag; empty when there is none.
std::vector<uint8_t> tableBytes (const std::vector<KoSfnt::Table>& tables, const char (&tag)[5])
{
    const auto* t = KoSfnt::findByTag (tables, KoSfnt::tag (tag));
    return t != nullptr ? copyOf (t->bytes) : std::vector<uint8_t>();
}

struct NameRecord
{
    uint32_t platform, encoding, language, nameID;
    std::string text;   // as stored; UTF-16 with its zero high bytes dropped

    bool operator== (const NameRecord& o) const
    {
        return std::tie (platform, encoding, language, nameID, text) == std::tie (o.platform, o.encoding, o.language, o.nameID, o.text);
    }
};

std::vector<NameRecord> namesOf (const std::vector<uint8_t>& name)
{
    std::vector<NameRecord> records;
    const auto storage = read16 (&name[4]);

    for (uint32_t i = 0; i < read16 (&name[2]); ++i)
    {
        const uint8_t* r = &name[6 + 12 * i];
        NameRecord record { read16 (r), read16 (r + 2), read16 (r + 4), read16 (r + 6), {} };
        const bool wide = record.platform == 0 || record.platform == 3;

        for (uint32_t j = 0; j < read16 (r + 8); ++j)
            if (! wide || j % 2 == 1)
                record.text += (char) name[storage + read16 (r + 10) + j];

        records.push_back (record);
    }

    return records;
}

bool isFamilyName (uint32_t nameID)
{
    return nameID == 1 || nameID == 4 || nameID == 16;
}
} // namespace

TEST (GdiFontData, EachFontGetsItsOwnFamilyAndFreeTypesLineMetricsAndStaysAValidFont)
{
    const auto fonts = embeddedFonts();
    ASSERT_EQ (fonts.size(), 8u);

    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.typefaceName);
        const auto family = KoEmbeddedTypefaces::getSystemFamilyName (font.typefaceName);
        EXPECT_EQ (family, "KO " + font.typefaceName);

        const auto data = KoGdiFontData::rewrite (font.data.data, font.data.size, family);
        ASSERT_FALSE (data.isEmpty());
        const auto* bytes = static_cast<const uint8_t*> (data.getData());
        const auto beforeTables = KoSfnt::readTables (font.data);
        const auto afterTables = KoSfnt::readTables ({ bytes, data.getSize() });
        ASSERT_TRUE (beforeTables && afterTables);
        const auto& before = *beforeTables;
        const auto& after = *afterTables;

        // Same kind of font with the same tables, each at a four-byte boundary after the
        // last, with its checksum; the whole file sums to the constant the head table keeps.
        EXPECT_EQ (read32 (bytes), read32 (font.data.data));
        ASSERT_EQ (after.size(), before.size());
        uint32_t end = 12 + 16 * (uint32_t) after.size();

        for (size_t i = 0; i < after.size(); ++i)
        {
            const auto& t = after[i];
            const auto tag = tagText (t.tag);
            SCOPED_TRACE (tag);
            EXPECT_EQ (tag, tagText (before[i].tag));
            EXPECT_EQ (t.offset, (end + 3) & ~3u);
            EXPECT_EQ (t.checksum, wordSum (t.bytes.data, t.bytes.size) - (tag == "head" ? read32 (t.bytes.data + 8) : 0));
            end = t.offset + (uint32_t) t.bytes.size;

            if (tag != "name" && tag != "OS/2" && tag != "head")
                EXPECT_TRUE (copyOf (t.bytes) == copyOf (before[i].bytes));
        }

        EXPECT_EQ (wordSum (bytes, data.getSize()), 0xB1B0AFBAu);

        // head differs only in its checksum adjustment, OS/2 only in the Windows line metrics,
        // which now are the horizontal header's.
        auto head = tableBytes (after, "head"), headBefore = tableBytes (before, "head");
        std::fill (head.begin() + 8, head.begin() + 12, 0);
        std::fill (headBefore.begin() + 8, headBefore.begin() + 12, 0);
        EXPECT_TRUE (head == headBefore);

        const auto os2 = tableBytes (after, "OS/2");
        const auto hhea = tableBytes (before, "hhea");
        EXPECT_EQ (read16 (&os2[74]), read16 (&hhea[4]));
        EXPECT_EQ ((int16_t) -read16 (&os2[76]), (int16_t) read16 (&hhea[6]));
        auto os2Rest = os2, os2Before = tableBytes (before, "OS/2");
        std::fill (os2Rest.begin() + 74, os2Rest.begin() + 78, 0);
        std::fill (os2Before.begin() + 74, os2Before.begin() + 78, 0);
        EXPECT_TRUE (os2Rest == os2Before);

        // Every family and full name reads the new family; every other name is kept.
        const auto names = namesOf (tableBytes (after, "name"));
        auto kept = names, keptBefore = namesOf (tableBytes (before, "name"));
        int familyNames = 0;

        for (const auto& n : names)
        {
            if (isFamilyName (n.nameID))
            {
                EXPECT_EQ (juce::String (n.text), family);
                familyNames += n.platform == 3 && n.nameID != 16 ? 1 : 0;
            }
        }

        EXPECT_EQ (familyNames, 2);   // family and full name for Windows
        kept.erase (std::remove_if (kept.begin(), kept.end(), [] (auto& n) { return isFamilyName (n.nameID); }), kept.end());
        keptBefore.erase (std::remove_if (keptBefore.begin(), keptBefore.end(), [] (auto& n) { return isFamilyName (n.nameID); }), keptBefore.end());
        EXPECT_TRUE (kept == keptBefore);

        // The system's font engine takes the data and finds the new name in it.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        EXPECT_EQ (typeface->getName(), family);

        // FreeType reads the same glyphs from it as from the embedded data (GDI finds a face
        // by its family name, so it may not take the embedded data under its own name).
        if (! KoPlatform::typefacesFromMemoryThroughGdi)
        {
            const auto original = juce::Typeface::createSystemTypefaceFor (font.data.data, font.data.size);
            for (auto c : juce::String ("Agy 09:"))
            {
                juce::Path renamedGlyph, originalGlyph;
                typeface->getOutlineForGlyph ((int) c, renamedGlyph);
                original->getOutlineForGlyph ((int) c, originalGlyph);
                EXPECT_EQ (renamedGlyph.toString(), originalGlyph.toString());
            }
        }
    }
}

TEST (GdiFontData, GivesNothingForDataThatIsNoFontOrANameGdiCannotTake)
{
    const auto roboto = KoEmbeddedTypefaces::getFontData ("Robot Bold");
    const char notAFont[] = "this is not an sfnt font file, only some text";

    EXPECT_TRUE (KoGdiFontData::rewrite (notAFont, sizeof (notAFont), "KO Face").isEmpty());
    EXPECT_TRUE (KoGdiFontData::rewrite (roboto.data, 100, "KO Face").isEmpty());   // cut short
    EXPECT_TRUE (KoGdiFontData::rewrite (roboto.data, roboto.size, "").isEmpty());
    EXPECT_TRUE (KoGdiFontData::rewrite (roboto.data, roboto.size, juce::String::repeatedString ("K", 32)).isEmpty());
    EXPECT_TRUE (KoGdiFontData::rewrite (roboto.data, roboto.size, juce::String::fromUTF8 ("KO Fa\xc3\xa7" "e")).isEmpty());
    EXPECT_FALSE (KoGdiFontData::rewrite (roboto.data, roboto.size, juce::String::repeatedString ("K", 31)).isEmpty());
}

TEST (SfntTables, FindsTablesOnlyInsideTheData)
{
    for (const auto& font : embeddedFonts())
    {
        SCOPED_TRACE (font.typefaceName);
        const auto tables = KoSfnt::readTables (font.data);
        ASSERT_TRUE (tables);
        const auto head = KoSfnt::findTable (font.data, KoSfnt::tag ("head"));
        ASSERT_TRUE (head);
        EXPECT_EQ (head->size, 54u);
        EXPECT_EQ (read32 (head->data + 12), 0x5F0F3CF5u);   // the head table's magic number
        EXPECT_FALSE (KoSfnt::findTable (font.data, KoSfnt::tag ("none")));

        // Cut short inside the directory, or inside the table that ends last: nothing.
        size_t end = 0;

        for (const auto& t : *tables)
            end = std::max (end, (size_t) t.offset + t.bytes.size);

        for (size_t size : { (size_t) 11, 12 + 16 * tables->size() - 1, end - 1 })
        {
            EXPECT_FALSE (KoSfnt::readTables ({ font.data.data, size })) << size;
            EXPECT_FALSE (KoSfnt::findTable ({ font.data.data, size }, KoSfnt::tag ("head"))) << size;
        }

        if (hasCffOutlines (font))
            EXPECT_FALSE (KoCffOutlines (font.data.data, end - 1).isValid());
    }
}

TEST (CffOutlines, ReadsOnlyFontsWithCffOutlines)
{
    int withCff = 0;

    for (const auto& font : embeddedFonts())
    {
        EXPECT_EQ (KoCffOutlines (font.data.data, font.data.size).isValid(), hasCffOutlines (font)) << font.typefaceName;
        withCff += hasCffOutlines (font) ? 1 : 0;
    }

    EXPECT_EQ (withCff, 2);

    juce::Path outline;
    const auto data = KoEmbeddedTypefaces::getFontData ("Nevis");
    KoCffOutlines nevis (data.data, data.size);
    EXPECT_FALSE (nevis.getOutline (-1, outline));
    EXPECT_FALSE (nevis.getOutline (100000, outline));
}
