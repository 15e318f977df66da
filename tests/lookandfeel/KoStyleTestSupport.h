#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lookandfeel/KoLookAndFeel.h"

// Helpers for the style tests: a probe that records every fitted text a style draws and
// stands in for the pointer, and painting into images.

struct DrawnText
{
    juce::String text;
    juce::Rectangle<int> area;
    juce::Justification justification { juce::Justification::left };
    int maximumLines = 0;
    float minimumScale = 0.0f;
    juce::Font font;
};

// A style with the pointer under test control and its texts recorded. With fillTextAreas,
// each text's area is filled in the current colour instead of drawing the glyphs, so a pixel
// probe reads the text colour.
template <class Style>
struct Probe : Style
{
    bool over = false, overOrDragging = false, buttonDown = false;
    bool fillTextAreas = false;
    std::vector<DrawnText> texts;

    bool isPointerOver (const juce::Component&) override           { return over; }
    bool isPointerOverOrDragging (const juce::Component&) override { return overOrDragging; }
    bool isPointerButtonDown (const juce::Component&) override     { return buttonDown; }

    void drawStyleText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification j,
                        int lines, float minScale) override
    {
        texts.push_back ({ text, area, j, lines, minScale, g.getCurrentFont() });

        if (fillTextAreas)
            g.fillRect (area);
        else
            Style::drawStyleText (g, text, area, j, lines, minScale);
    }

    const DrawnText& lastText() const
    {
        static const DrawnText none {};
        return texts.empty() ? none : texts.back();
    }
};

// An image of the given size, transparent, painted by the function.
juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint);

// Paints a text button as the framework does (background, then text) with the given flags.
juce::Image paintButton (juce::LookAndFeel&, juce::TextButton&, bool over = false, bool down = false);

// Paints a component and its children.
juce::Image paintComponent (juce::Component&);

// A text button with the style applied, sized and coloured for the button tests.
void setUpButton (juce::TextButton&, juce::LookAndFeel&, int width, int height, const juce::String& text = {});

juce::uint32 argbAt (const juce::Image&, int x, int y);

// Number of pixels in the area whose colour is exactly the given one.
int countPixels (const juce::Image&, juce::Rectangle<int> area, juce::uint32 argb);

// Number of pixels in the area that are not fully transparent.
int countPainted (const juce::Image&, juce::Rectangle<int> area);

// Each channel within the tolerance.
void expectNearColour (juce::Colour actual, juce::Colour expected, int tolerance = 2);

bool imagesEqual (const juce::Image&, const juce::Image&);

// Writes a PNG into the renders folder of the build (KO_RENDER_DIR) for people to look at.
void writeRender (const juce::Image&, const juce::String& fileName);

// True when the font's typeface name is the given one and it is bold.
inline bool isBoldFace (const juce::Font& f, const char* typeface)
{
    return f.getTypefaceName() == typeface && f.isBold();
}
