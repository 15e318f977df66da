/*
 * Draws the background and text of several custom button styles, one pair of overrides per class,
 * with colours from the button's TextButton colour ids and bold fonts sized from the button's
 * height. Pressed and hover states come from the flags the framework passes in some styles and
 * from querying the button itself in others. Narrow texts go through drawInsetText, which widens a
 * squeezed text box, while others are drawn over the whole bounds. One style draws its text within
 * the background and leaves its text override empty.
 */
#include "lookandfeel/KoButtonDrawing.h"
#include "lookandfeel/KoCLAF_ButtonStyles.h"

using namespace juce;
using namespace KoButtonDrawing;

//==============================================================================
void KoVARDELO_CLAF_RndRstButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                                        bool isMouseOver, bool isButtonDown)
{
    Colour fill;

    if (isButtonDown)
    {
        // A held button always shows the on colour, the small variant included.
        fill = buttonColour (button, TextButton::buttonOnColourId);
    }
    else if (button.getName() == "RndRst Button Small")
    {
        // The name must match exactly; any other name gets the ordinary face below.
        fill = Colours::transparentBlack;   // no face unless held down
    }
    else
    {
        // Hover adds 0.15 through koContrasting and brighter; at rest k is 0, and brighter (0)
        // leaves a colour as it is.
        const auto k = isMouseOver ? 0.15f : 0.0f;
        fill = koContrasting (buttonColour (button, TextButton::buttonColourId), k).brighter (k);
    }

    g.setColour (fill);
    g.fillRect (0, 0, button.getWidth(), button.getHeight());
}

void KoVARDELO_CLAF_RndRstButton::drawButtonText (Graphics& g, TextButton& button, bool, bool isButtonDown)
{
    // The text is 0.85 of the button's height, its inset box comes from that same height, and the
    // squeeze floor is 0.3.
    const auto font = boldFont ("Robot Bold", heightOf (button, 0.85f));
    drawInsetText (*this, g, button, button.getButtonText(), font,
                   buttonColour (button, isButtonDown ? TextButton::textColourOnId : TextButton::textColourOffId),
                   font.getHeight(), 0.3f);
}

//==============================================================================
void KoVARDELO_CLAF_PanelRndRstButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                                             bool, bool isButtonDown)
{
    const auto b = button.getLocalBounds();
    // The whole area is filled first, so the margin left around the rounded face shows as a frame.
    g.fillAll (Colour (0xff121212));

    auto face = buttonColour (button, TextButton::buttonColourId);

    // Pressed wins over hover; hover darkens the face by 0.2.
    if (isButtonDown)
        face = buttonColour (button, TextButton::buttonOnColourId);
    else if (isPointerOver (button))
        face = face.darker (0.2f);

    g.setColour (face);
    // Margins are 5% of the width and 8% of the height, at least 2 px each: a 60x20 button gets 3
    // and 2 px (1.6 truncates to 1, raised to 2), leaving a 54x16 face.
    g.fillRoundedRectangle (b.reduced (jmax (2, (int) (0.05f * (float) b.getWidth())),
                                       jmax (2, (int) (0.08f * (float) b.getHeight()))).toFloat(), 1.0f);
}

void KoVARDELO_CLAF_PanelRndRstButton::drawButtonText (Graphics& g, TextButton& button, bool, bool isButtonDown)
{
    // The text spans the whole bounds at 0.7 of the height, not an inset box.
    drawText (*this, g, button.getButtonText(), button.getLocalBounds(), boldFont ("Robot Bold", heightOf (button, 0.7f)),
              buttonColour (button, isButtonDown ? TextButton::textColourOnId : TextButton::textColourOffId), 0.3f);
}

//==============================================================================
void KoVARDELO_CLAF_ReTrigButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    const auto b = button.getLocalBounds();
    const auto off = buttonColour (button, TextButton::buttonColourId);

    g.setColour (off);
    g.fillRoundedRectangle (b.toFloat(), 0.4f);

    // On at rest, off while pressed; the toggle state plays no part.
    g.setColour (isPointerButtonDown (button) ? off : buttonColour (button, TextButton::buttonOnColourId));
    // The inset is 5% of the width, at least 2 px, on all four sides: a 100 px wide button leaves
    // a 5 px band of the off colour around the face.
    g.fillRoundedRectangle (b.reduced (jmax (2, (int) (0.05 * b.getWidth()))).toFloat(), 1.5f);
}

