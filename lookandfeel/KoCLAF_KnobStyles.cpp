/*
 * Draws the rotary knobs: the cached Knob4, the LFO rate and shape knob, the depth and flat value
 * knobs, and a knob captioned with its name. Each drawRotarySlider turns the framework's position
 * and angle range into a pointer angle as start + position * (end - start). It then fills a ring
 * or arcs in the slider's outline colour and adds a shaded body through KoStyleDrawing, or a
 * pointer and value text. Value texts are picked by the slider's name or text suffix and formatted
 * through engine conversion functions. Only Knob4 keeps geometry between paints.
 */
#include "lookandfeel/KoCLAF_KnobStyles.h"

#include <cmath>
#include <functional>

#include "engine/KoParameterReadings.h"
#include "engine/KoVARDE_LfoRates.h"
#include "engine/KoValueTexts.h"
#include "lookandfeel/KoStyleDrawing.h"

using namespace juce;

namespace
{
constexpr float kPi = MathConstants<float>::pi;

// Geometry of the LFO, bipolar and flat knobs: r = min (w / 2, h / 2) - 2 with integer
// halves, centred in the given rectangle.
struct RoundKnob
{
    // Width 40 and height 30 give radius min (20, 15) - 2 = 13, diameter 26 and a box at (x + 7, y
    // + 2). Position 0.5 between -2.4 and 2.4 gives angle 0.
    RoundKnob (int x, int y, int width, int height, float position, float startAngle, float endAngle)
        : radius ((float) (jmin (width / 2, height / 2) - 2)),
          diameter (2.0f * radius),
          centre ((float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height),
          box (centre.x - radius, centre.y - radius, diameter, diameter),
          angle (startAngle + position * (endAngle - startAngle))
    {
    }

    // Angles are radians clockwise from 12 o'clock, as Path::addPieSegment takes them.
    // innerProportion 0.87 leaves the inner 87% of the radius hollow, so a 13-pixel radius gets a
    // ring about 1.7 pixels thick.
    void fillArc (Graphics& g, float from, float to, float innerProportion, Colour colour) const
    {
        Path arc;
        arc.addPieSegment (box, from, to, innerProportion);
        arc.closeSubPath();
        g.setColour (colour);
        g.fillPath (arc);
    }

    // Hands a fresh path, with this knob's centre, radius and angle, to
    // KoStyleDrawing::fillKnobPointer.
    void fillPointer (Graphics& g, float width, float length, Colour colour) const
    {
        Path pointer;
        KoStyleDrawing::fillKnobPointer (g, pointer, centre, radius, width, length, angle, colour);
    }

    float radius, diameter;
    Point<float> centre;
    Rectangle<float> box;
    float angle;
};

// The shaded body inside a ring, laid out as the step knob lays out its cached one: the body
// ellipse E in the square from the ring's bounds, a shadow ellipse E shrunk by 0.03 of its
// width, and the cap base E shrunk by 0.07 of its width.
struct ShadedBody
{
    // For a body 26 pixels wide, the shadow is inset 0.78 pixels per side and the cap base 1.82.
    ShadedBody (Rectangle<float> ringBounds, Point<float> centre)
        : outerSquare (KoStyleDrawing::knobOuterSquare (ringBounds, centre))
    {
        body.addEllipse (KoStyleDrawing::knobBodySquare (outerSquare, centre));
        bounds = body.getBounds();
        shadow.addEllipse (bounds.reduced (0.03f * bounds.getWidth()));
        capBase = bounds.reduced (0.07f * bounds.getWidth());
    }

    void draw (Graphics& g, float capInset, Colour capColour) const
    {
        KoStyleDrawing::drawShadedKnobBody (g, body, shadow, bounds, capBase, capInset, capColour);
    }

