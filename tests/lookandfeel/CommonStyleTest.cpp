/*
 * These tests check the shared look-and-feel helpers: how an alpha float becomes a byte, how a
 * contrasting overlay is built, which colours the common style sets by default, how the inset text
 * box is laid out, and where tooltips are placed and how they are painted. Each test builds its
 * own style object or button and compares the result with exact values. The paintImage, argbAt and
 * countPixels helpers come from the support header.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

TEST (ColourAlpha, FloatAlphaBecomesTruncOf255Point996)
{
    // Each byte is the alpha times 255.996, truncated. For example, 0.7 gives 179.197, which
    // becomes 179, and 0.35 gives 89.6, which becomes 89. Values below 0 come out as 0 and values
    // above 1 come out as 255.
    const struct { float alpha; uint8 byte; } cases[] = {
        { 0.7f, 179 }, { 0.1f, 25 }, { 0.5f, 127 }, { 0.25f, 63 }, { 0.35f, 89 }, { 0.99f, 253 },
        { 0.0f, 0 }, { 1.0f, 255 }, { -0.5f, 0 }, { 1.5f, 255 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (koAlphaByte (c.alpha), c.byte) << c.alpha;
        // Only the top byte changes; the RGB part 0x123456 is kept.
        EXPECT_EQ (koWithAlpha (Colour (0xff123456), c.alpha).getARGB(), (uint32 (c.byte) << 24) | 0x123456u) << c.alpha;
    }
}

TEST (ColourAlpha, ContrastingOverlaysBlackOnLightAndWhiteOnDark)
{
    // The overlay takes the alpha byte 25 for 0.1 (the framework's own rounding would give 26).
    EXPECT_EQ (koContrasting (Colour (0xffffffff), 0.1f), Colour (0xffffffff).overlaidWith (Colour (0x19000000)));
    // A dark base gets a white overlay and a light base gets a black one.
    EXPECT_EQ (koContrasting (Colour (0xff000000), 0.1f), Colour (0xff000000).overlaidWith (Colour (0x19ffffff)));
    // With alpha 0 the colour is unchanged, and with alpha 1 the overlay covers it completely.
    EXPECT_EQ (koContrasting (Colour (0xff336699), 0.0f), Colour (0xff336699));
    EXPECT_EQ (koContrasting (Colour (0xffeeeeee), 1.0f), Colour (0xff000000));
}

TEST (StyleBase, SetsItsDefaultColours)
{
    KoVARDELO_CLAF_Common style;

    // For the scroll-bar thumb, 0.13 times 255.996 is 33.28, which truncates to 0x21.
    const struct { int id; uint32 argb; } cases[] = {
        { TreeView::selectedItemBackgroundColourId, 0x301111ee },
        { TextButton::buttonColourId, 0xffeeeeff },
        { TextButton::buttonOnColourId, 0xff000000 },
        { ComboBox::buttonColourId, 0xffeeeeff },
        { TextEditor::outlineColourId, 0x00000000 },
        { TabbedButtonBar::tabOutlineColourId, 0x66000000 },
        { TabbedComponent::outlineColourId, 0x66000000 },
        { Slider::trackColourId, 0xbbffffff },
        { Slider::thumbColourId, 0xffddddff },
        { BubbleComponent::backgroundColourId, 0xeeeeeedd },
        { ScrollBar::thumbColourId, 0x21000000 },   // grey 0.8 made contrasting (black), alpha 0.13
        { TooltipWindow::textColourId, 0xff030303 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (style.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << String::toHexString (c.id);
}

TEST (StyleBase, InsetTextBoxFollowsTheVersion2ButtonLayout)
{
    const struct
    {
        int w, h;
        float fontHeight;
        int connectedEdges;
        Rectangle<int> box;
    } cases[] = {
        { 100, 30, 18.0f, 0, { 9, 4, 82, 22 } },   // side inset 2 + 15 / 2 = 9 below round (10.8)
        { 100, 30, 18.0f, Button::ConnectedOnLeft, { 5, 4, 86, 22 } },
        { 100, 30, 18.0f, Button::ConnectedOnLeft | Button::ConnectedOnRight, { 5, 4, 90, 22 } },
        { 100, 30, 5.0f, 0, { 3, 4, 94, 22 } },    // round (0.6 x 5) = 3 below 9
        { 100, 10, 6.0f, 0, { 4, 3, 92, 4 } },     // top inset round (0.3 x 10) = 3
        { 6, 30, 18.0f, 0, { 3, 4, 0, 22 } },      // too narrow: no width left
    };

    // The three 100-wide cases each fill the width. With no connected edges the box is 9 + 82 + 9.
    // A left connection cuts the left inset to 5, giving 5 + 86 + 9. Connections on both sides
    // give 5 + 90 + 5.
    for (const auto& c : cases)
    {
        TextButton button;
        button.setSize (c.w, c.h);
        button.setConnectedEdges (c.connectedEdges);
        EXPECT_EQ (KoVARDELO_CLAF_Common::getInsetTextBox (button, c.fontHeight), c.box) << c.w << " x " << c.h;
    }
}

TEST (Tooltip, PlacedBesideTheMouseAwayFromTheParentCentre)
{
    KoVARDELO_CLAF_Common style;
    const String tip ("Randomize all steps");
    const auto layout = KoVARDELO_CLAF_Common::layoutTooltipText (tip, Colours::black);
    // The tooltip adds 14 pixels of horizontal padding and 6 of vertical padding around the text
    // layout.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);
    const Rectangle<int> parent (0, 0, 1000, 800);

    // Exactly on the centre counts as left of and above it.
    EXPECT_EQ (style.getTooltipBounds (tip, { 500, 400 }, parent), Rectangle<int> (524, 406, w, h));
    // Just right of and below the centre, the tooltip flips to the mouse's upper left, 12 pixels
    // left and 6 above.
    EXPECT_EQ (style.getTooltipBounds (tip, { 501, 401 }, parent), Rectangle<int> (501 - (w + 12), 401 - (h + 6), w, h));
    EXPECT_EQ (style.getTooltipBounds (tip, { 990, 5 }, parent).getRight(), 990 - 12);

    // Kept inside the parent area.
    EXPECT_LE (style.getTooltipBounds (tip, { 100, 790 }, { 0, 0, 1000, 800 }).getBottom(), 800);
    // The point is above the centre at 15, so the tooltip goes below it at 20. That would pass the
    // bottom at 30, so it is pulled up to 30 - h.
    EXPECT_EQ (style.getTooltipBounds (tip, { 100, 14 }, { 0, 0, 1000, 30 }), Rectangle<int> (124, 30 - h, w, h));   // would reach 20 + h
    EXPECT_EQ (style.getTooltipBounds (tip, { 995, 100 }, { 900, 0, 100, 800 }).getX(), 900);
}

TEST (Tooltip, LongTextIsBrokenIntoBalancedLines)
{
    // This makes 840 characters, far wider than 400, so the text must wrap.
    const String tip = String::repeatedString ("step sequence ", 60);
    const auto single = KoVARDELO_CLAF_Common::layoutTooltipText ("step", Colours::black);
    const auto layout = KoVARDELO_CLAF_Common::layoutTooltipText (tip, Colours::black);

    EXPECT_LE (layout.getWidth(), 400.0f);
    EXPECT_GT (layout.getNumLines(), 1);
    EXPECT_GT (layout.getHeight(), 2.0f * single.getHeight());
}

TEST (Tooltip, FillsWithFixedGreyWhateverTheBackgroundColourAndOutlinesInTheStyleColour)
{
    KoVARDELO_CLAF_Common style;
    style.setColour (TooltipWindow::backgroundColourId, Colour (0xffff0000));
    style.setColour (TooltipWindow::outlineColourId, Colour (0xff0000ff));
    style.setColour (TooltipWindow::textColourId, Colour (0xff00ff00));

    const auto image = paintImage (200, 30, [&] (Graphics& g) { style.drawTooltip (g, "Mute", 200, 30); });

    // The red background colour is ignored here. Only the grey fill, the blue outline at the
    // corners and the green text appear.
    EXPECT_EQ (argbAt (image, 3, 3), 0xffcfcfcfu);
    EXPECT_EQ (argbAt (image, 0, 0), 0xff0000ffu);
    EXPECT_EQ (argbAt (image, 199, 29), 0xff0000ffu);
    EXPECT_GT (countPixels (image, image.getBounds(), 0xff00ff00u), 0);   // the text
    EXPECT_EQ (countPixels (image, image.getBounds(), 0xffff0000u), 0);
}
