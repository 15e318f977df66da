/*
 * Builds the three arrow typefaces from hand-drawn polygons. makeFace gives each face its name, an
 * ascent of 0.8 and a space glyph, and each create function then adds its arrow paths as glyphs.
 * The "Arrows" face draws a single right arrow, squeezes it to the narrow advance, and mirrors
 * that path to make its left arrow.
 */
#include "resources/KoArrowTypefaces.h"

namespace
{
constexpr float kAscent = 0.8f;
constexpr float kAdvance = 0.84f;
constexpr float kNarrowAdvance = 0.6f;

// A closed polygon through the given points (x, y pairs).
void addPolygon (juce::Path& path, std::initializer_list<float> xy)
{
    // There must be at least three points, given as whole x, y pairs.
    jassert (xy.size() >= 6 && xy.size() % 2 == 0);
    auto p = xy.begin();
    path.startNewSubPath (p[0], p[1]);

    for (p += 2; p != xy.end(); p += 2)
        path.lineTo (p[0], p[1]);

    path.closeSubPath();
}

juce::Path mirroredHorizontally (const juce::Path& path, float advance)
{
    auto copy = path;
    // Each x maps to advance - x, so the mirrored glyph stays inside [0, advance]. For example, x
    // 0.043 becomes 0.557.
    copy.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (advance, 0.0f));
    return copy;
}

juce::ReferenceCountedObjectPtr<juce::CustomTypeface> makeFace (const char* name)
{
    juce::ReferenceCountedObjectPtr<juce::CustomTypeface> face (new juce::CustomTypeface());
    face->setCharacteristics (name, "Regular", kAscent, 0);
    // The space glyph has an empty path and an advance of 0.42.
    face->addGlyph (' ', {}, kAdvance * 0.5f);
    return face;
}
} // namespace

juce::Typeface::Ptr createKoArrowsTypeface()
{
    auto face = makeFace ("Arrows");

    juce::Path right;
    addPolygon (right, { 0.06f, -0.40f,  0.44f, -0.40f,  0.44f, -0.64f,  0.78f, -0.30f,
                         0.44f,  0.04f,  0.44f, -0.20f,  0.06f, -0.20f });

    // The header's arrow buttons are narrow: these two arrows are drawn narrower, so that a
    // fitted arrow keeps its shape in them instead of turning into an ellipsis.
    right.applyTransform (juce::AffineTransform::scale (kNarrowAdvance / kAdvance, 1.0f));
    // After the squeeze by 0.6 / 0.84, the tip at x 0.78 lands near 0.557, inside the 0.6 advance.
    face->addGlyph ('Q', right, kNarrowAdvance);
    face->addGlyph ('R', mirroredHorizontally (right, kNarrowAdvance), kNarrowAdvance);
    return face;
}

juce::Typeface::Ptr createKoArrows2Typeface()
{
    auto face = makeFace ("Arrows2");

    juce::Path up;
    addPolygon (up, { 0.42f, -0.68f,  0.76f, -0.34f,  0.54f, -0.34f,  0.54f,  0.08f,
                      0.30f,  0.08f,  0.30f, -0.34f,  0.08f, -0.34f });

    juce::Path toBottom;
    addPolygon (toBottom, { 0.32f, -0.68f,  0.52f, -0.68f,  0.52f, -0.34f,  0.74f, -0.34f,
                            0.42f, -0.04f,  0.10f, -0.34f,  0.32f, -0.34f });
    // This second subpath of the same glyph is the bar just below the baseline, from y 0 to 0.08.
    addPolygon (toBottom, { 0.06f, 0.00f,  0.78f, 0.00f,  0.78f, 0.08f,  0.06f, 0.08f });

    juce::Path toCentre;
    addPolygon (toCentre, { 0.34f, -0.68f,  0.50f, -0.68f,  0.50f, -0.58f,  0.66f, -0.58f,
                            0.42f, -0.40f,  0.18f, -0.58f,  0.34f, -0.58f });
    addPolygon (toCentre, { 0.06f, -0.34f,  0.78f, -0.34f,  0.78f, -0.26f,  0.06f, -0.26f });
    // The lower arrow points up at the middle bar, mirroring the upper one about y -0.30.
    addPolygon (toCentre, { 0.34f,  0.08f,  0.34f, -0.02f,  0.18f, -0.02f,  0.42f, -0.20f,
                            0.66f, -0.02f,  0.50f, -0.02f,  0.50f,  0.08f });

    face->addGlyph ('J', up, kAdvance);
    face->addGlyph ('H', toBottom, kAdvance);
    face->addGlyph ('s', toCentre, kAdvance);
    return face;
}

juce::Typeface::Ptr createKoArrows3Typeface()
{
    auto face = makeFace ("Arrows3");

    juce::Path right;
    // The sixth point sits back at x 0.40, which cuts a notch into the tail and leaves a broad
    // chevron.
    addPolygon (right, { 0.04f, -0.64f,  0.36f, -0.64f,  0.80f, -0.30f,  0.36f,  0.04f,
                         0.04f,  0.04f,  0.40f, -0.30f });

    face->addGlyph ('W', right, kAdvance);
    return face;
}
