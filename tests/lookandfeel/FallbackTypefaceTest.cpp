// Characters the embedded fonts lack (a preset named "My Lead ö 音") are drawn with a system
// typeface that has them, not as the font's empty box: read from the drawn pixels. Needs a
// typeface with CJK characters installed (scripts/packages.txt).

#include "KoStyleTestSupport.h"

#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "lookandfeel/KoFallbackTypeface.h"

using namespace juce;

namespace
{
const juce_wchar kCjk = 0x97f3;        // 音, in none of the embedded fonts
const juce_wchar kNoFont = 0xfdd0;     // a noncharacter: no font has it, each draws its box or nothing
const juce_wchar kHebrew = 0x5d0;      // א, in none of the embedded fonts nor in the typeface for 音

String withChar (const String& text, juce_wchar c)    { return text + String::charToString (c); }

Image drawOnBaseline (const Font& font, const String& text)
{
    return paintImage (300, 60, [&] (Graphics& g)
    {
        g.setColour (Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 10, 45);
    });
}

// The horizontal strokes of the ink in the columns from x on: bands of rows in which at
// least half of the ink's width is painted. The missing-glyph box has its top and bottom
// edges (and where its diagonals cross); 音 has six.
int horizontalStrokes (const Image& image, int x)
{
    Rectangle<int> ink;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int c = x; c < image.getWidth(); ++c)
            if (image.getPixelAt (c, y).getAlpha() > 0 && image.getPixelAt (c, y).getPerceivedBrightness() > 0.5f)
                ink = ink.isEmpty() ? Rectangle<int> (c, y, 1, 1) : ink.getUnion ({ c, y, 1, 1 });

    int strokes = 0;
    bool inStroke = false;

    for (int y = ink.getY(); y < ink.getBottom(); ++y)
    {
        int painted = 0;
        for (int c = ink.getX(); c < ink.getRight(); ++c)
            painted += image.getPixelAt (c, y).getPerceivedBrightness() > 0.5f ? 1 : 0;

        const bool stroke = 2 * painted >= ink.getWidth();
        strokes += stroke && ! inStroke ? 1 : 0;
        inStroke = stroke;
    }

    return strokes;
}

// The first column right of all ink.
int rightOfInk (const Image& image)
{
    int right = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.1f && image.getPixelAt (x, y).getAlpha() > 0)
                right = jmax (right, x + 1);

    return right;
}
} // namespace

// Each embedded text face draws 音 with the pixels of the system typeface that has it, and
// not as it draws a character no font has; characters it has stay its own.
TEST (FallbackTypeface, EachEmbeddedTextFaceDrawsACharacterItLacksWithASystemTypeface)
{
    const auto system = KoFallbackTypeface::findSystemTypefaceFor (kCjk);
    ASSERT_NE (system, nullptr) << "no installed typeface has U+97F3: install fonts-droid-fallback";
    RecordProperty ("system_typeface", system->getName().toStdString());
    const auto systemDrawing = drawOnBaseline (Font (system).withHeight (36.0f), withChar ({}, kCjk));

    for (const char* name : { "Robot Bold", "Robot Medium", "Robot Regular", "Robot Bold Italic", "Nevis" })
    {
        SCOPED_TRACE (name);
        const Font font (KoEmbeddedTypefaces::createTypeface (name));
        const auto drawn = drawOnBaseline (font.withHeight (36.0f), withChar ({}, kCjk));

        EXPECT_TRUE (imagesEqual (drawn, systemDrawing));
        EXPECT_FALSE (imagesEqual (drawn, drawOnBaseline (font.withHeight (36.0f), withChar ({}, kNoFont))));

        // Mixed with the font's own characters, each keeps its typeface: the text as wide
        // as its two parts.
        EXPECT_NEAR (font.getStringWidthFloat (withChar (String::fromUTF8 ("My Lead \xc3\xb6 "), kCjk)),
                     font.getStringWidthFloat (String::fromUTF8 ("My Lead \xc3\xb6 ")) + Font (system).withHeight (font.getHeight()).getStringWidthFloat (withChar ({}, kCjk)),
                     0.01f);
    }
}

// The header's preset name and the preset menu's items draw "My Lead ö 音" with the strokes
// of 音 after "My Lead ö ", where a character no font has shows the box (as 音 did).
TEST (FallbackTypeface, PresetNameAndPresetMenuItemsDrawTheCharacter)
{
    const auto prefix = String::fromUTF8 ("My Lead \xc3\xb6 ");

    KoCLAF_PresetNameLabel nameStyle;
    Label label;
    label.setLookAndFeel (&nameStyle);
    label.setColour (Label::textColourId, Colours::white);
    label.setJustificationType (Justification::centredLeft);
    label.setBounds (0, 0, 300, 40);

    const auto labelWith = [&] (const String& text)
    {
        label.setText (text, dontSendNotification);
        return paintComponent (label);
    };

    KoVARDELO_CLAF_FlatComboBox menuStyle;
    menuStyle.setColour (PopupMenu::textColourId, Colours::white);

    const auto itemWith = [&] (const String& text)
    {
        return paintImage (300, 40, [&] (Graphics& g)
        {
            menuStyle.drawPopupMenuItem (g, { 0, 0, 300, 40 }, false, true, false, false, false, text, {}, nullptr, nullptr);
        });
    };

    for (const auto& draw : { std::function<Image (const String&)> (labelWith), std::function<Image (const String&)> (itemWith) })
    {
        const int after = rightOfInk (draw (prefix)) + 1;

        EXPECT_GE (horizontalStrokes (draw (withChar (prefix, kCjk)), after), 4);
        EXPECT_LT (horizontalStrokes (draw (withChar (prefix, kNoFont)), after), 4);   // the box
    }

    label.setLookAndFeel (nullptr);
}

// The framework may drop a typeface and make it again for the same font, and its glyph
// caches know a glyph by font and number only: two typefaces of one font number a character
// they draw with a system typeface alike, whichever character each drew first, and the
// number gives the same outline in both.
TEST (FallbackTypeface, TwoTypefacesOfAFontNumberTheSystemTypefacesGlyphsAlike)
{
    ASSERT_NE (KoFallbackTypeface::findSystemTypefaceFor (kHebrew), KoFallbackTypeface::findSystemTypefaceFor (kCjk))
        << "needs U+05D0 and U+97F3 drawn by two installed typefaces";

    const auto first = KoEmbeddedTypefaces::createTypeface ("Robot Bold");
    const auto second = KoEmbeddedTypefaces::createTypeface ("Robot Bold");

    const auto glyphOf = [] (Typeface& face, juce_wchar c)
    {
        Array<int> glyphs;
        Array<float> offsets;
        face.getGlyphPositions (String::charToString (c), glyphs, offsets);
        return glyphs.size() == 1 ? glyphs[0] : -1;
    };

    const int firstGlyphs[] = { glyphOf (*first, kCjk), glyphOf (*first, kHebrew) };
    const int secondGlyphs[] = { glyphOf (*second, kHebrew), glyphOf (*second, kCjk) };

    EXPECT_EQ (firstGlyphs[0], secondGlyphs[1]);
    EXPECT_EQ (firstGlyphs[1], secondGlyphs[0]);

    for (const int glyph : firstGlyphs)
    {
        Path inFirst, inSecond;
        EXPECT_TRUE (first->getOutlineForGlyph (glyph, inFirst));
        EXPECT_TRUE (second->getOutlineForGlyph (glyph, inSecond));
        EXPECT_FALSE (inFirst.isEmpty());
        EXPECT_TRUE (inFirst == inSecond) << "another outline for the same number";
    }
}
