/*
 * Checks the linear slider styles by painting a horizontal slider through drawLinearSlider and
 * reading pixels. It covers the octave selector's five cells and which one is lit, its hover
 * outline and fixed size, the direction selector's six outlined cells, and the control slider,
 * which must leave every pixel untouched. LinearSlider builds a slider with no text box over the
 * range -2 to max, so values outside the cells can be tested.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
struct LinearSlider
{
    // The range starts at -2 so negative values can be set, and an interval of 0 leaves values
    // unquantised, which lets 2.9 through.
    LinearSlider (LookAndFeel& style, int w, int h, double max)
    {
        slider.setLookAndFeel (&style);
        slider.setSliderStyle (Slider::LinearHorizontal);
        slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        slider.setRange (-2.0, max, 0.0);
        slider.setBounds (0, 0, w, h);
    }

    // Detached here, since the style is created before the helper and outlives it.
    ~LinearSlider() { slider.setLookAndFeel (nullptr); }

    Image paint (LookAndFeel& style)
    {
        return paintImage (slider.getWidth(), slider.getHeight(), [&] (Graphics& g)
        {
            // The position arguments are deliberately off: the styles measure the slider.
            style.drawLinearSlider (g, 7, 3, 11, 5, 9.0f, 1.0f, 10.0f, Slider::LinearHorizontal, slider);
        });
    }

    Slider slider;
};

// Fill colours of the lit cell and of the other cells.
constexpr uint32 kLit = 0xffdddddd, kUnlit = 0xff434343;
} // namespace

TEST (OctaveSelector, LightsTheCellAtTheTruncatedValue)
{
    Probe<KoVARDELO_CLAF_OctSlider> style;
    LinearSlider s (style, 48, 14, 6.0);

    // Five cells with one-pixel gaps, each as high as the 14-pixel slider.
    const int cellStarts[] = { 0, 10, 20, 29, 39 };
    const int cellWidths[] = { 9, 9, 8, 9, 9 };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (KoVARDELO_CLAF_OctSlider::getCell (i), Rectangle<int> (cellStarts[i], 0, cellWidths[i], 14));

    // Fractions truncate, so 2.9 lights cell 2. The values 5.0 and -1.0 fall outside the five
    // cells and light none.
    const struct { double value; int lit; } cases[] = { { 2.0, 2 }, { 2.9, 2 }, { 0.0, 0 }, { 4.0, 4 }, { 5.0, -1 }, { -1.0, -1 } };

    for (const auto& c : cases)
    {
        s.slider.setValue (c.value, dontSendNotification);
        const auto image = s.paint (style);

        for (int i = 0; i < 5; ++i)
        {
            const auto cell = KoVARDELO_CLAF_OctSlider::getCell (i);
            const auto fill = i == c.lit ? kLit : kUnlit;
            // Each cell is filled without its first and last column.
            EXPECT_EQ (argbAt (image, cell.getX(), 7), 0u) << c.value << " cell " << i;
            EXPECT_EQ (argbAt (image, cell.getX() + 1, 7), fill) << c.value << " cell " << i;
            EXPECT_EQ (argbAt (image, cell.getRight() - 2, 13), fill) << c.value << " cell " << i;
            EXPECT_EQ (argbAt (image, cell.getRight() - 1, 7), 0u) << c.value << " cell " << i;
        }
    }
}

TEST (OctaveSelector, OutlinesAllCellsWhileHoveredAndKeepsItsSizeInAnySlider)
{
    Probe<KoVARDELO_CLAF_OctSlider> style;
    LinearSlider small (style, 48, 14, 6.0), large (style, 120, 40, 6.0);
    small.slider.setValue (3.0, dontSendNotification);
    large.slider.setValue (3.0, dontSendNotification);

    const auto atRest = small.paint (style);
    const auto inLarge = large.paint (style);
    // The 120 x 40 slider must show the same 48 x 14 picture in its corner and nothing else, so
    // the cells don't scale with the slider.
    EXPECT_TRUE (imagesEqual (atRest, inLarge.getClippedImage ({ 0, 0, 48, 14 }).createCopy()));
    EXPECT_EQ (countPainted (inLarge, { 48, 0, 72, 40 }), 0);
    EXPECT_EQ (countPainted (inLarge, { 0, 14, 120, 26 }), 0);

    style.overOrDragging = true;
    const auto hovered = small.paint (style);

    for (int i = 0; i < 5; ++i)
    {
        const auto cell = KoVARDELO_CLAF_OctSlider::getCell (i);
        // While hovered, each cell's first column is expected in the lit colour at alpha 0xb3 and
        // its top row solid: an outline around every cell.
        expectNearColour (hovered.getPixelAt (cell.getX(), 7), Colour (0xb3dddddd));
        EXPECT_EQ (hovered.getPixelAt (cell.getX() + 3, 0).getAlpha(), 255);   // outline over the fill
    }
}

TEST (DirectionSlider, SixOutlinedCellsAcrossTheWidth)
{
    KoVARDELO_CLAF_SeqDirSlider style;
    LinearSlider s (style, 300, 20, 5.0);
    const auto image = s.paint (style);

    // Gap 6, cell width trunc ((300 - 30) / 6) = 45.
    for (int start : { 0, 51, 102, 153, 204, 255 })
    {
        // Each start is a multiple of 45 + 6 = 51. A cell's left and right columns and its top row
        // are black, while its inside and the gap after it stay empty.
        EXPECT_EQ (argbAt (image, start, 10), 0xff000000u) << start;
        EXPECT_EQ (argbAt (image, start + 44, 10), 0xff000000u) << start;
        EXPECT_EQ (argbAt (image, start + 20, 0), 0xff000000u) << start;
        EXPECT_EQ (argbAt (image, start + 20, 10), 0u) << start;
        EXPECT_EQ (argbAt (image, start + 45, 10), 0u) << start;
    }
}

TEST (ControlSlider, PaintsNothingEvenWhileDragged)
{
    KoVARDELO_CLAF_CtrlSlider style;
    LinearSlider s (style, 200, 30, 7.0);
    s.slider.setValue (3.0, dontSendNotification);

    EXPECT_EQ (countPainted (paintComponent (s.slider), { 0, 0, 200, 30 }), 0);

    // Dragging: a press and move through the slider's own mouse handling.
    const auto& source = Desktop::getInstance().getMainMouseSource();
    const auto time = Time::getCurrentTime();
    // Built by hand and passed straight to the slider's mouse handlers, so no window or event loop
    // is needed.
    MouseEvent down (source, { 20.0f, 15.0f }, ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                     &s.slider, &s.slider, time, { 20.0f, 15.0f }, time, 1, false);
    s.slider.mouseDown (down);
    s.slider.mouseDrag (down.withNewPosition (Point<float> (150.0f, 15.0f)));
    // The value must move, which proves the drag took effect, before the check that the dragged
    // slider still paints nothing.
    EXPECT_NE (s.slider.getValue(), 3.0);
    EXPECT_EQ (countPainted (paintComponent (s.slider), { 0, 0, 200, 30 }), 0);
    s.slider.mouseUp (down.withNewPosition (Point<float> (150.0f, 15.0f)));

    // As a rotary knob (the hidden knob of a number box), at its ends and in between.
    Slider knob;
    knob.setLookAndFeel (&style);
    // A rotary knob is drawn through a different method, so it is checked separately.
    knob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    knob.setRange (0.0, 1.0);
    knob.setSize (40, 40);
    for (double v : { 0.0, 0.5, 1.0 })
    {
        knob.setValue (v, dontSendNotification);
        EXPECT_EQ (countPainted (paintComponent (knob), { 0, 0, 40, 40 }), 0) << v;
    }
    knob.setLookAndFeel (nullptr);
}