    Rectangle<float> outerSquare, bounds, capBase;
    Path body, shadow;
};

// The 1-pixel frame that the bipolar and flat knobs show while hovered or dragged.
void drawHoverFrame (KoVARDELO_CLAF_Common& style, Graphics& g, Slider& slider, Colour outline)
{
    // Only enabled sliders get the frame, and only while the style reports the pointer over it or
    // dragging.
    if (slider.isEnabled() && style.isPointerOverOrDragging (slider))
    {
        g.setColour (koWithAlpha (outline, 0.7f));
        g.drawRect (slider.getLocalBounds(), 1);
    }
}

// The pointer in the ring colour and the value text (in the text-box text colour at alpha
// 0.8) of the bipolar and flat knobs; the text box loses horizontalInset and verticalInset
// times the diameter, and the font height comes from the diameter and the box.
void drawPointerAndValue (KoVARDELO_CLAF_Common& style, Graphics& g, Slider& slider, const RoundKnob& knob,
                          Colour outline, float pointerLength, const String& text, float horizontalInset,
                          float verticalInset, const std::function<float (Rectangle<int>)>& fontHeight)
{
    // Width 0.09 of the diameter and length pointerLength times the radius: a 26-pixel knob with
    // 0.23 gets a pointer 2.34 wide and 2.99 long.
    knob.fillPointer (g, 0.09f * knob.diameter, pointerLength * knob.radius, outline);

    // Insets truncate to whole pixels. With diameter 26, 0.28 and 0.38 take 7 and 9 pixels off
    // each side.
    const auto box = slider.getLocalBounds().reduced ((int) (horizontalInset * knob.diameter),
                                                      (int) (verticalInset * knob.diameter));
    g.setColour (koWithAlpha (slider.findColour (Slider::textBoxTextColourId), 0.8f));
    // fontHeight lets each caller choose: the depth knob ties it to the diameter, the flat knob to
    // the box height.
    g.setFont (KoVARDELO_CLAF_Common::boldFont ("Robot Medium", fontHeight (box)));
    style.drawStyleText (g, text, box, Justification::centred, 1, 0.5f);
}

// The wave shape picture inside the LFO shape knob, by the engine's shape order.
void drawWavePicture (Graphics& g, Rectangle<float> s, float diameter, float position)
{
    // Indices 0 to 4 pick a drawn shape; any other index falls to the sample-and-hold picture.
    const auto shape = koLfoShape (position);

    // k is 9% of the diameter rounded, so diameter 26 gives 2. r is s shrunk by k, W its width and
    // H the full height of s. t and u are half and a quarter of W.
    const auto k = (float) roundToInt (0.09f * diameter);
    const auto r = s.reduced (k);
    const auto W = r.getWidth(), H = s.getHeight();
    const auto t = W / 2.0f, u = W / 4.0f;
    const auto cy = s.getCentreY();
    const auto left = r.getX(), top = r.getY();
    // yHigh and yLow sit 0.27 W inside the top and bottom of r: W = 16 puts them 4.32 pixels in.
    const auto yHigh = top + 0.27f * W;
    const auto yLow = top + r.getHeight() - 0.27f * W;

    Path p;
    // Each call adds one closed sub-path from the first point through the rest; it dereferences
    // the first point, so the list needs at least one.
    auto polygon = [&p] (std::initializer_list<Point<float>> points)
    {
        auto it = points.begin();
        p.startNewSubPath (*it);

        for (++it; it != points.end(); ++it)
            p.lineTo (*it);

        p.closeSubPath();
    };

    switch (shape)
    {
        case 0: // sine: an upper and a lower half disc
            // Each box is t square with its top at cy - u, so both centre on cy. The first sweeps
            // 9 to 3 o'clock over the top, the second 9 to 3 o'clock under the bottom, shifted
            // right by t.
            p.addPieSegment (left, cy - u, t, t, -0.5f * kPi, 0.5f * kPi, 0.0f);
            p.closeSubPath();
            p.addPieSegment (left + t, cy - u, t, t, -0.5f * kPi, -1.5f * kPi, 0.0f);
            p.closeSubPath();
            break;

        case 1: // triangle
            // The peaks sit 0.21 H above and below cy, and closing along cy fills an upper and a
            // lower triangle.
            polygon ({ { left, cy }, { left + u, cy - 0.21f * H }, { left + t, cy },
                       { left + t + u, cy + 0.21f * H }, { left + W, cy } });
            break;

        case 2: // ramp up
            // Each half of the width holds one triangle on yLow, rising to yHigh at its right end.
            polygon ({ { left, yLow }, { left + t, yHigh }, { left + t, yLow } });
            polygon ({ { left + t, yLow }, { left + W, yHigh }, { left + W, yLow } });
            break;

        case 3: // ramp down
            polygon ({ { left, yHigh }, { left + t, yLow }, { left, yLow } });
            polygon ({ { left + t, yHigh }, { left + W, yLow }, { left + t, yLow } });
            break;

        case 4: // square
            // One outline rises from cy to yHigh, steps down to yLow at the middle and returns to
            // cy at the right. Closing along cy leaves an upper and a lower block.
            polygon ({ { left, cy }, { left, yHigh }, { left + t, yHigh }, { left + t, yLow },
                       { left + W, yLow }, { left + W, cy } });
            break;

        default: // sample and hold
        {
            // With a = 0.195 H, the five steps, each 0.2 W wide, sit 0.9, 0.5, -0.9, 0.3 and -0.4
            // times a above cy.
            const auto a = 0.195f * H;
            polygon ({ { left, cy }, { left, cy - 0.9f * a }, { left + 0.2f * W, cy - 0.9f * a },
                       { left + 0.2f * W, cy - 0.5f * a }, { left + 0.4f * W, cy - 0.5f * a },
                       { left + 0.4f * W, cy + 0.9f * a }, { left + 0.6f * W, cy + 0.9f * a },
                       { left + 0.6f * W, cy - 0.3f * a }, { left + 0.8f * W, cy - 0.3f * a },
                       { left + 0.8f * W, cy + 0.4f * a }, { left + W, cy + 0.4f * a }, { left + W, cy } });
            break;
        }
    }

    // Non-zero winding fills where sub-paths overlap instead of cancelling them. The picture is
    // always dark grey.
    p.setUsingNonZeroWinding (true);
    g.setColour (Colour (0xff303030));
    g.fillPath (p);
}
} // namespace

//==============================================================================
void KoVARDELO_CLAF_Knob4::computeGeometry (int x, int y, int width, int height, const Slider& slider)
{
    // Recorded first. drawRotarySlider rebuilds only when the width differs, so a height change
    // alone keeps the old geometry.
    cachedWidth = width;

    // The ring radius is 37% of the height and its centre 40% down: height 50 gives radius 18.5,
    // centre y + 20 and diameter 37.
    radius = (float) height * 0.74f * 0.5f;
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.4f * (float) height;
    ringBoxX = centreX - radius;
    ringBoxY = centreY - radius;
    diameter = 2.0f * radius;

    ringPath.clear();
    ringPath.addPieSegment (ringBoxX, ringBoxY, diameter, diameter, ringStartAngle, ringEndAngle, ringInnerProportion);
    ringPath.closeSubPath();

    const Point<float> centre (centreX, centreY);
    // The body square comes from the ring's path bounds by the same chain ShadedBody uses, so
    // Knob4's body matches the other shaded knobs.
    square = KoStyleDrawing::knobBodySquare (KoStyleDrawing::knobOuterSquare (ringPath.getBounds(), centre), centre);

    bodyPath.clear();
    bodyPath.addEllipse (square);
    bodyBounds = bodyPath.getBounds();

    shadowPath.clear();
    shadowPath.addEllipse (bodyBounds.reduced (0.03f * bodyBounds.getWidth()));

    capBase = bodyBounds.reduced (0.07f * bodyBounds.getWidth());

    const auto sliderHeight = (float) slider.getHeight();
    // Uses the slider's own bounds, not x and y. A slider 100 wide and 60 high (diameter 44.4)
    // gets a caption box at x 9, width 82, y 45, height 15.
    captionBox = slider.getLocalBounds().reduced (roundToInt (0.2f * diameter), 0);
    captionBox.setY (roundToInt (0.75f * sliderHeight));
    captionBox.setHeight (roundToInt (0.25f * sliderHeight));

    // Length is 0.17 of the radius, but width is 0.12 of the diameter.
    pointerLength = 0.17f * radius;
    pointerWidth = 0.12f * diameter;
}

void KoVARDELO_CLAF_Knob4::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float position,
                                             float startAngle, float endAngle, Slider& slider)
{
    if (width != cachedWidth)
        computeGeometry (x, y, width, height, slider);

    // The angle is recomputed on every paint, while the cached paths stay.
    pointerAngle = startAngle + position * (endAngle - startAngle);

    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);

    // The cap inset is 9% of the cap base width.
    KoStyleDrawing::drawShadedKnobBody (g, bodyPath, shadowPath, bodyBounds, capBase, 0.09f * capBase.getWidth(),
                                        slider.findColour (Slider::thumbColourId));

    KoStyleDrawing::fillKnobPointer (g, pointerPath, { centreX, centreY }, radius, pointerWidth, pointerLength,
                                     pointerAngle, Colours::white);

    // The font is 0.91 of the caption height, truncated: a 15-pixel box gives 13.
    g.setFont (boldFont ("Nevis", (float) (int) (0.91f * (float) captionBox.getHeight())));
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    // The caption is the slider's name, not its value.
    drawStyleText (g, slider.getName(), captionBox, Justification::centred, 1, 0.5f);
}

