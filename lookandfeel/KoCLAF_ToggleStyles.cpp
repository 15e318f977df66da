/*
 * Paints the toggle-button styles: step LEDs, on/off and lock LEDs, the slave selector, sliding
 * switches, polarity, tie/mute, MIDI-mute and key buttons. The on/off, lock and slave styles share
 * one LED frame whose outline, hover darkening, insets and face corner come from a LedFrame value,
 * and they share one bold text drawing. The other styles paint their own bodies. Most colours come
 * from the button's colour ids through the KoButtonDrawing helpers, and most sizes are proportions
 * of the button's width or height.
 */
#include "engine/KoValueTexts.h"
#include "lookandfeel/KoButtonDrawing.h"
#include "lookandfeel/KoCLAF_ButtonStyles.h"

using namespace juce;
using namespace KoButtonDrawing;

namespace
{
// The LED frame shared by the on/off, lock and slave toggles.
struct LedFrame
{
    bool blackStroke;       // a 0xff030303 rounded outline over the body
    bool darkerWhenOver;    // the on face darkens while hovered
    bool sameInsetAllSides; // the face inset of the sides also at top and bottom
    // Corner radius of the inset face.
    float faceCorner;
};

void drawLedFrame (Graphics& g, Button& button, bool isMouseOver, const LedFrame& frame)
{
    const auto b = button.getLocalBounds();
    const auto on = button.getToggleState();
    const auto off = buttonColour (button, TextButton::buttonColourId);

    g.setColour (off);
    g.fillRoundedRectangle (b.toFloat(), 0.4f);

    if (frame.blackStroke)
    {
        g.setColour (Colour (0xff030303));
        g.drawRoundedRectangle (b.toFloat(), 0.4f, 1.0f);
    }

    auto face = off;

    if (on)
    {
        face = buttonColour (button, TextButton::buttonOnColourId);

        if (frame.darkerWhenOver && isMouseOver)
            face = face.darker (0.12f);
    }

    // The face is inset by 5 % of the width and 10 % of the height, at least 2 each. On a 60 x 20
    // button, this gives dx = 3 and dy = 2; with equal insets, dy would be 3 too.
    const auto dx = jmax (2, (int) (0.05 * b.getWidth()));
    const auto dy = frame.sameInsetAllSides ? dx : jmax (2, (int) (0.1 * b.getHeight()));
    g.setColour (face);
    g.fillRoundedRectangle (b.reduced (dx, dy).toFloat(), frame.faceCorner);

    // When on, a square edge in the on text colour at 70 % frames the button; when off, the edge
    // is the body colour.
    g.setColour (on ? koWithAlpha (buttonColour (button, TextButton::textColourOnId), 0.7f) : off);
    g.drawRect (b.toFloat(), 1.0f);
}

void drawLedFrameText (KoVARDELO_CLAF_Common& style, Graphics& g, TextButton& button, const String& text, float height)
{
    // The text spans the whole button, and its colour follows the toggle state between the on and
    // off text colour ids.
    drawText (style, g, text, button.getLocalBounds(), boldFont ("Robot Bold", height),
              byToggle (button, TextButton::textColourOnId, TextButton::textColourOffId), 0.3f);
}
} // namespace

//==============================================================================
void KoVARDELO_StepLed::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();

    // The paths are rebuilt only when the width differs from cachedWidth.
    if (w != cachedWidth)
    {
        cachedWidth = w;
        outlinePath.clear();
        outlinePath.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
        innerPath = outlinePath;
        // Scaling by 0.86 and 0.7, then shifting by the leftover halves, centres the inner face.
        // With w = 40 and h = 20, it spans x 2.8 to 37.2 and y 3 to 17.
        innerPath.applyTransform (AffineTransform (0.86f, 0.0f, 0.14f * (float) (w / 2),
                                                   0.0f, 0.7f, 0.3f * (float) (h / 2)));
    }

    g.setColour (Colour (0xff101010));
    g.fillPath (outlinePath);

    // The face takes the on or off button colour by the toggle state over the near-black outline
    // path.
    g.setColour (koWithAlpha (byToggle (button, TextButton::buttonOnColourId, TextButton::buttonColourId), 0.99f));
    g.fillPath (innerPath);
}

