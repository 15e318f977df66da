/*
 * Paints the mode panel's tab bar and two tab-like text button styles. drawTabButton asks
 * createTabButtonShape for a path in the tab's active-area coordinates. It then moves that path
 * into place, draws its shadow, fills it through fillTabButtonShape and draws the text through
 * drawTabButtonText. Behind the front tab, drawTabAreaBehindFrontButton lays a fading band and a
 * dark line along the bar's inner edge. Both button styles draw their text through one helper that
 * enlarges the arrow glyphs.
 */
#include "lookandfeel/KoCLAF_TabStyles.h"

#include "lookandfeel/KoButtonDrawing.h"
#include "lookandfeel/KoStyleDrawing.h"

using namespace juce;

namespace
{
// Text of the tab-like buttons: larger for the arrows ">" and "<".
void drawTabLikeButtonText (KoVARDELO_CLAF_Common& style, Graphics& g, TextButton& button,
                            const char* typeface, Colour colour)
{
    const auto text = button.getButtonText();
    // For a 20-pixel-high button, an arrow gets a 13.6 font and any other text a 12 font.
    const auto factor = (text == ">" || text == "<") ? 0.68f : 0.6f;
    const auto font = KoVARDELO_CLAF_Common::boldFont (typeface, factor * (float) button.getHeight());
    KoButtonDrawing::drawInsetText (style, g, button, text, font, colour, font.getHeight(), 0.5f);
}
} // namespace

//==============================================================================
void KoVARDELO_CLAF_TabPanel::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    Path shape;
    // The shape is built from (0, 0) of the active area, so it must be translated before the
    // shadow and fill use it.
    createTabButtonShape (button, shape, isMouseOver, isMouseDown);

    const auto activeArea = button.getActiveArea();
    shape.applyTransform (AffineTransform::translation ((float) activeArea.getX(), (float) activeArea.getY()));

    // The shadow is drawn first so the fill covers all of it except the edge that shows around the
    // shape.
    DropShadow (koWithAlpha (Colours::black, 0.9f), 2, { 0, 1 }).drawForPath (g, shape);

    fillTabButtonShape (button, g, shape, isMouseOver, isMouseDown);
    drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

void KoVARDELO_CLAF_TabPanel::createTabButtonShape (TabBarButton& button, Path& p, bool, bool)
{
    const auto activeArea = button.getActiveArea();
    const auto w = (float) activeArea.getWidth();
    const auto h = (float) activeArea.getHeight();

    // The edges that meet the bar's outer edge lean out by 1; the shape overhangs by 4 beyond
    // the edge that meets the content.
    switch (button.getTabbedButtonBar().getOrientation())
    {
        // For a bar with tabs at the top, w = 60 and h = 20, the outer edge runs from x = -1 to 61
        // at y = 0. The flare at y = 24 reaches from 64 back to -4, overlapping the content by 4.
        case TabbedButtonBar::TabsAtBottom:
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (-1.0f, h);
            p.lineTo (w + 1.0f, h);
            p.lineTo (w, 0.0f);
            p.lineTo (w + 4.0f, -4.0f);
            p.lineTo (-4.0f, -4.0f);
            break;

        case TabbedButtonBar::TabsAtLeft:
            p.startNewSubPath (w, 0.0f);
            p.lineTo (0.0f, -1.0f);
            p.lineTo (0.0f, h + 1.0f);
            p.lineTo (w, h);
            p.lineTo (w + 4.0f, h + 4.0f);
            p.lineTo (w + 4.0f, -4.0f);
            break;

        case TabbedButtonBar::TabsAtRight:
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (w, -1.0f);
            p.lineTo (w, h + 1.0f);
            p.lineTo (0.0f, h);
            p.lineTo (-4.0f, h + 4.0f);
            p.lineTo (-4.0f, -4.0f);
            break;

        case TabbedButtonBar::TabsAtTop:
        default:
            p.startNewSubPath (0.0f, h);
            p.lineTo (-1.0f, 0.0f);
            p.lineTo (w + 1.0f, 0.0f);
            p.lineTo (w, h);
            p.lineTo (w + 4.0f, h + 4.0f);
            p.lineTo (-4.0f, h + 4.0f);
            break;
    }

    p.closeSubPath();
    // The closed polygon is replaced by a copy with corners rounded at radius 3, so p holds only
    // the rounded shape on return.
    p = p.createPathWithRoundedCorners (3.0f);
}