//==============================================================================
String KoVARDELO_CLAF_LfoKnob2::getRateText (const String& suffix, double value)
{
    // The text-value suffix picks the reading: "rate" gives the free rate text, "ratesync" the
    // tempo-sync name by index. Any other suffix returns empty, which skips the value text.
    if (suffix == "rate")
        return getFreeRateText ((float) value);

    if (suffix == "ratesync")
        return getTempoSyncRateName (getTempoSyncRateIndex ((float) value));

    return {};
}

void KoVARDELO_CLAF_LfoKnob2::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float position,
                                                float startAngle, float endAngle, Slider& slider)
{
    const RoundKnob knob (x, y, width, height, position, startAngle, endAngle);

    Path ring;
    // A full turn starting at 6 o'clock, keeping only the outer 6% of the radius as ring.
    ring.addPieSegment (knob.box, kPi, 3.0f * kPi, 0.94f);
    ring.closeSubPath();
    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (ring);

    const ShadedBody body (ring.getBounds(), knob.centre);
    // A fixed cap inset of 0.95, unlike the 9%-of-cap-width inset the other shaded knobs pass.
    body.draw (g, 0.95f, slider.findColour (Slider::thumbColourId));

    knob.fillPointer (g, 0.09f * knob.diameter, 0.12f * knob.radius, Colours::white);

    // Only the enabled slider named "Shape" shows the wave, in the outer square shrunk by 10% of
    // its width per side.
    if (slider.getName() == "Shape" && slider.isEnabled())
        drawWavePicture (g, body.outerSquare.reduced (0.1f * body.outerSquare.getWidth()), knob.diameter, position);

    const auto text = getRateText (slider.getTextValueSuffix(), slider.getValue());

    if (text.isEmpty())
        return;

    const auto bounds = slider.getLocalBounds();
    // The value box is the slider minus 29% per side and 30.5% top and bottom: 100x60 leaves 42x24
    // at (29, 18), so the font is 16 (16.8 truncated).
    const auto box = bounds.reduced ((int) (0.29f * (float) bounds.getWidth()), (int) (0.305f * (float) bounds.getHeight()));
    g.setFont (boldFont ("Robot Bold", (float) (int) (0.7f * (float) box.getHeight())));
    g.setColour (Colour (0xff121212));
    drawStyleText (g, text, box, Justification::centred, 1, 0.1f);
}