// Step LEDs show no text.
void KoVARDELO_StepLed::drawButtonText (Graphics&, TextButton&, bool, bool) {}

//==============================================================================
void KoVARDELO_CLAF_StepOnOff2::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Black outline, darker on face when hovered, separate vertical inset and a 0.9 face corner.
    drawLedFrame (g, button, isMouseOver, { true, true, false, 0.9f });
}

void KoVARDELO_CLAF_StepOnOff2::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text is "ON" or "OFF" by the toggle state, not the button's own text.
    drawLedFrameText (*this, g, button, button.getToggleState() ? "ON" : "OFF", heightOf (button, 0.72f));
}

void KoCLAF_MidiLockButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Same frame as the on/off LED; only the text differs.
    drawLedFrame (g, button, isMouseOver, { true, true, false, 0.9f });
}

void KoCLAF_MidiLockButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    drawLedFrameText (*this, g, button, button.getButtonText(), heightOf (button, 0.78f));
}

void KoVARDELO_CLAF_SlaveButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // No black outline or hover darkening, and the width-based inset on all four sides. Hovering
    // adds a light outline on top.
    drawLedFrame (g, button, isMouseOver, { false, false, true, 1.5f });

    if (isMouseOver)
    {
        g.setColour (koWithAlpha (Colour (0xffdddddd), 0.6f));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void KoVARDELO_CLAF_SlaveButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // "Custom" is drawn larger than other labels, and the height is rounded to a whole number.
    const auto factor = button.getButtonText() == "Custom" ? 0.85f : 0.68f;
    drawLedFrameText (*this, g, button, button.getButtonText(), (float) roundToInt (heightOf (button, factor)));
}

//==============================================================================
void KoCLAF_SlidingSwitch::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // Only the font and colour are set here; no text is drawn.
    g.setFont (boldFont ("Robot Bold", heightOf (button, 0.45f)));
    g.setColour (buttonColour (button, TextButton::textColourOnId));
}

Font KoCLAF_SlidingSwitch::getTextButtonFont (TextButton&, int buttonHeight)
{
    // The height is 60 % of the button height, capped at 15: a 20-pixel button gives 12, and a
    // 30-pixel one gives 15.
    return Font (jmin (15.0f, (float) buttonHeight * 0.6f));
}

int KoCLAF_SlidingSwitch::getTextButtonWidthToFitText (TextButton& button, int buttonHeight)
{
    // One button height is added to the text width as padding.
    return getTextButtonFont (button, buttonHeight).getStringWidth (button.getButtonText()) + buttonHeight;
}