void KoVARDELO_CLAF_TabPanel::fillTabButtonShape (TabBarButton& button, Graphics& g, const Path& path, bool, bool)
{
    const auto isFront = button.isFrontTab();

    // Only the front tab takes its own tab background colour; every other tab is a fixed grey. The
    // outline is halved in alpha on a disabled button and drawn 1 wide on the front tab, 0.5 on
    // the others.
    g.setColour (isFront ? button.getTabBackgroundColour() : Colour (0xff656565));
    g.fillPath (path);

    g.setColour (button.findColour (isFront ? TabbedButtonBar::frontOutlineColourId : TabbedButtonBar::tabOutlineColourId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.strokePath (path, PathStrokeType (isFront ? 1.0f : 0.5f));
}

void KoVARDELO_CLAF_TabPanel::drawTabButtonText (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();

    // On a vertical bar the text runs along the tab's height, so length and depth are swapped and
    // the font is sized from the bar's thickness.
    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    // "SEQ Settings" gets a smaller font: at a depth of 30, it is 10.5 high against 15.6 for other
    // tabs. The underline marks keyboard focus.
    auto font = boldFont ("Robot Bold", (button.getButtonText() == "SEQ Settings" ? 0.35f : 0.52f) * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    AffineTransform t;

    switch (button.getTabbedButtonBar().getOrientation())
    {
        case TabbedButtonBar::TabsAtLeft:
            // Rotating by -90° and moving to the bottom-left corner makes the text read upward
            // from the area's bottom. At the right, +90° from the top-right corner makes it read
            // downward, so the (0, 0, length, depth) box below lands on the text area in every
            // orientation.
            t = t.rotated (-MathConstants<float>::halfPi).translated (area.getX(), area.getBottom());
            break;
        case TabbedButtonBar::TabsAtRight:
            t = t.rotated (MathConstants<float>::halfPi).translated (area.getRight(), area.getY());
            break;
        case TabbedButtonBar::TabsAtTop:
        case TabbedButtonBar::TabsAtBottom:
        default:
            t = t.translated (area.getX(), area.getY());
            break;
    }

    // A colour counts as set when the button or this look-and-feel specifies it; when neither the
    // front nor the tab text colour is set, the text contrasts with the tab's background.
    const auto specified = [&] (int colourId) { return button.isColourSpecified (colourId) || isColourSpecified (colourId); };
    Colour colour;

    if (button.isFrontTab() && specified (TabbedButtonBar::frontTextColourId))
        colour = button.findColour (TabbedButtonBar::frontTextColourId);
    else if (specified (TabbedButtonBar::tabTextColourId))
        colour = button.findColour (TabbedButtonBar::tabTextColourId);
    else
        colour = koContrasting (button.getTabBackgroundColour(), 1.0f);

    // An enabled tab is drawn at full alpha under the mouse and 0.8 otherwise; a disabled one at
    // 0.3.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;

    // The saved state restores colour, font and transform when this method returns, so the
    // rotation does not leak into later drawing.
    Graphics::ScopedSaveState state (g);
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (t);
    // The integer argument grows with the depth and is never below 1; a depth of 30 gives 2.
    drawStyleText (g, button.getButtonText().trim(), { 0, 0, (int) length, (int) depth },
                   Justification::centred, jmax (1, (int) depth / 12), 0.5f);
}

// Nothing is painted behind the tabs themselves.
void KoVARDELO_CLAF_TabPanel::drawTabbedButtonBarBackground (TabbedButtonBar&, Graphics&) {}

void KoVARDELO_CLAF_TabPanel::drawTabAreaBehindFrontButton (TabbedButtonBar& bar, Graphics& g, int w, int h)
{
    const auto shadow = koWithAlpha (Colours::black, bar.isEnabled() ? 0.25f : 0.15f);
    const auto fw = (float) w, fh = (float) h;
    ColourGradient gradient (shadow, 0.0f, 0.0f, Colours::transparentBlack, 0.0f, 0.0f, false);
    Rectangle<int> shadowRect, line;

    // The band lies along the edge that meets the content and fades away from it. With tabs at the
    // left and w = 100, the gradient runs from x = 100 to 80, the band covers x 80 to 100 and the
    // line sits at x = 99. For right and bottom tabs, the gradient starts at (0, 0) and fades over
    // a fifth of the size.
    switch (bar.getOrientation())
    {
        case TabbedButtonBar::TabsAtLeft:
        {
            const auto a = (int) (0.8f * fw);
            gradient.point1 = { fw, 0.0f };
            gradient.point2 = { 0.8f * fw, 0.0f };
            shadowRect = { a, 0, w - a, h };
            line = { w - 1, 0, 1, h };
            break;
        }
        case TabbedButtonBar::TabsAtRight:
            gradient.point2 = { 0.2f * fw, 0.0f };
            shadowRect = { 0, 0, (int) (0.2f * fw), h };
            line = { 0, 0, 1, h };
            break;

        case TabbedButtonBar::TabsAtBottom:
            gradient.point2 = { 0.0f, 0.2f * fh };
            shadowRect = { 0, 0, w, (int) (0.2f * fh) };
            line = { 0, 0, w, 1 };
            break;

        case TabbedButtonBar::TabsAtTop:
        default:
        {
            const auto a = (int) (0.8f * fh);
            gradient.point1 = { 0.0f, fh };
            gradient.point2 = { 0.0f, 0.8f * fh };
            shadowRect = { 0, a, w, h - a };
            line = { 0, h - 1, w, 1 };
            break;
        }
    }

    g.setGradientFill (gradient);
    // The band is grown by 2 on every side, so the fade reaches past the bar's ends.
    g.fillRect (shadowRect.expanded (2, 2));

    // The one-pixel line is black at half alpha and lies on the content edge.
    g.setColour (Colour (0x80000000));
    g.fillRect (line);
}

//==============================================================================
void KoVARDELO_CLAF_TabButton::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                     bool isMouseOverButton, bool isButtonDown)
{
    // Keyboard focus raises the saturation to 1.3, and without focus it drops to 0.9. Alpha is 0.9
    // when enabled and 0.5 when disabled. A pressed button contrasts more (0.2) than a hovered one
    // (0.1).
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (isButtonDown)
        base = koContrasting (base, 0.2f);
    else if (isMouseOverButton)
        base = koContrasting (base, 0.1f);

    // One pixel less, offset by 0.5, keeps the shape inside the bounds on pixel centres. A button
    // one pixel or less in either size draws nothing.
    const auto w = (float) (button.getWidth() - 1);
    const auto h = (float) (button.getHeight() - 1);

    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    Path path;
    // A corner is rounded only where neither of its sides is connected; a button connected on the
    // left has square top-left and bottom-left corners.
    path.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f, 4.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    KoStyleDrawing::drawShadedShape (g, path, base, h, 0.05f, 0.1f);
}

void KoVARDELO_CLAF_TabButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The colours come from this look-and-feel, not from the button. The off state is a fixed
    // light grey.
    drawTabLikeButtonText (*this, g, button, "Robot Bold",
                           button.getToggleState() ? findColour (TextButton::textColourOnId) : Colour (0xffbbbbbb));
}

//==============================================================================
void KoVARDELO_CLAF_FlatTabButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // The face is inset by 2 at the left and right only, and its colour is picked by byToggle from
    // the on and off button colour ids.
    auto r = button.getLocalBounds().reduced (2, 0);

    g.setColour (KoButtonDrawing::byToggle (button, TextButton::buttonOnColourId, TextButton::buttonColourId));
    g.fillRect (r);

    g.setColour (Colour (0xff303030).brighter (0.4f));
    // removeFromBottom cuts the bottom pixel row from r, and that row is filled with a lighter
    // grey as an underline.
    g.fillRect (r.removeFromBottom (1));
}

void KoVARDELO_CLAF_FlatTabButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text colour is looked up in this look-and-feel, not on the button, by the toggle state.
    drawTabLikeButtonText (*this, g, button, "Robot Medium",
                           findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId));
}
