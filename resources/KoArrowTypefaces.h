#pragma once

#include <juce_graphics/juce_graphics.h>

// The three arrow faces are drawn by us as custom typefaces, so that font heights, text
// fitting, justification and rotation treat their glyphs like any other text.
//
// Glyphs are normalised to a font height of 1 with the baseline at 0 and an ascent of 0.8;
// every glyph is centred on the middle of that line box (y = -0.3), so a centred glyph sits
// in the middle of its text area and turns about it when the drawing is rotated.

// "Arrows": "Q" an arrow pointing right, "R" an arrow pointing left.
juce::Typeface::Ptr createKoArrowsTypeface();

// "Arrows2": "J" an arrow pointing up, "H" an arrow pointing down onto a bar (to the bottom),
// "s" two arrows meeting at a middle bar (to the centre).
juce::Typeface::Ptr createKoArrows2Typeface();

// "Arrows3": "W" a broad arrow pointing right.
juce::Typeface::Ptr createKoArrows3Typeface();