void KoVARDELO_CLAF_LfoRateSyncButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                                             bool isMouseOver, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto onColour = buttonColour (button, TextButton::buttonOnColourId);

    if (isMouseOver)
    {
        g.setColour (Colour (0x44000000));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }

    // Each label takes the top 38 % of the height and half the width. A 100 x 40 button gives
    // labels at { 0, 0, 50, 15 } and { 50, 0, 50, 15 }.
    const auto left = Rectangle<int> (0, 0, w, (int) (0.38f * (float) h)).withTrimmedRight ((int) (0.5f * (float) w));
    const auto right = left.translated (left.getWidth(), 0);

    // The track is inset by 15 % of the width at each side. At 100 x 40, it is { 15, 18, 70, 20 }.
    const auto g0 = (int) (0.15f * (float) w);
    const auto tx = g0, ty = (int) (0.465f * (float) h);
    const auto tw = jmax (0, w - 2 * g0), th = jmax (0, (int) (0.5f * (float) h));
    const Rectangle<float> track ((float) tx, (float) ty, (float) tw, (float) th);

    g.setColour (buttonColour (button, TextButton::buttonColourId));
    g.fillRoundedRectangle (track, 8.0f);
    g.setColour (koWithAlpha (onColour, 0.7f));
    g.drawRoundedRectangle (track, 8.0f, 1.0f);

    // The thumb's x is measured from the button's left edge, not from the track's.
    const auto s = (int) (0.31f * (float) tw);
    // In that example, the thumb is 21 across, at x = 58 when on and 19 when off, and its top is y
    // = 18.
    const auto thumbX = button.getToggleState() ? (int) (0.836f * (float) tw) : (int) (0.28f * (float) tw);
    const Rectangle<float> thumb ((float) thumbX, (float) (ty + th / 2 - s / 2), (float) s, (float) s);

    Path circle;
    circle.addEllipse (thumb);
    // The shadow blurs by half the thumb size and is pushed down-right by 8 % and 15 % of it, so
    // the thumb sits raised over the track.
    DropShadow (Colour (0xff000000), s / 2, { (int) (0.08f * (float) s), (int) (0.15f * (float) s) })
        .drawForPath (g, circle);
    g.setColour (onColour);
    g.fillEllipse (thumb);
    g.setColour (koWithAlpha (onColour.brighter (0.1f), 0.3f));
    g.drawEllipse (thumb, 0.02f * (float) w);

    const auto labelFont = boldFont ("Robot Medium", 0.33f * (float) h);
    const auto labelColour = buttonColour (button, TextButton::textColourOnId);
    // The first name sits at the left and the second at the right above the track, both always in
    // the on text colour.
    drawText (*this, g, kRateSyncNames[0], left, labelFont, labelColour, 0.5f, Justification::centredLeft);
    drawText (*this, g, kRateSyncNames[1], right, labelFont, labelColour, 0.5f, Justification::centredRight);
}

//==============================================================================
void koCLAF_OnOffSwitch::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto b = button.getLocalBounds();
    const auto on = button.getToggleState();

    if (isMouseOver)
    {
        g.setColour (Colour (0x44000000));
        g.drawRect (b.toFloat(), 1.0f);
    }

    g.setColour (Colour (0xff222222));
    // The body colour and the thumb colours are fixed and do not come from the button.
    g.fillRoundedRectangle (b.toFloat(), 4.2f);

    const auto m = (int) (0.31f * (float) w);
    // On a 60 x 24 button, the thumb is 18 across, at x = 38 when on and x = 6 when off, with its
    // top at y = 3.
    const auto thumbX = on ? (int) (0.635f * (float) w) : (int) (0.103f * (float) w);
    const Rectangle<float> thumb ((float) thumbX, (float) (h / 2 - m / 2), (float) m, (float) m);
    g.setColour (Colour (0xffdcdcdc));
    g.fillEllipse (thumb);
    g.setColour (koWithAlpha (Colour (0xffb3b3b3).brighter (0.3f), 0.4f));
    g.drawEllipse (thumb, 0.02f * (float) w);

    // The text sits on the side away from the thumb. At 60 x 24, the text area is 20 high and the
    // font (int) 13.8 = 13.
    const auto area = b.reduced ((int) (0.15f * (float) w), (int) (0.1f * (float) h));
    drawText (*this, g, on ? "ON" : "OFF", area, boldFont ("Robot Medium", (float) (int) (0.69f * (float) area.getHeight())),
              Colour (0xffeeeeee), 0.5f, on ? Justification::centredLeft : Justification::centredRight);
}

//==============================================================================
void KoVARDELO_CLAF_TieMuteButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    const auto on = button.getToggleState();
    // The whole button is filled: near-opaque white when on, dark grey when off.
    g.fillAll (on ? Colour (0xddffffff) : Colour (0xff303030).brighter (0.05f));

    if (isMouseOver)
    {
        // The hover outline contrasts with the face and is 3 % of the width thick, which is zero
        // on buttons under 34 pixels wide.
        g.setColour (koWithAlpha (on ? Colours::black : Colours::white, 0.8f));
        g.drawRect (button.getLocalBounds(), (int) (0.03f * (float) button.getWidth()));
    }
}

