#include "KoStyleTestSupport.h"

#include "engine/KoVARDE_LfoRates.h"

using namespace juce;

namespace
{
constexpr float kPi = MathConstants<float>::pi;

// A rotary slider with the style applied, cleaned up before the style goes.
struct Knob
{
    Knob (LookAndFeel& style, int w, int h, const String& name = {}, double min = 0.0, double max = 1.0)
    {
        slider.setLookAndFeel (&style);
        slider.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        slider.setRange (min, max, 0.0);
        slider.setBounds (0, 0, w, h);
        slider.setName (name);
        slider.setColour (Slider::rotarySliderOutlineColourId, Colour (0xff40c0ff));
        slider.setColour (Slider::thumbColourId, Colour (0xffe0c040));
        slider.setColour (Slider::textBoxTextColourId, Colour (0xffff4080));
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    // Draws the slider's whole area at its value with the given rotary angles.
    Image paint (LookAndFeel& style, float start = 1.3f * kPi, float end = 2.7f * kPi)
    {
        return paint (style, slider.getWidth(), slider.getHeight(), start, end);
    }

    Image paint (LookAndFeel& style, int w, int h, float start = 1.3f * kPi, float end = 2.7f * kPi)
    {
        const auto position = (float) slider.valueToProportionOfLength (slider.getValue());
        return paintImage (slider.getWidth(), slider.getHeight(), [&] (Graphics& g)
        {
            style.drawRotarySlider (g, 0, 0, w, h, position, start, end, slider);
        });
    }

    Slider slider;
};
} // namespace

TEST (StepKnob, GeometryIsComputedPerWidthAndKeptOtherwise)
{
    Probe<KoVARDELO_CLAF_Knob4> style;
    Knob knob (style, 40, 60, "7");

    ASSERT_EQ (style.getCachedWidth(), 0);
    knob.paint (style);
    EXPECT_EQ (style.getCachedWidth(), 40);

    // D = 0.74 x 60 = 44.4: the caption box loses round (8.88) = 9 on each side; it starts at
    // round (0.75 x 60) and is round (0.25 x 60) high.
    EXPECT_EQ (style.getCaptionBox(), Rectangle<int> (9, 45, 22, 15));
    EXPECT_EQ (style.lastText().text, "7");
    EXPECT_EQ (style.lastText().area, style.getCaptionBox());
    EXPECT_TRUE (isBoldFace (style.lastText().font, "Nevis"));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 13.0f);   // trunc (0.91 x 15)
    EXPECT_FLOAT_EQ (style.lastText().minimumScale, 0.5f);

    // Same width, another height and slider size: the stored geometry is reused.
    const auto body = style.getBodyBounds();
    knob.slider.setSize (40, 90);
    knob.paint (style, 40, 90);
    EXPECT_EQ (style.getCaptionBox(), Rectangle<int> (9, 45, 22, 15));
    EXPECT_EQ (style.getBodyBounds(), body);

    // A new width recomputes all of it.
    knob.slider.setSize (50, 90);
    knob.paint (style, 50, 90);
    EXPECT_EQ (style.getCachedWidth(), 50);
    EXPECT_EQ (style.getCaptionBox(), Rectangle<int> (13, 68, 24, 22));
}

TEST (StepKnob, PointerRingCapAndCaption)
{
    Probe<KoVARDELO_CLAF_Knob4> style;
    Knob knob (style, 60, 80, "12");

    knob.slider.setValue (0.0, dontSendNotification);
    const auto atStart = knob.paint (style);
    EXPECT_FLOAT_EQ (style.getPointerAngle(), 1.3f * kPi);
    knob.slider.setValue (1.0, dontSendNotification);
    const auto atEnd = knob.paint (style);
    EXPECT_FLOAT_EQ (style.getPointerAngle(), 2.7f * kPi);

    // Centre (30, 32), r = 29.6: the cap in the thumb colour; the ring round the travel in the
    // outline colour, the same for every value, with its gap at the bottom.
    EXPECT_EQ (argbAt (atStart, 30, 32), 0xffe0c040u);
    EXPECT_EQ (argbAt (atStart, 30, 3), 0xff40c0ffu);
    EXPECT_EQ (argbAt (atEnd, 30, 3), 0xff40c0ffu);
    EXPECT_NE (argbAt (atStart, 30, 61), 0xff40c0ffu);

    // The white pointer at 0.63 to 0.8 of r from the centre, towards the start angle.
    const auto tip = Point<float> (30.0f, 32.0f).getPointOnCircumference (0.72f * 29.6f, 1.3f * kPi);
    EXPECT_EQ (argbAt (atStart, (int) tip.x, (int) tip.y), 0xffffffffu);
    EXPECT_NE (argbAt (atEnd, (int) tip.x, (int) tip.y), 0xffffffffu);

    knob.slider.setName ({});
    knob.paint (style);
    EXPECT_EQ (style.lastText().text, "");
}

