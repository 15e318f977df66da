#pragma once

#include "lookandfeel/KoStyleDrawing.h"

#include <cmath>

// Small steps shared by the button styles.
namespace KoButtonDrawing
{
inline juce::Colour buttonColour (const juce::Button& b, int colourId)  { return b.findColour (colourId); }

// Button colour on/off by the toggle state.
inline juce::Colour byToggle (const juce::Button& b, int onId, int offId)
{
    return b.findColour (b.getToggleState() ? onId : offId);
}

// The shared text steps, for the button styles' unqualified calls.
using KoStyleDrawing::drawText;
using KoStyleDrawing::heightOf;
using KoStyleDrawing::truncHeightOf;

// As drawText, into the inset text box for insetFontHeight. A box that would squeeze the
// text below half its width (the insets of a small editor's narrow buttons leave a few
// pixels or none) grows about its centre to the text's width, within the button, so that
// the text still shows whole and legible.
inline void drawInsetText (KoVARDELO_CLAF_Common& style, juce::Graphics& g, juce::Button& button,
                           const juce::String& text, const juce::Font& font, juce::Colour colour,
                           float insetFontHeight, float minimumScale)
{
    auto box = KoVARDELO_CLAF_Common::getInsetTextBox (button, insetFontHeight);
    const auto textWidth = font.getStringWidthFloat (text.trim());

    if ((float) box.getWidth() < textWidth * juce::jmax (minimumScale, 0.5f))
    {
        const auto width = juce::jmin (button.getWidth(), juce::jmax (box.getWidth(), (int) std::ceil (textWidth) + 1));
        box = box.withSizeKeepingCentre (width, box.getHeight()).constrainedWithin (button.getLocalBounds());
    }

    if (box.getWidth() > 0)
        drawText (style, g, text, box, font, colour, minimumScale);
}

// The texts "Q" and "R" drawn as arrows in the "Arrows" font at 0.95 of the height, any other
// text in the given font; the inset box comes from the text font's height either way.
inline void drawTextOrArrow (KoVARDELO_CLAF_Common& style, juce::Graphics& g, juce::TextButton& button,
                             const juce::Font& textFont, juce::Colour colour)
{
    const auto text = button.getButtonText();
    const auto arrow = text == "Q" || text == "R";
    const auto font = arrow ? KoVARDELO_CLAF_Common::boldFont ("Arrows", 0.95f * (float) button.getHeight()) : textFont;
    drawInsetText (style, g, button, text, font, colour, textFont.getHeight(), 0.5f);
}

inline juce::Font boldFont (const char* typeface, float height)
{
    return KoVARDELO_CLAF_Common::boldFont (typeface, height);
}
} // namespace KoButtonDrawing
