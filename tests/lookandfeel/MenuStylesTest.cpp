/*
 * Checks the popup menu, combo box, editor button and alert window drawing of the styles. Most
 * tests paint straight into images through a style's draw methods and read pixels back. Probe
 * records each fitted text, so item fonts, boxes and justification can be compared, and
 * fillTextAreas turns text into solid blocks whose colour can be sampled. Some styles take colours
 * from the component and some from their own colour table, so tests set colours on whichever side
 * an assertion depends on. Components that are given a style are detached from it before either
 * goes away.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
// A text colour unlike any other in these tests, so a sampled pixel proves which colour an item
// used.
constexpr uint32 kMenuText = 0xff405060;
} // namespace

TEST (PopupMenu, IdealItemSizes)
{
    KoVARDELO_CLAF_FlatComboBox style;
    int w = 0, h = 0;

    // With a standard height of 0, the expected item uses a 17-point font, and its width is the
    // text width plus a fixed 44.
    style.getIdealPopupMenuItemSize ("C#", false, 0, w, h);
    EXPECT_EQ (h, 22);   // 17 x 1.3 rounded
    EXPECT_EQ (w, Font (17.0f).getStringWidth ("C#") + 44);

    // A separator ignores the text and is expected at a fixed 50 x 10 when no standard height is
    // given.
    style.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);

    // With a standard height of 31, the separator is expected to be 15 high.
    style.getIdealPopupMenuItemSize ({}, true, 31, w, h);
    EXPECT_EQ (h, 15);

    // A standard height of 13 becomes the item height, and divided by 1.3 it gives the font height
    // of 10. The padding drops from 44 to 26.
    style.getIdealPopupMenuItemSize ("C#", false, 13, w, h);
    EXPECT_EQ (h, 13);
    EXPECT_EQ (w, Font (13.0f / 1.3f).getStringWidth ("C#") + 26);
}

namespace
{
// Draws one item 200 x 22 starting at y = 0, as the framework paints it, in a style and checks
// the item font, the text box and the dimming.
template <class Style>
void expectItemLook (const char* typeface, float heightFactor, float minimumScale, uint8 inactiveAlpha)
{
    // Each call makes its own probe, so texts holds only this helper's draws.
    Probe<Style> style;
    style.setColour (PopupMenu::textColourId, Colour (kMenuText));
    style.fillTextAreas = true;

    // Draws the Dorian item as a plain item, not a separator and not highlighted, with no
    // shortcut, icon or colour override. Only active and ticked change between calls.
    auto drawItem = [&style] (bool active, bool ticked)
    {
        return paintImage (200, 22, [&] (Graphics& g)
        {
            style.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, active, false, ticked, false, "Dorian", {}, nullptr, nullptr);
        });
    };

    const auto active = drawItem (true, false);
    // Checked right after the first draw, because the later draws append more texts.
    ASSERT_EQ (style.texts.size(), 1u);
    const auto& item = style.texts[0];
    EXPECT_EQ (item.text, "Dorian");
    EXPECT_TRUE (isBoldFace (item.font, typeface));
    EXPECT_FLOAT_EQ (item.font.getHeight(), heightFactor * 22.0f);
    EXPECT_FLOAT_EQ (item.minimumScale, minimumScale);
    EXPECT_EQ (item.justification, Justification::centredLeft);
    // r = (1, 1, 198, 20); 25 off the left for the icon, 10 off the right, the top at 2.
    EXPECT_EQ (item.area, Rectangle<int> (26, 2, 163, 18));
    // For an active item, the filled text box shows the menu text colour at full strength.
    EXPECT_EQ (argbAt (active, 100, 10), kMenuText);

    // Inactive items are dimmed unless ticked; a ticked item gets no tick mark.
    EXPECT_EQ (drawItem (false, false).getPixelAt (100, 10).getAlpha(), inactiveAlpha);

    // Ticked overrides the dimming, and the left 26 columns, where a tick would go, must stay
    // transparent.
    const auto inactiveTicked = drawItem (false, true);
    EXPECT_EQ (argbAt (inactiveTicked, 100, 10), kMenuText);
    EXPECT_EQ (countPainted (inactiveTicked, { 0, 0, 26, 22 }), 0);
}
} // namespace

TEST (PopupMenu, ItemTextFontBoxAndDimmingByStyle)
{
    // The last argument is the alpha expected at the middle of an inactive, unticked item. 255
    // means the editor look does not dim it.
    expectItemLook<KOVARDELO_CustomLookAndFeel> ("Robot Medium", 0.65f, 0.1f, 255);   // not dimmed
    expectItemLook<KoVARDELO_CLAF_FlatComboBox> ("Robot Regular", 0.62f, 0.01f, 76);
    expectItemLook<KoVARDELO_CLAF_FlatComboBox2> ("Robot Medium", 0.65f, 0.01f, 76);
    expectItemLook<CustomLookAndFeel_KoComboBox> ("Robot Medium", 0.65f, 0.1f, 76);
    expectItemLook<KoCLAF_OutlinedComboBox> ("Robot Medium", 0.65f, 0.01f, 76);
}

TEST (PopupMenu, HighlightedItemAndSeparator)
{
    Probe<KoVARDELO_CLAF_FlatComboBox2> style;
    style.fillTextAreas = true;
    // The highlight colours are set on the style, so the assertions show that the item reads them
    // from its look and feel.
    style.setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff112233));
    style.setColour (PopupMenu::highlightedTextColourId, Colour (0xffeeddcc));

    const auto highlighted = paintImage (200, 22, [&] (Graphics& g)
    {
        style.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, true, false, false, "Aeolian", {}, nullptr, nullptr);
    });
    EXPECT_EQ (argbAt (highlighted, 0, 0), 0u);             // the area reduced by 1
    EXPECT_EQ (argbAt (highlighted, 1, 1), 0xff112233u);
    EXPECT_EQ (argbAt (highlighted, 100, 10), 0xffeeddccu);

    const auto separator = paintImage (100, 10, [&] (Graphics& g)
    {
        // A separator item 100 x 10 with no text. The two expected rows of 90 pixels lie at y = 4
        // and y = 5 in different shades, with x = 4 left clear.
        style.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_EQ (argbAt (separator, 50, 4), 0x33000000u);
    EXPECT_EQ (argbAt (separator, 50, 5), 0x44000000u);
    EXPECT_EQ (argbAt (separator, 4, 4), 0u);
    EXPECT_EQ (countPainted (separator, separator.getBounds()), 2 * 90);
}

TEST (PopupMenu, SectionHeaderAndScrollArrow)
{
    Probe<KoCLAF_OutlinedComboBox> style;
    style.setColour (PopupMenu::backgroundColourId, Colour (0xff202020));
    style.setColour (PopupMenu::textColourId, Colour (0xffffffff));

    paintImage (200, 30, [&] (Graphics& g) { style.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "Scales"); });
    ASSERT_EQ (style.texts.size(), 1u);
    // 12 off the left and 4 off the right gives 200 - 12 - 4 = 184, over the whole 30-pixel
    // height.
    EXPECT_EQ (style.lastText().area, Rectangle<int> (12, 0, 184, 30));
    EXPECT_EQ (style.lastText().justification, Justification::bottomLeft);
    EXPECT_EQ (style.lastText().font.getTypefaceName(), "Robot Medium");
    EXPECT_TRUE (style.lastText().font.isBold() && style.lastText().font.isItalic());
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 21.0f);

    // The arrow in the text colour at alpha 0.5 (byte 127) over the faded background.
    const auto arrow = paintImage (100, 20, [&] (Graphics& g) { style.drawPopupMenuUpDownArrow (g, 100, 20, false); });
    // The arrow is expected to leave the top row clear and to be solid at the middle. Its red
    // channel is white blended at alpha 127 over the 0x20 background: 32 + 223 x 127 / 255 = 143.
    EXPECT_EQ (arrow.getPixelAt (50, 0).getAlpha(), 0);
    const auto tip = arrow.getPixelAt (50, 10);
    EXPECT_EQ (tip.getAlpha(), 255);
    EXPECT_NEAR (tip.getRed(), 0x20 + (255 - 0x20) * 127 / 255, 2);
}

TEST (PopupMenu, FlatComboMenuBackgroundIsRounded)
{
    KoVARDELO_CLAF_FlatComboBox style;
    style.setColour (PopupMenu::backgroundColourId, Colour (0xff334455));
    style.setColour (PopupMenu::textColourId, Colour (0xffffffff));

    // Painted from the style's own colours only; no component is involved.
    const auto image = paintImage (120, 80, [&] (Graphics& g) { style.drawPopupMenuBackground (g, 120, 80); });
    EXPECT_EQ (argbAt (image, 60, 40), 0xff334455u);
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x40);    // the corner is rounded off
    EXPECT_EQ (image.getPixelAt (60, 0).getAlpha(), 255);
}

TEST (ComboBox, FlatComboBox2InsetsItsFace)
{
    // Each case gives the box size and the expected inset of the button-coloured face: dx from the
    // left and right, dy from the top and bottom.
    const struct { int w, h, dx, dy; } cases[] = { { 40, 20, 2, 2 }, { 300, 30, 6, 3 } };

    for (const auto& c : cases)
    {
        KoVARDELO_CLAF_FlatComboBox2 style;
        ComboBox box;
        box.setLookAndFeel (&style);
        box.setBounds (0, 0, c.w, c.h);
        box.setColour (ComboBox::backgroundColourId, Colour (0xff101010));
        box.setColour (ComboBox::buttonColourId, Colour (0xff808080));

        const auto image = paintImage (c.w, c.h, [&] (Graphics& g)
        {
            // The button area starts at w - h, a square of the box height at the right end.
            style.drawComboBox (g, c.w, c.h, false, c.w - c.h, 0, c.h, c.h, box);
        });

        // Each edge of the face is checked on both sides: background just outside, button colour
        // just inside.
        EXPECT_EQ (argbAt (image, c.dx - 1, c.h / 2), 0xff101010u) << c.w;
        EXPECT_EQ (argbAt (image, c.dx, c.dy), 0xff808080u) << c.w;
        EXPECT_EQ (argbAt (image, c.dx, c.dy - 1), 0xff101010u) << c.w;
        EXPECT_EQ (argbAt (image, c.w - c.dx - 1, c.h - c.dy - 1), 0xff808080u) << c.w;
        EXPECT_EQ (argbAt (image, c.w - c.dx, c.h - c.dy - 1), 0xff101010u) << c.w;
        box.setLookAndFeel (nullptr);
    }
}

TEST (ComboBox, BodiesArrowsAndTextPlacement)
{
    KoVARDELO_CLAF_FlatComboBox flat;
    KoCLAF_OutlinedComboBox outlined;
    ComboBox box;
    box.setBounds (0, 0, 120, 24);
    box.setColour (ComboBox::backgroundColourId, Colour (0xff6080a0));
    box.setColour (ComboBox::textColourId, Colour (0xffffffff));

    // Flat: a darker bottom line under the background.
    box.setLookAndFeel (&flat);
    auto image = paintImage (120, 24, [&] (Graphics& g) { flat.drawComboBox (g, 120, 24, false, 96, 0, 24, 24, box); });
    EXPECT_EQ (argbAt (image, 10, 10), 0xff6080a0u);
    // The bottom row is the background darkened by 0.5, while row 10 is plain background.
    EXPECT_EQ (argbAt (image, 10, 23), Colour (0xff6080a0).darker (0.5f).getARGB());
    EXPECT_EQ (argbAt (image, 108, 12), 0xffffffffu);   // the arrow

    // Outlined: the style's own colours, not the box's; the arrow dims when disabled.
    outlined.setColour (ComboBox::backgroundColourId, Colour (0x00000000));
    outlined.setColour (ComboBox::outlineColourId, Colour (0xffff00ff));
    box.setLookAndFeel (&outlined);
    box.setEnabled (false);
    image = paintImage (120, 24, [&] (Graphics& g) { outlined.drawComboBox (g, 120, 24, false, 96, 0, 24, 24, box); });
    EXPECT_EQ (argbAt (image, 0, 10), 0xffff00ffu);
    EXPECT_EQ (argbAt (image, 10, 10), 0u);
    // When disabled, the arrow's alpha is expected near 76 instead of solid.
    EXPECT_NEAR (image.getPixelAt (108, 12).getAlpha(), 76, 1);

    // The text label and its font.
    KoVARDELO_CLAF_FlatComboBox2 flat2;
    box.setLookAndFeel (&flat2);
    Label label;
    // positionComboBoxText sets the label's bounds and font from the 120 x 24 box, so the font is
    // expected at 0.65 x 24 = 15.6.
    flat2.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), Rectangle<int> (1, 1, 99, 22));
    EXPECT_TRUE (isBoldFace (label.getFont(), "Robot Bold"));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 0.65f * 24.0f);
    // The plain flat style reports a different typeface for the box font than FlatComboBox2 gives
    // its text label.
    EXPECT_TRUE (isBoldFace (flat.getComboBoxFont (box), "Robot Medium"));
    box.setLookAndFeel (nullptr);
}

TEST (ComboBox, ShadedBoxHasALowArrowInTheArrowColour)
{
    CustomLookAndFeel_KoComboBox style;
    ComboBox box;
    box.setLookAndFeel (&style);
    box.setBounds (0, 0, 100, 30);
    box.setColour (ComboBox::buttonColourId, Colour (0xff3060c0));
    box.setColour (ComboBox::arrowColourId, Colour (0xffffff00));

    const auto image = paintImage (100, 30, [&] (Graphics& g) { style.drawComboBox (g, 100, 30, false, 70, 0, 30, 30, box); });
    // On a 30-pixel box the arrow band runs from 16.5 to 22.5, so row 19 is inside it and row 13
    // is above it.
    EXPECT_EQ (argbAt (image, 85, 19), 0xffffff00u);             // arrow between 0.55 and 0.75 of the height
    EXPECT_NE (argbAt (image, 85, 13), 0xffffff00u);             // not where the flat arrow would be
    box.setLookAndFeel (nullptr);
}

TEST (EditorLook, ButtonsShowOneFlatFacePerToggleStateAndUndimmedText)
{
    Probe<KOVARDELO_CustomLookAndFeel> style;
    style.fillTextAreas = true;
    // Text colours are set on the style, so the sampled text shows whether the style reads them
    // from itself.
    style.setColour (TextButton::textColourOnId, Colour (0xff00ff00));
    style.setColour (TextButton::textColourOffId, Colour (0xffff0000));

    TextButton button;
    setUpButton (button, style, 80, 24, "Yes");
    // On and disabled together: the face and the text must still appear at full strength.
    button.setToggleState (true, dontSendNotification);
    button.setEnabled (false);

    // Every pointer state is expected to give the same face colour, so hover and press change
    // nothing.
    for (auto [over, down] : { std::pair { false, false }, { true, false }, { true, true } })
    {
        const auto image = paintButton (style, button, over, down);
        EXPECT_EQ (argbAt (image, 1, 1), 0xffe0a020u);
        EXPECT_EQ (argbAt (image, 40, 12), 0xff00ff00u);   // the style's colour, not the button's
    }

    EXPECT_TRUE (isBoldFace (style.lastText().font, "Robot Medium"));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 18.0f);

    // Too narrow for the side insets: the text gets the button's whole width.
    style.texts.clear();
    // At 4 pixels wide the side insets would leave no room, so the expected text range is the full
    // 0 to 4.
    button.setSize (4, 24);
    paintButton (style, button);
    ASSERT_EQ (style.texts.size(), 1u);
    EXPECT_EQ (style.lastText().area.getHorizontalRange(), Range<int> (0, 4));
    button.setLookAndFeel (nullptr);
}

TEST (AlertLooks, FontsButtonHeightAndWindowFlags)
{
    KOVARDELO_CustomLookAndFeel editorLook;
    KoCLAF_AlertWindow alertLook;

    // For each look: the typeface shared by all three alert fonts, and the expected title, message
    // and general font heights.
    const struct { LookAndFeel* look; const char* typeface; float title, message, font; } cases[] = {
        { &editorLook, "Robot Medium", 11.2f, 19.6f, 14.0f },
        { &alertLook,  "Robot Bold",   11.2f, 22.4f, 14.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (isBoldFace (c.look->getAlertWindowTitleFont(), c.typeface));
        EXPECT_TRUE (isBoldFace (c.look->getAlertWindowMessageFont(), c.typeface));
        EXPECT_TRUE (isBoldFace (c.look->getAlertWindowFont(), c.typeface));
        EXPECT_FLOAT_EQ (c.look->getAlertWindowTitleFont().getHeight(), c.title);
        EXPECT_FLOAT_EQ (c.look->getAlertWindowMessageFont().getHeight(), c.message);
        EXPECT_FLOAT_EQ (c.look->getAlertWindowFont().getHeight(), c.font);
        EXPECT_EQ (c.look->getAlertWindowButtonHeight(), 28);
        EXPECT_EQ (c.look->getAlertBoxWindowFlags(), 257);
    }
}
