// The CFF outlines a Windows build reads itself (KoCffOutlines), checked against FreeType's,
// which the framework draws on Linux. Built where FreeType is the font engine.

#include "KoEmbeddedFontList.h"
#include "lookandfeel/KoCffOutlines.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

TEST (CffOutlines, EveryGlyphEqualsWhatTheFrameworkMakesOfFreeTypesOutline)
{
    FT_Library library = nullptr;
    ASSERT_EQ (FT_Init_FreeType (&library), 0);

    // Only fonts whose data begins with "OTTO" are compared; the others are skipped.
    for (const auto& font : embeddedFonts())
    {
        if (! hasCffOutlines (font))
            continue;

        SCOPED_TRACE (font.typefaceName);
        FT_Face face = nullptr;
        ASSERT_EQ (FT_New_Memory_Face (library, font.data.data, (FT_Long) font.data.size, 0, &face), 0);

        const KoCffOutlines cff (font.data.data, font.data.size);
        const auto freeType = KoEmbeddedTypefaces::createTypeface (font.typefaceName);
        int glyphs = 0;
        FT_UInt glyphIndex = 0;

        // The charmap walk ends when FreeType returns glyph index 0; each character code goes to
        // the framework's typeface, and its glyph index goes to KoCffOutlines.
        for (auto c = FT_Get_First_Char (face, &glyphIndex); glyphIndex != 0; c = FT_Get_Next_Char (face, c, &glyphIndex))
        {
            juce::Path expected, outline;
            freeType->getOutlineForGlyph ((int) c, expected);
            ASSERT_TRUE (cff.getOutline ((int) glyphIndex, outline)) << "character " << c;
            // The paths are compared as strings, so every command and coordinate must match.
            EXPECT_EQ (outline.toString(), expected.toString()) << "character " << c;
            ++glyphs;
        }

        // More than 150 mapped characters are required, so a nearly empty charmap fails.
        EXPECT_GT (glyphs, 150);
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
}