//==============================================================================
String KoVARDELO_CLAF_LfoDepthKnob::getValueText (const String& name, double v)
{
    // Each name gets its own formatter, and any other name returns empty text.
    if (name == "lfo depth")
        return koDepthText (v);

    // The octave and the transposition as the engine plays them.
    if (name == "goct")
        return koOctaveShiftText (koGlobalOctaves ((float) v));

    if (name == "tp")
        return koTransposeText (koTransposeSemitones ((float) v));

    return {};
}

void KoVARDELO_CLAF_LfoDepthKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float position,
                                                    float startAngle, float endAngle, Slider& slider)
{
    const RoundKnob knob (x, y, width, height, position, startAngle, endAngle);
    const auto outline = slider.findColour (Slider::rotarySliderOutlineColourId);

    drawHoverFrame (*this, g, slider, outline);

    // Counter-clockwise round from just left of 12 o'clock to just right of it.
    knob.fillArc (g, -0.04f * kPi, -1.96f * kPi, 0.87f, outline);

    // Disabled knobs show only the arc, with no pointer or value.
    if (! slider.isEnabled())
        return;

    // The font is 0.3 of the diameter whatever the box: diameter 26 gives 7.8.
    drawPointerAndValue (*this, g, slider, knob, outline, 0.23f, getValueText (slider.getName(), slider.getValue()),
                         0.28f, 0.38f, [&knob] (Rectangle<int>) { return 0.3f * knob.diameter; });
}

