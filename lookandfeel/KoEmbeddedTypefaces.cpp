#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "lookandfeel/KoCffOutlines.h"
#include "lookandfeel/KoFallbackTypeface.h"
#include "lookandfeel/KoGdiFontData.h"
#include "platform/KoPlatform.h"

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

// A Windows build makes typefaces from memory through GDI (see KoGdiFontData.h): each face's
// data goes there renamed to a family of its own, with the line metrics FreeType uses.
// Made once, for the life of the program.
const juce::MemoryBlock& gdiData (int index)
{
    static const auto blocks = []
    {
        std::vector<juce::MemoryBlock> b;

        for (const auto& face : kFaces)
            b.push_back (face.data == nullptr ? juce::MemoryBlock()
                                              : KoGdiFontData::rewrite (face.data, (size_t) face.size,
                                                                        KoEmbeddedTypefaces::getSystemFamilyName (face.typefaceName)));

        return b;
    }();

    return blocks[(size_t) index];
}

// The glyphs of a GDI typeface, taken over one character at a time as they are first asked
// for, the way the framework's FreeType typeface on Linux loads them: the same outlines and
// advances, kept by character. The framework draws a GDI typeface's glyphs itself too, but
// moves their outlines vertically onto the pixel grid at sizes below 25 (its own hinting),
// which it does not do to a typeface of this kind. The outlines of a font with CFF outlines
// come from its data (see KoCffOutlines.h), the others' from GDI.
class GdiGlyphsTypeface final : public juce::CustomTypeface
{
public:
    explicit GdiGlyphsTypeface (const juce::MemoryBlock& fontData)
        : gdi (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize())),
          cff (fontData.getData(), fontData.getSize())
    {
        setCharacteristics (gdi->getName(), gdi->getStyle(), gdi->getAscent(), L' ');
    }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        gdi->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

        // GDI marks a character the font lacks with glyph 0xffff.
        if (glyphs.size() != 1 || offsets.size() != 2 || glyphs[0] < 0 || glyphs[0] == 0xffff)
            return false;

        juce::Path outline;

        if (! cff.isValid() || ! cff.getOutline (glyphs[0], outline))
            gdi->getOutlineForGlyph (glyphs[0], outline);

        addGlyph (character, outline, offsets[1] - offsets[0]);
        return true;
    }

private:
    const juce::Typeface::Ptr gdi;
    const KoCffOutlines cff;
};

// The GDI typeface of each face, made at its first use and kept while the framework runs.
// Each one registers its data with GDI (AddFontMemResourceEx), which wine never gives back
// (its RemoveFontMemResourceEx does nothing): made at every miss of the framework's
// typeface cache, which holds fewer entries than the editor uses, each editor opened would
// grow the process by the data of the faces made again. They go, with their GDI objects,
// when the framework shuts down (as the plug-in's last instance goes), not with the
// program's static objects: a DLL's static objects are destroyed under the system's loader
// lock, where GDI must not be called.
class GdiTypefaces final : private juce::DeletedAtShutdown
{
public:
    ~GdiTypefaces() override
    {
        clearSingletonInstance();
    }

    juce::Typeface::Ptr get (int index)
    {
        const juce::ScopedLock sl (lock);
        auto& face = faces[(size_t) index];

        if (face == nullptr && ! gdiData (index).isEmpty())
            face = new GdiGlyphsTypeface (gdiData (index));

        return face;
    }

    JUCE_DECLARE_SINGLETON (GdiTypefaces, false)

private:
    juce::CriticalSection lock;
    juce::Typeface::Ptr faces[std::size (kFaces)];
};

JUCE_IMPLEMENT_SINGLETON (GdiTypefaces)

// The characters each face's data maps, read once.
const KoCharCoverage& coverage (int index)
{
    static const auto coverages = []
    {
        std::vector<KoCharCoverage> c;

        for (const auto& face : kFaces)
            c.emplace_back (KoSfnt::Bytes { reinterpret_cast<const uint8_t*> (face.data), face.data == nullptr ? 0 : (size_t) face.size });

        return c;
    }();

    return coverages[(size_t) index];
}

juce::Typeface::Ptr createFromData (int index)
{
    if constexpr (KoPlatform::typefacesFromMemoryThroughGdi)
        if (auto typeface = GdiTypefaces::getInstance()->get (index))
            return typeface;

    return juce::Typeface::createSystemTypefaceFor (kFaces[index].data, (size_t) kFaces[index].size);
}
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

KoSfnt::Bytes getFontData (const juce::String& typefaceName)
{
    const auto& face = kFaces[getFaceIndex (typefaceName)];
    return face.data == nullptr ? KoSfnt::Bytes() : KoSfnt::Bytes { reinterpret_cast<const uint8_t*> (face.data), (size_t) face.size };
}

juce::String getSystemFamilyName (const juce::String& typefaceName)
{
    return "KO " + getTypefaceNames()[getFaceIndex (typefaceName)];
}

juce::Typeface::Ptr createTypeface (const juce::String& typefaceName)
{
    const auto index = getFaceIndex (typefaceName);
    const auto& face = kFaces[index];

    if (face.create != nullptr)
        return face.create();

    // Characters the font lacks come from a system typeface (see KoFallbackTypeface.h).
    return new KoFallbackTypeface (createFromData (index), coverage (index));
}
} // namespace KoEmbeddedTypefaces