TEST (LfoKnob, RateTexts)
{
    // The free rate is the one the engine plays (0.1 Hz x 200^v; the engine's tests measure it).
    Probe<KoVARDELO_CLAF_LfoKnob2> style;
    Knob knob (style, 60, 60, "Rate");
    knob.slider.setValue (0.3, dontSendNotification);

    const struct { const char* suffix; const char* text; } suffixes[] = {
        { "rate", "0.49Hz" },
        { "ratesync", "1Bar" },   // synchronised rate 6, trunc (6.3)
        { "Rate", nullptr },
        { "", nullptr },
    };

    for (const auto& c : suffixes)
    {
        style.texts.clear();
        knob.slider.setTextValueSuffix (c.suffix);
        knob.paint (style);

        if (c.text == nullptr)
        {
            EXPECT_TRUE (style.texts.empty()) << c.suffix;
            continue;
        }

        ASSERT_EQ (style.texts.size(), 1u) << c.suffix;
        EXPECT_EQ (style.lastText().text, c.text);
        // The box loses trunc (17.4) = 17 left and right and trunc (18.3) = 18 top and bottom.
        EXPECT_EQ (style.lastText().area, Rectangle<int> (17, 18, 26, 24));
        EXPECT_TRUE (isBoldFace (style.lastText().font, "Robot Bold"));
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 16.0f);   // trunc (0.7 x 24)
        EXPECT_FLOAT_EQ (style.lastText().minimumScale, 0.1f);
    }

    knob.slider.setTextValueSuffix ("ratesync");
    knob.slider.setValue (1.0, dontSendNotification);
    knob.slider.setEnabled (false);
    knob.paint (style);
    EXPECT_EQ (style.lastText().text, getTempoSyncRateName (21));   // drawn when disabled too
}

TEST (LfoKnob, ShapePictureByPositionOnlyWhenEnabled)
{
    KoVARDELO_CLAF_LfoKnob2 style;
    Knob knob (style, 80, 80, "Shape");

    // The middle of the knob, inside the cap and clear of the pointer.
    auto pictureAt = [&] (double value)
    {
        knob.slider.setValue (value, dontSendNotification);
        return knob.paint (style).getClippedImage ({ 25, 25, 30, 30 }).createCopy();
    };

    const double positions[] = { 0.1, 0.3, 0.5, 0.7, 0.9, 1.0 };   // sine ... sample and hold
    std::vector<Image> pictures;

    for (auto p : positions)
    {
        pictures.push_back (pictureAt (p));
        EXPECT_GT (countPixels (pictures.back(), { 0, 0, 30, 30 }, 0xff303030u), 20) << p;
        EXPECT_GT (countPixels (pictures.back(), { 0, 0, 30, 30 }, 0xffe0c040u), 100) << p;
    }

    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE (imagesEqual (pictures[i], pictures[j])) << positions[i] << " vs " << positions[j];

    EXPECT_TRUE (imagesEqual (pictureAt (0.95), pictures[4]));   // only the top position draws sample and hold

    knob.slider.setName ("Phase");
    EXPECT_EQ (countPixels (pictureAt (0.5), { 0, 0, 30, 30 }, 0xff303030u), 0);

    knob.slider.setName ("Shape");
    knob.slider.setEnabled (false);
    EXPECT_EQ (countPixels (pictureAt (0.5), { 0, 0, 30, 30 }, 0xff303030u), 0);
}