void KoVARDELO_CLAF_ReTrigButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    // "Save" and "Load" get 0.72 of the height, every other text 0.61.
    const auto factor = (text == "Save" || text == "Load") ? 0.72f : 0.61f;

    // The text colours are swapped with the face's: on colour at rest, off colour while held.
    drawText (*this, g, text, button.getLocalBounds(), boldFont ("Robot Bold", heightOf (button, factor)),
              buttonColour (button, isPointerButtonDown (button) ? TextButton::textColourOffId : TextButton::textColourOnId),
              0.3f);
}

//==============================================================================
void KoCLAF_CopyPastePushButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool isButtonDown)
{
    const auto b = button.getLocalBounds();
    // The outline takes the on colour while held, when the solid fill below covers the whole
    // button with it too.
    g.setColour (buttonColour (button, isButtonDown ? TextButton::buttonOnColourId : TextButton::buttonColourId));
    g.drawRect (b.toFloat(), 1.0f);

    if (isButtonDown)
        g.fillRect (b);
}

void KoCLAF_CopyPastePushButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // A squeeze floor of 0.1 lets long labels narrow far before drawInsetText has to widen their
    // box.
    const auto font = boldFont ("Robot Medium", truncHeightOf (button, 0.7f));
    drawInsetText (*this, g, button, button.getButtonText(), font,
                   buttonColour (button, isPointerButtonDown (button) ? TextButton::textColourOnId : TextButton::textColourOffId),
                   font.getHeight(), 0.1f);
}

//==============================================================================
void KoVARDELO_CLAF_FlatButton2::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    const auto b = button.getLocalBounds();
    // The toggle state alone picks the colours here; the hover and pressed flags are not used.
    const auto on = button.getToggleState();
    const auto off = buttonColour (button, TextButton::buttonColourId);

    g.setColour (off);
    g.fillRoundedRectangle (b.toFloat(), 0.4f);

    g.setColour (on ? buttonColour (button, TextButton::buttonOnColourId) : off);
    // The inner face is inset by 10% of the width, at least 2 px; when off it has the same colour
    // as the background.
    g.fillRoundedRectangle (b.reduced (jmax (2, (int) (0.1 * b.getWidth()))).toFloat(), 0.9f);

    // When on, the outline is the on text colour at 70% alpha; when off it matches the face and
    // does not show.
    g.setColour (on ? koWithAlpha (buttonColour (button, TextButton::textColourOnId), 0.7f) : off);
    g.drawRect (b.toFloat(), 1.0f);

    // The text too: the selectors lay a hidden slider over these buttons.
    drawText (*this, g, button.getButtonText(), b, boldFont ("Robot Bold", heightOf (button, 0.61f)),
              byToggle (button, TextButton::textColourOnId, TextButton::textColourOffId), 0.1f);
}

// Empty, since the background already drew the text; anything drawn here would draw it a second
// time.
void KoVARDELO_CLAF_FlatButton2::drawButtonText (Graphics&, TextButton&, bool, bool) {}

//==============================================================================
void KoCLAF_FlatOutlinedButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // Only 2 px come off the left and right; the full height is kept.
    const auto r = button.getLocalBounds().reduced (2, 0);
    g.setColour (buttonColour (button, TextButton::buttonColourId));
    g.fillRect (r);
    g.setColour (Colour (0xff242424));
    g.drawRect (r.toFloat(), 1.0f);
}

void KoCLAF_FlatOutlinedButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    // The arrow texts ">" and "<" get 0.68 of the height, other texts 0.6.
    const auto factor = (text == ">" || text == "<") ? 0.68f : 0.6f;

    // Unlike the other styles, this text colour is looked up with the style's own findColour
    // rather than on the button.
    drawText (*this, g, text, button.getLocalBounds(), boldFont ("Robot Medium", heightOf (button, factor)),
              findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId), 0.3f);
}
