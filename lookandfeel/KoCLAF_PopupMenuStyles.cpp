/*
 * Draws popup menus and combo boxes for several styles that share most of their drawing and differ
 * in the values they pass and a few overridden steps. KoCLAF_PopupMenuFamily sizes and paints menu
 * items, section headers and scroll arrows, taking the item typeface, height factor, inactive
 * opacity and minimum horizontal scale from its ItemLook. KoCLAF_ComboBoxFamily adds the box font,
 * the placement of the text label and the arrow, and calls drawComboBoxBody, which each concrete
 * style here overrides, for the body. drawsLowArrow decides where the arrow sits and which colour
 * it takes.
 */
#include "lookandfeel/KoCLAF_PopupMenuStyles.h"

#include "lookandfeel/KoStyleDrawing.h"

using namespace juce;

//==============================================================================
KoCLAF_PopupMenuFamily::KoCLAF_PopupMenuFamily (ItemLook look) : itemLook (look) {}

Font KoCLAF_PopupMenuFamily::getPopupMenuFont()
{
    // This fixed 17-pixel font sizes the items, the shortcut text and the submenu arrow; the item
    // text itself is drawn in the ItemLook's typeface.
    return Font (17.0f);
}

Font KoCLAF_PopupMenuFamily::getMenuBarFont (MenuBarComponent& menuBar, int, const String&)
{
    // Menu bar text is 70% of the bar's height, 14 for a 20-pixel bar.
    return Font ((float) menuBar.getHeight() * 0.7f);
}

void KoCLAF_PopupMenuFamily::getIdealPopupMenuItemSize (const String& text, bool isSeparator,
                                                        int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator asks for half the standard item height, or 10 pixels when the menu gives
        // none (0 or less).
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // A font too tall for the standard height is shrunk to height / 1.3: with a 20-pixel standard
    // the 17-pixel font becomes about 15.4.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // Without a standard height the item is 17 * 1.3 = 22.1, rounded to 22; the width adds twice
    // the item height to the text width.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : roundToInt (font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

void KoCLAF_PopupMenuFamily::drawPopupMenuUpDownArrow (Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour (PopupMenu::backgroundColourId);
    const auto h = (float) height;

    // The fill fades from the full background at the middle to transparent at the bottom for the
    // up arrow and at the top for the down arrow.
    g.setGradientFill (ColourGradient (background, 0.0f, h * 0.5f,
                                       background.withAlpha ((uint8) 0), 0.0f, isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    const auto middle = (float) width * 0.5f;
    const auto halfWidth = h * 0.3f;
    // The up arrow's base is at 60% of the height and its tip at 30%, and the down arrow swaps the
    // two; the base's half-width is 30% of the height.
    const auto y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);

    Path arrow;
    arrow.addTriangle (middle - halfWidth, y1, middle + halfWidth, y1, middle, y2);
    g.setColour (koWithAlpha (findColour (PopupMenu::textColourId), 0.5f));
    g.fillPath (arrow);
}

void KoCLAF_PopupMenuFamily::drawPopupMenuSectionHeader (Graphics& g, const Rectangle<int>& area, const String& sectionName)
{
    g.setColour (findColour (PopupMenu::headerTextColourId));
    g.setFont (Font ("Robot Medium", (float) area.getHeight() * 0.7f, Font::bold | Font::italic));
    // The header text starts 12 pixels in, ends 4 pixels short of the right edge and sits on the
    // bottom of the area, on one line.
    drawStyleText (g, sectionName, { area.getX() + 12, area.getY(), area.getWidth() - 16, area.getHeight() },
                   Justification::bottomLeft, 1, 0.0f);
}

void KoCLAF_PopupMenuFamily::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                                const Drawable* icon, const Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // The separator is two one-pixel lines just above the middle, inset 5 pixels at each side:
        // for a 10-pixel item 4 rows are dropped, so the lines sit on rows 4 and 5.
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (Colour (0x44000000));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (PopupMenu::textColourId);
    auto r = area.reduced (1);
    auto colour = textColour;

    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (PopupMenu::highlightedTextColourId);
    }

    // A ticked item keeps its colour even when it is not active.
    if (! isActive && ! isTicked)
        colour = koWithAlpha (colour, itemLook.inactiveOpacity);

    g.setColour (colour);

    auto menuFont = getPopupMenuFont();

    // Only the shortcut text uses menuFont, and this cap is above the item height (30 for a
    // 21-pixel item), so the 17-pixel font is normally kept.
    if (menuFont.getHeight() > (float) area.getHeight() / 0.7f)
        menuFont.setHeight ((float) area.getHeight() / 0.7f);

    // The item text height is heightFactor times the whole item height: 15.6 for a 24-pixel item
    // with a factor of 0.65.
    g.setFont (boldFont (itemLook.typeface, itemLook.heightFactor * (float) area.getHeight()));

    // The icon column is removed from r even when there is no icon, so the text always starts
    // after it: for a 22-pixel r it is 27 wide, 21 after the 3-pixel reduce and 10 after halving.
    auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3);
    iconArea.setWidth (iconArea.getWidth() / 2);

    // No tick mark: a ticked item looks like any other.
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);

    if (hasSubMenu)
    {
        // The submenu arrow is sized from the fixed popup font's ascent, not from the item height,
        // and its strip is taken off r so the text stops before it.
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) a).getX();
        const auto middle = (float) (r.getY() + r.getHeight() / 2);

        Path arrow;
        arrow.addTriangle (x, middle - a * 0.5f, x, middle + a * 0.5f, x + a * 0.6f, middle);
        g.fillPath (arrow);
    }

    // A right margin of 5% of the full item width keeps the text off the item's edge.
    r.removeFromRight ((int) (0.05f * (float) area.getWidth()));

    // The box starts a little below the item's top, so the text sits slightly low.
    const auto t = (int) (0.1f * (float) r.getHeight());
    const Rectangle<int> textBox (r.getX(), t, r.getWidth(), r.getHeight() - t);

    drawStyleText (g, text, textBox, Justification::centredLeft, 1, itemLook.minimumHorizontalScale);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = menuFont;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // The shortcut is drawn right-aligned in the same box as the item text, in a font three
        // quarters the height of menuFont at 95% width.
        g.drawText (shortcutKeyText, textBox, Justification::centredRight, true);
    }
}