TEST (BipolarKnob, ValueTexts)
{
    const struct { const char* name; double value; const char* text; } cases[] = {
        { "lfo depth", 0.0, "-100%" }, { "lfo depth", 0.25, "-50%" }, { "lfo depth", 0.499, "0%" },
        { "lfo depth", 0.5, "0%" },    { "lfo depth", 0.75, "+50%" }, { "lfo depth", 1.0, "+100%" },
        { "goct", 0.0, "-2Oct" },      { "goct", 1.0, "-1Oct" },      { "goct", 2.99, "----" },
        { "goct", 3.0, "+1Oct" },      { "goct", 4.0, "+2Oct" },
        { "tp", 0.0, "-12st" },        { "tp", 11.5, "-1st" },        { "tp", 12.9, "----" },
        { "tp", 13.0, "+1st" },        { "tp", 24.0, "+12st" },
        { "Tp", 24.0, "" },            { "lfo", 1.0, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KoVARDELO_CLAF_LfoDepthKnob::getValueText (c.name, c.value), c.text) << c.name << " " << c.value;
}

TEST (BipolarKnob, DrawsTextPointerAndHoverFrameOnlyWhenEnabled)
{
    Probe<KoVARDELO_CLAF_LfoDepthKnob> style;
    style.overOrDragging = true;
    Knob knob (style, 60, 60, "tp", 0.0, 24.0);
    knob.slider.setValue (24.0, dontSendNotification);

    const auto enabled = knob.paint (style, 0.0f, 2.0f * kPi);
    ASSERT_EQ (style.texts.size(), 1u);
    EXPECT_EQ (style.lastText().text, "+12st");
    // r = 28, D = 56: the box loses trunc (15.68) = 15 and trunc (21.28) = 21.
    EXPECT_EQ (style.lastText().area, Rectangle<int> (15, 21, 30, 18));
    EXPECT_TRUE (isBoldFace (style.lastText().font, "Robot Medium"));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 0.3f * 56.0f);
    expectNearColour (enabled.getPixelAt (0, 30), Colour (0xb340c0ff));   // hover frame, alpha 0.7

    style.texts.clear();
    knob.slider.setEnabled (false);
    const auto disabled = knob.paint (style, 0.0f, 2.0f * kPi);
    EXPECT_TRUE (style.texts.empty());
    EXPECT_EQ (argbAt (disabled, 0, 30), 0u);
    EXPECT_LT (countPixels (disabled, { 1, 1, 58, 58 }, 0xff40c0ffu), countPixels (enabled, { 1, 1, 58, 58 }, 0xff40c0ffu));
}

TEST (FlatKnob, ValueTexts)
{
    const struct { const char* name; double value; const char* text; } cases[] = {
        { "knobRange", 0.0, "1Oct" }, { "knobRange", 4.0, "5Oct" }, { "knobRange", 2.0, "3Oct" }, { "knobRange", 1.99, "2Oct" },
        { "min", 1.0, "127" },        { "min", 0.99995, "127" },    { "min", 0.0, "0" },
        { "range", 0.0, "000%" },     { "range", 1.0, "100%" },     { "range", 0.99995, "100%" },
        { "swing", 0.5, "050%" },     { "swing", 0.07, "007%" },
        { "ch", 0.0, "1" },           { "ch", 15.0, "16" },         { "ch", 3.7, "4" },
        { "Swing", 0.5, "" },         { "", 0.5, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KoVARDELO_CLAF_FlatNormalKnob::getValueText (c.name, c.value), c.text) << c.name << " " << c.value;
}

TEST (FlatKnob, DisabledShowsTheArcsOnly)
{
    Probe<KoVARDELO_CLAF_FlatNormalKnob> style;
    style.overOrDragging = true;
    style.fillTextAreas = true;
    Knob knob (style, 60, 60, "swing");
    knob.slider.setValue (0.5, dontSendNotification);

    const auto enabled = knob.paint (style);
    ASSERT_EQ (style.texts.size(), 1u);
    EXPECT_EQ (style.lastText().text, "050%");
    // The box loses trunc (15.68) = 15 and trunc (20.16) = 20; font trunc (0.9 x 20) = 18.
    EXPECT_EQ (style.lastText().area, Rectangle<int> (15, 20, 30, 20));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 18.0f);
    expectNearColour (enabled.getPixelAt (30, 30), Colour (0xccff4080));   // text colour at alpha 0.8
    expectNearColour (enabled.getPixelAt (0, 30), Colour (0xb340c0ff));    // hover frame

    // The main ring is the outline colour brightened by 0.1; the bottom arc is the colour itself.
    EXPECT_EQ (argbAt (enabled, 30, 3), Colour (0xff40c0ff).brighter (0.1f).getARGB());
    expectNearColour (enabled.getPixelAt (30, 57), Colour (0xff40c0ff), 6);

    style.texts.clear();
    knob.slider.setEnabled (false);
    const auto disabled = knob.paint (style);
    EXPECT_TRUE (style.texts.empty());
    EXPECT_EQ (argbAt (disabled, 0, 30), 0u);
    EXPECT_EQ (argbAt (disabled, 30, 30), 0u);
    expectNearColour (disabled.getPixelAt (30, 57), Colour (0xff40c0ff), 6);
}
