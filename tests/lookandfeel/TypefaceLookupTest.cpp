#include "KoStyleTestSupport.h"

#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "platform/KoPlatform.h"

namespace
{
struct FaceCase
{
    const char* typefaceName;
    const char* family;   // as the embedded data names itself
    const char* style;
    const char* served;   // the typeface name of the face served
};

// Names are matched whole and case-sensitively; everything else gets Roboto Bold.
const FaceCase kFaceCases[] = {
    { "Robot Bold",                "Roboto",              "Bold",        "Robot Bold" },
    { "Robot Medium",              "Roboto",              "Medium",      "Robot Medium" },
    { "Robot Regular",             "Roboto",              "Regular",     "Robot Regular" },
    { "Robot Bold Italic",         "Roboto",              "Bold Italic", "Robot Bold Italic" },
    { "DSEG7ClassicMini Regular",  "DSEG7 Classic",       "Bold",        "DSEG7ClassicMini Regular" },
    { "DSEG14ClassicMini Regular", "DSEG14 Classic Mini", "Regular",     "DSEG14ClassicMini Regular" },
    { "Distant Galaxy",            "Ferrite Core DX",     "Display",     "Distant Galaxy" },
    { "Nevis",                     "League Spartan",      "Bold",        "Nevis" },
    { "Arrows",                    "Arrows",              "Regular",     "Arrows" },
    { "Arrows2",                   "Arrows2",             "Regular",     "Arrows2" },
    { "Arrows3",                   "Arrows3",             "Regular",     "Arrows3" },
    { "robot bold",                "Roboto",              "Bold",        "Robot Bold" },
    { "Robot Black",               "Roboto",              "Bold",        "Robot Bold" },
    { "Arrows4",                   "Roboto",              "Bold",        "Robot Bold" },
    { "Arrow",                     "Roboto",              "Bold",        "Robot Bold" },
    { "",                          "Roboto",              "Bold",        "Robot Bold" },
    { "<Sans-Serif>",              "Roboto",              "Bold",        "Robot Bold" },
};

juce::String describe (const juce::Typeface::Ptr& face)
{
    return face == nullptr ? juce::String ("(none)") : face->getName() + " / " + face->getStyle();
}

juce::String expected (const FaceCase& c)
{
    // A Windows build hands the font data to GDI under a family name of its own for each
    // face, and GDI's typeface has no style; the faces drawn in code are the same everywhere.
    if (KoPlatform::typefacesFromMemoryThroughGdi && ! juce::String (c.served).startsWith ("Arrows"))
        return KoEmbeddedTypefaces::getSystemFamilyName (c.served) + " / ";

    return juce::String (c.family) + " / " + c.style;
}
} // namespace

TEST (TypefaceLookup, ServesTheEmbeddedFaceForEveryNameAndRobotoBoldForAnyOther)
{
    KoVARDELO_CLAF_Common style;
    ASSERT_EQ (juce::Font::getDefaultSansSerifFontName(), "<Sans-Serif>");

    for (const auto& c : kFaceCases)
        for (int flags : { (int) juce::Font::plain, (int) juce::Font::bold, (int) (juce::Font::bold | juce::Font::italic) })
            EXPECT_EQ (describe (style.getTypefaceForFont (juce::Font (c.typefaceName, 12.0f, flags))), expected (c))
                << "typeface name \"" << c.typefaceName << "\", style flags " << flags;

    EXPECT_EQ (KoEmbeddedTypefaces::getTypefaceNames().size(), 11);
}

TEST (TypefaceLookup, StaysCorrectThroughTheFrameworksCacheWhenEntriesAreEvicted)
{
    // The editor-wide look is the Desktop default here. Eleven names in two styles are more
    // than the framework's cache holds, so every round evicts and asks the lookup again.
    juce::Typeface::clearTypefaceCache();

    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 11; ++i)
            for (int flags : { (int) juce::Font::bold, (int) juce::Font::plain })
            {
                const auto& c = kFaceCases[i];
                EXPECT_EQ (describe (juce::Font (c.typefaceName, 20.0f, flags).getTypefacePtr()), expected (c))
                    << "round " << round << ", \"" << c.typefaceName << "\"";
            }
}

TEST (TypefaceLookup, EachStyleServesTheLookup)
{
    KoVARDELO_CLAF_Knob4 knob;
    KoVARDELO_CLAF_FlatComboBox combo;
    KoCLAF_MidiMuteButton button;

    for (juce::LookAndFeel* style : std::initializer_list<juce::LookAndFeel*> { &knob, &combo, &button })
    {
        EXPECT_EQ (describe (style->getTypefaceForFont (juce::Font ("Nevis", 10.0f, juce::Font::bold))), expected (kFaceCases[7]));
        EXPECT_EQ (describe (style->getTypefaceForFont (juce::Font (10.0f))), expected (kFaceCases[0]));
    }
}

namespace
{
struct GlyphCase
{
    const char* typefaceName;
    juce::juce_wchar character;
    juce::Point<float> inside;    // in font units x 100, baseline at y = 0
    juce::Point<float> outside;
};

// Points near each arrow's head lie inside the glyph, points where the head is not lie outside.
const GlyphCase kGlyphCases[] = {
    { "Arrows",  'Q', { 50.0f, -30.0f }, { 50.0f, -60.0f } },   // pointing right
    { "Arrows",  'R', { 10.0f, -30.0f }, { 10.0f, -60.0f } },   // pointing left
    { "Arrows2", 'J', { 42.0f, -64.0f }, { 70.0f,   4.0f } },   // pointing up
    { "Arrows2", 'H', { 42.0f,  -8.0f }, { 10.0f, -60.0f } },   // down onto a bar
    { "Arrows2", 's', { 10.0f, -30.0f }, { 10.0f, -60.0f } },   // to a middle bar
    { "Arrows3", 'W', { 70.0f, -30.0f }, { 70.0f, -60.0f } },   // pointing right
};
} // namespace

TEST (TypefaceLookup, ArrowGlyphsPointTheirWayAndSitInTheMiddleOfTheLine)
{
    for (const auto& c : kGlyphCases)
    {
        const juce::Font font (KoEmbeddedTypefaces::createTypeface (c.typefaceName));
        const auto sized = font.withHeight (100.0f);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (sized, juce::String::charToString (c.character), 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const auto bounds = outline.getBounds();

        SCOPED_TRACE (juce::String (c.typefaceName) + " '" + juce::String::charToString (c.character) + "'");
        ASSERT_FALSE (bounds.isEmpty());
        EXPECT_TRUE (outline.contains (c.inside));
        EXPECT_FALSE (outline.contains (c.outside));

        // Centred on the middle of the line box (ascent 80, descent 20), so centred
        // justification and rotation about the text area's centre keep it in place.
        EXPECT_NEAR (bounds.getCentreY(), -30.0f, 1.0f);
        EXPECT_GE (bounds.getX(), 0.0f);
        EXPECT_LE (bounds.getRight(), sized.getStringWidthFloat (juce::String::charToString (c.character)));
    }
}