//==============================================================================
String KoVARDELO_CLAF_FlatNormalKnob::getValueText (const String& name, double v)
{
    // The knob range and the channel as the engine plays them.
    if (name == "knobRange")
        return koKnobRangeText (koKnobRangeOctaves ((float) v));

    // Padded on the left with zeros to at least three characters, so a text "5" shows as "005%".
    if (name == "swing" || name == "range")
        return String (koKnobPercent (v)).paddedLeft ('0', 3) + "%";

    if (name == "min")
        return String (koOutputMinimumNumber (v));

    if (name == "ch")
        return String (koMidiOutputChannel ((float) v));

    return {};
}

void KoVARDELO_CLAF_FlatNormalKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float position,
                                                      float startAngle, float endAngle, Slider& slider)
{
    const RoundKnob knob (x, y, width, height, position, startAngle, endAngle);
    const auto outline = slider.findColour (Slider::rotarySliderOutlineColourId);

    drawHoverFrame (*this, g, slider, outline);
    // A thin arc runs under the bottom from about half past seven to half past four. A thicker,
    // brighter one runs over the top from 1.3 pi to 2.7 pi.
    knob.fillArc (g, -0.74f * kPi, -1.26f * kPi, 0.93f, outline);
    knob.fillArc (g, 1.3f * kPi, 2.7f * kPi, 0.87f, outline.brighter (0.1f));

    if (! slider.isEnabled())
        return;

    // The font is 0.9 of the box height, truncated; with diameter 26 the box loses 7 and 9 pixels
    // per side.
    drawPointerAndValue (*this, g, slider, knob, outline, 0.15f, getValueText (slider.getName(), slider.getValue()),
                         0.28f, 0.36f, [] (Rectangle<int> box) { return (float) (int) (0.9f * (float) box.getHeight()); });
}

//==============================================================================
void KoVARDELO_CLAF_KnobWithNameLabel::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                                         float position, float startAngle, float endAngle,
                                                         Slider& slider)
{
    // The radius and the centre's drop are both 37% of the height, so the ring's top touches y.
    // Height 50 gives radius 18.5 centred at y + 18.5.
    const auto radius = 0.37f * (float) height;
    const Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.37f * (float) height);
    const auto box = Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    const auto outline = slider.findColour (Slider::rotarySliderOutlineColourId);

    Path arc;
    // The same two arcs as the flat knob, the top one with inner proportion 0.9, both filled as
    // one path in one colour.
    arc.addPieSegment (box, -0.74f * kPi, -1.26f * kPi, 0.93f);
    arc.addPieSegment (box, 1.3f * kPi, 2.7f * kPi, 0.9f);
    g.setColour (outline);
    g.fillPath (arc);

    const ShadedBody body (arc.getBounds(), centre);
    body.draw (g, 0.09f * body.capBase.getWidth(), slider.findColour (Slider::thumbColourId));

    Path pointer;
    // Pointer width is 0.12 of the radius, half of Knob4's 0.12 of the diameter.
    KoStyleDrawing::fillKnobPointer (g, pointer, centre, radius, 0.12f * radius, 0.17f * radius,
                                     startAngle + position * (endAngle - startAngle), Colours::white);

    // At height 50 the name font is 10 pixels, drawn in the area below y 39.
    g.setFont (boldFont ("Robot Bold", (float) (int) (0.2f * (float) height)));
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    drawStyleText (g, slider.getName(), slider.getLocalBounds().withTrimmedTop (roundToInt (0.78f * (float) height)),
                   Justification::centred, 1, 0.5f);
}
