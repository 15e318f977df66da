#include "lookandfeel/KoStyleDrawing.h"

#include "lookandfeel/KoColourAlpha.h"

#include <algorithm>
#include <vector>

namespace KoStyleDrawing
{
void drawWholeFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, int maximumNumberOfLines, float minimumHorizontalScale)
{
    const auto line = text.trim();
    const auto font = g.getCurrentFont();
    const float scale = minimumHorizontalScale > 0.0f ? minimumHorizontalScale : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const float squeezedWidth = font.getStringWidthFloat (line) * scale;

    // The framework squeezes a line down to the minimum scale and elides what still does not
    // fit (a line of several allowed is split first, so only a single line is taken here).
    if (maximumNumberOfLines <= 1 && ! line.containsAnyOf ("\r\n") && area.getWidth() > 0 && squeezedWidth > (float) area.getWidth())
    {
        const juce::Graphics::ScopedSaveState state (g);
        // A little under the width, as the framework compares the squeezed line with half a
        // pixel to spare.
        g.setFont (font.withHeight (font.getHeight() * ((float) area.getWidth() - 1.0f) / squeezedWidth));
        g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
        return;
    }

    g.drawFittedText (text, area, justification, maximumNumberOfLines, minimumHorizontalScale);
}

void drawShadedShape (juce::Graphics& g, const juce::Path& path, juce::Colour base, float height,
                      float brighten, float darken)
{
    using namespace juce;

    g.setGradientFill (ColourGradient (base.brighter (brighten), 0.0f, 0.0f,
                                       base.darker (darken), 0.0f, height, false));
    g.fillPath (path);

    const auto brightness = base.getBrightness();
    g.setColour (koWithAlpha (Colours::white, 0.4f * base.getFloatAlpha() * brightness * brightness));
    g.strokePath (path, PathStrokeType (1.0f),
                  AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, (height - 1.6f) / height));

    g.setColour (koWithAlpha (Colours::black, 0.4f * base.getFloatAlpha()));
    g.strokePath (path, PathStrokeType (1.0f));
}

void fillKnobPointer (juce::Graphics& g, juce::Path& pointer, juce::Point<float> centre, float radius,
                      float width, float length, float angle, juce::Colour colour)
{
    pointer.clear();
    pointer.addRectangle (-0.5f * width, -0.8f * radius, width, length);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre.x, centre.y));
    g.setColour (colour);
    g.fillPath (pointer);
}

juce::Rectangle<float> knobOuterSquare (juce::Rectangle<float> ringBounds, juce::Point<float> centre)
{
    const auto side = juce::jmax (0.0f, ringBounds.getWidth() - 2.0f * 0.08f * ringBounds.getWidth());
    return juce::Rectangle<float> (side, side).withCentre (centre);
}

juce::Rectangle<float> knobBodySquare (juce::Rectangle<float> outerSquare, juce::Point<float> centre)
{
    const auto side = juce::jmax (0.0f, outerSquare.getWidth() - 2.0f * 0.02f * outerSquare.getWidth());
    return juce::Rectangle<float> (side, side).withCentre (centre);
}

juce::Colour knobBodyBase()
{
    return juce::Colours::black.brighter (0.2f);
}

namespace
{
// A knob's blurred shadow depends only on its outline and offset, and an editor draws
// dozens of knobs of a few sizes: the shadow is blurred once per outline, as the framework's
// drop shadow does it, and kept as an image. Message thread only, as all painting.
void drawKnobShadow (juce::Graphics& g, const juce::Path& shadowPath, juce::Point<int> offset)
{
    using namespace juce;
    constexpr int radius = 4;

    struct Entry
    {
        Path outline;
        Point<int> offset;
        Point<int> origin;
        Image image;
    };
    static std::vector<Entry> cache;

    const auto found = std::find_if (cache.begin(), cache.end(), [&] (const Entry& e)
                                     { return e.offset == offset && e.outline == shadowPath; });

    if (found == cache.end())
    {
        const auto area = (shadowPath.getBounds().getSmallestIntegerContainer() + offset).expanded (radius + 1);

        if (area.getWidth() <= 2 || area.getHeight() <= 2)
            return;

        Image image (Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            Graphics shadowGraphics (image);
            shadowGraphics.setOrigin (-area.getPosition());
            DropShadow (koWithAlpha (Colours::black, 0.5f), radius, offset).drawForPath (shadowGraphics, shadowPath);
        }

        if (cache.size() >= 16)
            cache.erase (cache.begin());

        cache.push_back ({ shadowPath, offset, area.getPosition(), image });
        g.drawImageAt (image, area.getX(), area.getY());
        return;
    }

    g.drawImageAt (found->image, found->origin.x, found->origin.y);
}
} // namespace

void drawShadedKnobBody (juce::Graphics& g, const juce::Path& bodyPath, const juce::Path& shadowPath,
                         juce::Rectangle<float> e, juce::Rectangle<float> capBase,
                         float capInset, juce::Colour capColour)
{
    using namespace juce;
    const auto base = knobBodyBase();

    drawKnobShadow (g, shadowPath, { (int) (0.1f * e.getWidth()), (int) (0.15f * e.getHeight()) });

    g.setColour (base);
    g.fillEllipse (e);

    // The gradient points are in the widget's coordinates, not offset by the body's position.
    g.setGradientFill (ColourGradient (koWithAlpha (base.brighter (0.2f), 0.7f), 0.5f * e.getWidth(), 0.5f * e.getHeight(),
                                       koWithAlpha (base.darker (0.25f), 0.7f), 0.5f * e.getWidth(), e.getHeight(), true));
    g.fillPath (bodyPath);

    g.setGradientFill (ColourGradient (koWithAlpha (Colours::white, 0.1f), 0.0f, 0.0f,
                                       koWithAlpha (Colours::black, 0.1f), e.getWidth(), e.getHeight(), false));
    g.fillPath (bodyPath);

    g.setColour (base);
    g.fillEllipse (capBase);

    g.setColour (capColour);
    g.fillEllipse (capBase.reduced (capInset));
}
} // namespace KoStyleDrawing