//==============================================================================
KoCLAF_ComboBoxFamily::KoCLAF_ComboBoxFamily (ItemLook look, const char* typeface, float heightFactor)
    : KoCLAF_PopupMenuFamily (look), boxTypeface (typeface), boxHeightFactor (heightFactor)
{
}

Font KoCLAF_ComboBoxFamily::getComboBoxFont (ComboBox& box)
{
    return boldFont (boxTypeface, boxHeightFactor * (float) box.getHeight());
}

Label* KoCLAF_ComboBoxFamily::createComboBoxTextBox (ComboBox&)
{
    // Returns a new, empty label; the ComboBox takes ownership of it.
    return new Label (String(), String());
}

void KoCLAF_ComboBoxFamily::positionComboBoxText (ComboBox& box, Label& label)
{
    // The label starts 1 pixel in from the left, top and bottom; its width of box width + 3 - box
    // height leaves room at the right for the arrow button: a 120x24 box gives a 99-pixel label.
    label.setBounds (1, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));

    // The text's margins grow and shrink with the box (5 pixels at 20 high), where the
    // label's own 5 pixels would leave a small box no room for its text.
    const auto side = roundToInt (0.25f * (float) box.getHeight());
    label.setBorderSize ({ 1, side, 1, side });
}

void KoCLAF_ComboBoxFamily::drawComboBox (Graphics& g, int width, int height, bool,
                                          int buttonX, int buttonY, int buttonW, int buttonH, ComboBox& box)
{
    drawComboBoxBody (g, width, height, box);

    const auto low = drawsLowArrow();
    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    // The arrow points down, spanning 30% to 70% of the button's width, with its tip at 65% and
    // its base at 45% of the button's height, both moved down by 10% when drawsLowArrow is true.
    const auto tip = low ? 0.75f : 0.65f;
    const auto top = low ? 0.55f : 0.45f;

    Path arrow;
    arrow.addTriangle (bx + 0.5f * bw, by + tip * bh,
                       bx + 0.7f * bw, by + top * bh,
                       bx + 0.3f * bw, by + top * bh);

    // A low arrow takes arrowColourId and the other takes the text colour; a disabled box draws it
    // at 30% alpha.
    const auto colour = box.findColour (low ? ComboBox::arrowColourId : ComboBox::textColourId);
    g.setColour (colour.withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (arrow);
}

//==============================================================================
KoVARDELO_CLAF_FlatComboBox::KoVARDELO_CLAF_FlatComboBox()
    : KoCLAF_ComboBoxFamily ({ "Robot Regular", 0.62f, 0.01f, 0.3f }, "Robot Medium", 0.68f)
{
}

void KoVARDELO_CLAF_FlatComboBox::drawComboBoxBody (Graphics& g, int width, int height, ComboBox& box)
{
    const auto background = box.findColour (ComboBox::backgroundColourId);
    // The whole area is filled with the darker shade and then all but the bottom row with the
    // background colour, leaving a one-pixel shade line along the bottom.
    g.setColour (background.darker (0.5f));
    g.fillRect (0, 0, width, height);
    g.setColour (background);
    g.fillRect (box.getLocalBounds().withTrimmedBottom (1));
}

void KoVARDELO_CLAF_FlatComboBox::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    const Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (findColour (PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (bounds, 4.0f);

    // The outline is drawn twice on the same rounded rectangle, first in a fixed colour and then
    // in the menu text colour at partial alpha over it, so the visible edge blends the two.
    g.setColour (Colour (0xffdddddd));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);

    g.setColour (koWithAlpha (findColour (PopupMenu::textColourId), 0.6f));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

//==============================================================================
KoVARDELO_CLAF_FlatComboBox2::KoVARDELO_CLAF_FlatComboBox2()
    : KoCLAF_ComboBoxFamily ({ "Robot Medium", 0.65f, 0.01f, 0.3f }, "Robot Bold", 0.65f)
{
}

void KoVARDELO_CLAF_FlatComboBox2::drawComboBoxBody (Graphics& g, int width, int height, ComboBox& box)
{
    g.setColour (box.findColour (ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);

    // The face is inset by 2% of the width and 10% of the height, at least 2 pixels each: a 150x24
    // box gives insets of 3 and 2 and a 144x20 face over the background.
    const auto dx = jmax (2, (int) (0.02f * (float) width));
    const auto dy = jmax (2, (int) (0.1f * (float) height));
    g.setColour (box.findColour (ComboBox::buttonColourId));
    g.fillRect (box.getLocalBounds().reduced (dx, dy));
}

//==============================================================================
CustomLookAndFeel_KoComboBox::CustomLookAndFeel_KoComboBox()
    : KoCLAF_ComboBoxFamily ({ "Robot Medium", 0.65f, 0.1f, 0.3f }, "Robot Medium", 0.68f)
{
}

void CustomLookAndFeel_KoComboBox::drawComboBoxShape (Graphics& g, const Path& path, Colour colour, float height)
{
    // Shading is done by KoStyleDrawing::drawShadedShape, using the path's height and two fixed
    // factors.
    KoStyleDrawing::drawShadedShape (g, path, colour, height, 0.2f, 0.25f);
}

void CustomLookAndFeel_KoComboBox::drawComboBoxBody (Graphics& g, int width, int height, ComboBox& box)
{
    g.setColour (Colour (0xf9040404));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.2f);

    const auto face = box.getLocalBounds().reduced (1);
    Path shape;
    shape.addRectangle (face);
    // The face is a plain rectangle one pixel in from each edge, shaded over its own height,
    // leaving a one-pixel rim of the rounded base around it.
    drawComboBoxShape (g, shape, box.findColour (ComboBox::buttonColourId), (float) face.getHeight());
}

//==============================================================================
KoCLAF_OutlinedComboBox::KoCLAF_OutlinedComboBox()
    : KoCLAF_ComboBoxFamily ({ "Robot Medium", 0.65f, 0.01f, 0.3f }, "Robot Medium", 0.68f)
{
}

void KoCLAF_OutlinedComboBox::drawComboBoxBody (Graphics& g, int width, int height, ComboBox& box)
{
    // Unlike the other bodies, these colours come from the look-and-feel's findColour rather than
    // the box's, so colours set on the box itself are not used here.
    g.setColour (findColour (ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);
    g.setColour (findColour (ComboBox::outlineColourId));
    g.drawRect (box.getLocalBounds().toFloat(), 1.0f);
}
