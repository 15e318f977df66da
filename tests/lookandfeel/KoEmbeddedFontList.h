#pragma once

// The embedded fonts that come as font data, for the tests of that data.

#include "lookandfeel/KoEmbeddedTypefaces.h"

#include <cstring>
#include <vector>

struct EmbeddedFont
{
    juce::String typefaceName;
    KoSfnt::Bytes data;
};

// The faces with font data (the others are drawn in code).
inline std::vector<EmbeddedFont> embeddedFonts()
{
    std::vector<EmbeddedFont> fonts;

    for (const auto& name : KoEmbeddedTypefaces::getTypefaceNames())
        if (const auto data = KoEmbeddedTypefaces::getFontData (name); ! data.isEmpty())
            fonts.push_back ({ name, data });

    return fonts;
}

// An OpenType font with CFF outlines says so in its first four bytes.
inline bool hasCffOutlines (const EmbeddedFont& font)
{
    return font.data.size > 4 && std::memcmp (font.data.data, "OTTO", 4) == 0;
}
