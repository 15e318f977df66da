#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// Drawing steps shared by several style classes.
namespace KoStyleDrawing
{
// Draws the text as Graphics::drawFittedText does, in the current font, with one difference:
// a single line that is too wide for the area even at the minimum horizontal scale is drawn
// in a font just small enough for it, where the framework would cut it short with an
// ellipsis ("1/..."), so that the styles' texts show whole at every size of the editor.
void drawWholeFittedText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification, int maximumNumberOfLines, float minimumHorizontalScale);

// Sets the font and colour and draws the text fitted on one line.
inline void drawText (KoVARDELO_CLAF_Common& style, juce::Graphics& g, const juce::String& text,
                      juce::Rectangle<int> area, const juce::Font& font, juce::Colour colour, float minimumScale,
                      juce::Justification justification = juce::Justification::centred)
{
    g.setFont (font);
    g.setColour (colour);
    style.drawStyleText (g, text, area, justification, 1, minimumScale);
}

// A proportion of the component's height, and the same truncated to whole pixels.
inline float heightOf (const juce::Component& c, float factor)       { return factor * (float) c.getHeight(); }
inline float truncHeightOf (const juce::Component& c, float factor)  { return (float) (int) heightOf (c, factor); }

// Shades a path: a vertical gradient from base.brighter (brighten) at the top to
// base.darker (darken) at height, a light line moved down by 1 and squeezed to the height,
// and a dark line along the path.
void drawShadedShape (juce::Graphics&, const juce::Path&, juce::Colour base, float height,
                      float brighten, float darken);

// Fills the pointer bar of a rotary knob: the rectangle (-w/2, -0.8 r, w, length) turned by
// angle and moved to the centre.
void fillKnobPointer (juce::Graphics&, juce::Path& pointer, juce::Point<float> centre, float radius,
                      float width, float length, float angle, juce::Colour);

// The square that holds the body of the shaded knobs: 0.84 of the ring's bounds width,
// centred on the knob centre.
juce::Rectangle<float> knobOuterSquare (juce::Rectangle<float> ringBounds, juce::Point<float> centre);

// The body square: the outer square narrowed by 0.02 of its width on each side.
juce::Rectangle<float> knobBodySquare (juce::Rectangle<float> outerSquare, juce::Point<float> centre);

// The shaded body of the step and LFO knobs: drop shadow, dark ellipse, radial and linear
// shading, a dark base and a coloured cap. bodyBounds is E; the cap is the base M shrunk by
// capInset on every side.
void drawShadedKnobBody (juce::Graphics&, const juce::Path& bodyPath, const juce::Path& shadowPath,
                         juce::Rectangle<float> bodyBounds, juce::Rectangle<float> capBase,
                         float capInset, juce::Colour capColour);

// The body base colour of the shaded knobs: black brightened by 0.2 (0xff2a2a2a).
juce::Colour knobBodyBase();
} // namespace KoStyleDrawing
