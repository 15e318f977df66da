#include "lookandfeel/KoEmbeddedTypefaces.h"

#include "KoEmbeddedFontData.h"
#include "resources/KoArrowTypefaces.h"

namespace
{
struct EmbeddedFace
{
    const char* typefaceName;
    const char* data;                   // font file data, or nullptr for a face we draw
    int size;
    juce::Typeface::Ptr (*create)();    // for the faces we draw
};

const EmbeddedFace kFaces[] = {
    { "Robot Bold",                KoFontData::RobotoBold_ttf,               KoFontData::RobotoBold_ttfSize,               nullptr },
    { "Robot Medium",              KoFontData::RobotoMedium_ttf,             KoFontData::RobotoMedium_ttfSize,             nullptr },
    { "Robot Regular",             KoFontData::RobotoRegular_ttf,            KoFontData::RobotoRegular_ttfSize,            nullptr },
    { "Robot Bold Italic",         KoFontData::RobotoBoldItalic_ttf,         KoFontData::RobotoBoldItalic_ttfSize,         nullptr },
    { "DSEG7ClassicMini Regular",  KoFontData::DSEG7ClassicBold_ttf,         KoFontData::DSEG7ClassicBold_ttfSize,         nullptr },
    { "DSEG14ClassicMini Regular", KoFontData::DSEG14ClassicMiniRegular_ttf, KoFontData::DSEG14ClassicMiniRegular_ttfSize, nullptr },
    { "Distant Galaxy",            KoFontData::FerriteCoreDXDisplay_otf,     KoFontData::FerriteCoreDXDisplay_otfSize,     nullptr },
    { "Nevis",                     KoFontData::LeagueSpartanBold_otf,        KoFontData::LeagueSpartanBold_otfSize,        nullptr },
    { "Arrows",                    nullptr, 0, &createKoArrowsTypeface },
    { "Arrows2",                   nullptr, 0, &createKoArrows2Typeface },
    { "Arrows3",                   nullptr, 0, &createKoArrows3Typeface },
};
} // namespace

namespace KoEmbeddedTypefaces
{
const juce::StringArray& getTypefaceNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray n;

        for (const auto& face : kFaces)
            n.add (face.typefaceName);

        return n;
    }();

    return names;
}

int getFaceIndex (const juce::String& typefaceName)
{
    for (int i = 0; i < (int) std::size (kFaces); ++i)
        if (typefaceName == kFaces[i].typefaceName)
            return i;

    return 0;
}

juce::Typeface::Ptr createTypeface (const juce::String& typefaceName)
{
    const auto& face = kFaces[getFaceIndex (typefaceName)];

    if (face.create != nullptr)
        return face.create();

    return juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size);
}
} // namespace KoEmbeddedTypefaces
