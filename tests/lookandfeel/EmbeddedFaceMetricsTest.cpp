// The embedded faces measure and draw the same in every build: the table holds what the
// Linux build gives (FreeType), and the Windows build (GDI, run under wine) must give it too.

#include "KoStyleTestSupport.h"

#include "lookandfeel/KoEmbeddedTypefaces.h"

namespace
{
const char* const kText = "Step 16: Agy 0123456789";

struct FaceMetrics
{
    const char* typefaceName;
    float ascent, width;          // of kText at height 100
    juce::Rectangle<float> ink;   // the bounds of its outlines, baseline at y = 0
    double inkArea;               // the area they enclose
};

// From the Linux build.
const FaceMetrics kLinuxMetrics[] = {
    { "Robot Bold",                 79.167f,  999.875f, { 2.917f, -61.542f,  992.542f,  79.750f }, 25841.4 },
    { "Robot Medium",               79.167f,  988.875f, { 3.083f, -61.500f,  980.750f,  79.708f }, 22237.9 },
    { "Robot Regular",              79.167f,  975.375f, { 3.375f, -61.500f,  966.375f,  79.708f }, 17712.8 },
    { "Robot Bold Italic",          79.167f,  971.708f, { 1.333f, -61.708f,  968.500f,  80.083f }, 25106.0 },
    { "DSEG7ClassicMini Regular",  100.000f, 1630.400f, { 9.900f, -100.000f, 1610.600f, 100.000f }, 46804.1 },
    { "DSEG14ClassicMini Regular", 100.000f, 1630.400f, { 9.900f, -100.000f, 1610.600f, 100.000f }, 32476.2 },
    { "Distant Galaxy",             83.333f, 1512.500f, { 0.000f, -56.250f, 1510.834f,  70.833f }, 50478.5 },
    { "Nevis",                      76.087f, 1197.717f, { 1.522f, -73.043f, 1191.033f,  96.902f }, 39269.7 },
};

// The area the outlines enclose: the signed areas of the flattened contours summed, so
// that counters (inner contours, wound the other way) are taken out. Curves bent another
// way change it even where the bounds stay.
double inkArea (const juce::Path& outline)
{
    double twice = 0;

    for (juce::PathFlatteningIterator i (outline, {}, 0.001f); i.next();)
        twice += (double) i.x1 * i.y2 - (double) i.x2 * i.y1;

    return std::abs (twice) / 2;
}

FaceMetrics measure (const char* typefaceName)
{
    const auto font = juce::Font (KoEmbeddedTypefaces::createTypeface (typefaceName)).withHeight (100.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, kText, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return { typefaceName, font.getAscent(), font.getStringWidthFloat (kText), outline.getBounds(), inkArea (outline) };
}

// Every embedded face loaded at once, as in the editor.
struct AllFacesLoaded
{
    std::vector<juce::Typeface::Ptr> faces;

    AllFacesLoaded()
    {
        for (const auto& name : KoEmbeddedTypefaces::getTypefaceNames())
            faces.push_back (KoEmbeddedTypefaces::createTypeface (name));
    }
};
} // namespace

TEST (EmbeddedFaceMetrics, EveryFaceMeasuresAndDrawsAsInTheLinuxBuild)
{
    const AllFacesLoaded loaded;
    ASSERT_EQ (std::size (kLinuxMetrics) + 3, (size_t) KoEmbeddedTypefaces::getTypefaceNames().size());   // and three drawn in code

    for (const auto& expected : kLinuxMetrics)
    {
        SCOPED_TRACE (expected.typefaceName);
        const auto m = measure (expected.typefaceName);
        constexpr float tolerance = 0.05f;   // of a height of 100

        EXPECT_NEAR (m.ascent, expected.ascent, tolerance);
        EXPECT_NEAR (m.width, expected.width, tolerance);
        EXPECT_NEAR (m.ink.getX(), expected.ink.getX(), tolerance);
        EXPECT_NEAR (m.ink.getY(), expected.ink.getY(), tolerance);
        EXPECT_NEAR (m.ink.getWidth(), expected.ink.getWidth(), tolerance);
        EXPECT_NEAR (m.ink.getHeight(), expected.ink.getHeight(), tolerance);
        EXPECT_NEAR (m.inkArea, expected.inkArea, expected.inkArea * 0.001);
    }
}

TEST (EmbeddedFaceMetrics, HeavierRobotoWeightsDrawWiderAndDarker)
{
    const AllFacesLoaded loaded;
    const auto bold = measure ("Robot Bold"), medium = measure ("Robot Medium"), regular = measure ("Robot Regular");

    EXPECT_GT (bold.width, medium.width + 5.0f);
    EXPECT_GT (medium.width, regular.width + 5.0f);
    EXPECT_GT (bold.inkArea, medium.inkArea * 1.1);
    EXPECT_GT (medium.inkArea, regular.inkArea * 1.1);
}