void KoVARDELO_CLAF_TieMuteButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text colours are looked up in this look-and-feel, not on the button.
    drawText (*this, g, button.getButtonText(), button.getLocalBounds(), boldFont ("Robot Medium", heightOf (button, 0.83f)),
              findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId), 0.3f);
}

//==============================================================================
void KoVARDELO_CLAF_PolarityButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    const auto b = button.getLocalBounds();
    g.setColour (buttonColour (button, TextButton::buttonColourId));
    g.fillRect (b);

    // The on face is inset by 5 % of the height, at least 1, and is less than half wide. On a 40 x
    // 20 button, r is { 1, 1, 18, 18 }, and the face lands at x = 1 when off and x = 20 when on.
    auto r = b.reduced (jmax (1, (int) (0.05f * (float) b.getHeight())));
    r.removeFromRight ((int) (0.51f * (float) b.getWidth()));

    // Under the "+" half when off, under the "-" half when on.
    const auto x = button.getToggleState() ? (int) (0.5f * (float) b.getWidth()) : r.getX();
    g.setColour (buttonColour (button, TextButton::buttonOnColourId));
    g.fillRect (x, r.getY(), r.getWidth(), r.getHeight());
}

void KoVARDELO_CLAF_PolarityButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto b = button.getLocalBounds();
    const auto left = b.withTrimmedRight ((int) (0.5f * (float) b.getWidth()));
    const auto right = left.translated (left.getWidth(), 0);
    const auto font = boldFont ("Robot Bold", truncHeightOf (button, 0.96f));
    const auto on = button.getToggleState();

    // The covered half's label is dark and the uncovered one grey, so the labels swap shades with
    // the toggle state.
    drawText (*this, g, kSwingPolarityNames[0], left, font, Colour (on ? 0xff959595 : 0xff020202), 0.5f);
    drawText (*this, g, kSwingPolarityNames[1], right, font, Colour (on ? 0xff020202 : 0xff959595), 0.5f);
}

//==============================================================================
void KoCLAF_MidiMuteButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Fixed light face when on and dark when off, a little brighter under the mouse, inside a
    // black one-pixel edge.
    auto face = Colour (button.getToggleState() ? 0xffcccccc : 0xff161616);
    g.fillAll (isMouseOver ? face.brighter (0.1f) : face);

    g.setColour (Colour (0xff000000));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

void KoCLAF_MidiMuteButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text is dark on the light on face and grey on the dark off face.
    drawTextOrArrow (*this, g, button, boldFont ("Robot Medium", truncHeightOf (button, 0.72f)),
                     Colour (button.getToggleState() ? 0xff121212 : 0xff9f9f9f));
}

//==============================================================================
void KoCLAF_CustomKeyCompKeyButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Everything is drawn one pixel in from the bounds, the black outline included.
    const auto r = button.getLocalBounds().reduced (1);
    const auto off = buttonColour (button, TextButton::buttonColourId);

    if (button.getToggleState())
    {
        // The translucent on colour lies over the off colour.
        g.setColour (off);
        g.fillRect (r);
        // Hovering brightens the on colour by 0.8 instead of 0.3.
        g.setColour (koWithAlpha (buttonColour (button, TextButton::buttonOnColourId), 0.7f).brighter (isMouseOver ? 0.8f : 0.3f));
        g.fillRect (r);
    }
    else
    {
        // An off key under the mouse brightens by 0.6.
        g.setColour (isMouseOver ? off.brighter (0.6f) : off);
        g.fillRect (r);
    }

    g.setColour (Colour (0xff040404));
    g.drawRect (r.toFloat(), 1.0f);
}

// Keys show no text.
void KoCLAF_CustomKeyCompKeyButton::drawButtonText (Graphics&, TextButton&, bool, bool) {}
