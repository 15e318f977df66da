// The installed fonts that draw the characters the embedded fonts lack, in a program of its
// own with fonts of its own (koInstallFontsForProcess: on Linux they are the only ones),
// made from DejaVu Sans and DejaVu Sans Mono under names of their own:
// - "KO Blank Emoji" maps every character of DejaVu Sans (smileys and a heart among them),
//   but its glyphs are blank: a face the framework cannot draw, as it cannot draw a colour
//   emoji face;
// - "KO Drawn Emoji" maps the characters of DejaVu Sans Mono (U+263A and U+2764, not
//   U+1F600) and draws them.
// The blank face comes first in the framework's order.

#include "common/KoTestPlatform.h"
#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "lookandfeel/KoFallbackTypeface.h"
#include "lookandfeel/KoGdiFontData.h"
#include "lookandfeel/KoSfntTables.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
const String blankName = "KO Blank Emoji";
const String drawnName = "KO Drawn Emoji";

// A copy of a font file under another family name, its glyphs blank when asked (every glyph
// located at offset 0 with no length).
bool writeFixtureFont (const File& source, const String& name, bool blank, const File& folder)
{
    MemoryBlock data;

    if (! source.loadFileAsData (data))
        return false;

    auto font = KoGdiFontData::rewrite (data.getData(), data.getSize(), name);

    if (font.isEmpty())
        return false;

    if (blank)
    {
        auto* bytes = static_cast<uint8_t*> (font.getData());
        const auto loca = KoSfnt::findTable ({ bytes, font.getSize() }, KoSfnt::tag ("loca"));

        if (! loca)
            return false;

        std::fill (bytes + (loca->data - bytes), bytes + (loca->data - bytes) + loca->size, uint8_t (0));
    }

    return folder.getChildFile (name + ".ttf").replaceWithData (font.getData(), font.getSize());
}

// The fonts made and installed, and the framework running, for the whole program.
class FixtureFonts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const File dejaVu (KO_DEJAVU_DIR);

        folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("ko-installed-fonts", {});
        ready = folder.createDirectory()
             && writeFixtureFont (dejaVu.getChildFile ("DejaVuSans.ttf"), blankName, true, folder)
             && writeFixtureFont (dejaVu.getChildFile ("DejaVuSansMono.ttf"), drawnName, false, folder)
             && koInstallFontsForProcess (folder.getFullPathName().toStdString());

        gui = std::make_unique<ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        gui = nullptr;
        folder.deleteRecursively();
    }

    static inline File folder;
    static inline bool ready = false;

private:
    std::unique_ptr<ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new FixtureFonts());

bool drawsWithInk (Typeface& face, juce_wchar c)
{
    Array<int> glyphs;
    Array<float> offsets;
    Path outline;
    face.getGlyphPositions (String::charToString (c), glyphs, offsets);
    return glyphs.size() == 1 && face.getOutlineForGlyph (glyphs[0], outline) && ! outline.getBounds().isEmpty();
}
} // namespace

// A character the embedded fonts lack comes from an installed face that draws it, not from
// one that only maps it; where only such a face has it (U+1F600), it gets none: the
// embedded font's box. (The framework's Windows typefaces reach no further than the first
// plane: none draws U+1F600 there either.)
TEST (InstalledFonts, ACharacterComesFromAFaceThatDrawsIt)
{
    ASSERT_TRUE (FixtureFonts::ready) << "needs DejaVu Sans and DejaVu Sans Mono (fonts-dejavu-core)";

    for (const juce_wchar c : { 0x263a, 0x2764 })
    {
        SCOPED_TRACE (String::toHexString ((int) c));
        const auto face = KoFallbackTypeface::findSystemTypefaceFor (c);
        ASSERT_NE (face, nullptr);
        EXPECT_NE (face->getName(), blankName);
        EXPECT_TRUE (drawsWithInk (*face, c));

        // On Linux the fixture's fonts are the only ones.
        if (! koTestsUnderWine)
            EXPECT_EQ (face->getName(), drawnName);
    }

    EXPECT_EQ (KoFallbackTypeface::findSystemTypefaceFor (0x1f600), nullptr);
}

// The installed fonts are read once for the process: characters that no installed face
// maps open no font, however many a text holds, and characters only a face that cannot
// draw them maps open that face once, not once each.
TEST (InstalledFonts, AreReadOnceNotForEachCharacter)
{
    ASSERT_TRUE (FixtureFonts::ready);

    // The embedded face made first: the framework opens the installed fonts to list them
    // when it makes its first typeface.
    const Font font (KoEmbeddedTypefaces::createTypeface ("Robot Regular"));
    ASSERT_GT (font.getStringWidthFloat ("A"), 0.0f);

    KoFontOpenCounter opens (FixtureFonts::folder.getFullPathName().toStdString());

    if (! opens.isActive())
        GTEST_SKIP() << "font opens cannot be counted here";

    EXPECT_EQ (KoFallbackTypeface::findSystemTypefaceFor (0xf0000), nullptr);
    const int afterReading = opens.count();

    String text;
    for (juce_wchar c = 0xf0001; c <= 0xf0400; ++c)     // private use: no font maps them
        text += String::charToString (c);
    for (juce_wchar c = 0x2776; c <= 0x2793; ++c)       // only DejaVu Sans maps them (on Linux, the blank face)
        text += String::charToString (c);

    EXPECT_GT (font.getStringWidthFloat (text), 0.0f);
    EXPECT_LE (opens.count() - afterReading, 4) << "fonts opened for the characters of the text";
}
