/*
 * Draws the backgrounds and texts of three text-button styles with the shared button drawing
 * helpers. The panel button has a black rounded body and a smaller light face when toggled on. The
 * flat button is coloured by its toggle state and gains a frame on hover. The click button lights
 * up on hover and changes its text colour while the pointer is held down. The colour the framework
 * passes to drawButtonBackground is never used; colours come from colour ids or fixed values.
 */
#include "lookandfeel/KoButtonDrawing.h"
#include "lookandfeel/KoCLAF_ButtonStyles.h"

using namespace juce;
using namespace KoButtonDrawing;

//==============================================================================
void KoVARDELO_CLAF_PanelButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    Path body;
    body.addRoundedRectangle (button.getLocalBounds().toFloat(), 2.0f);
    g.setColour (Colour (0xff000000));
    g.fillPath (body);

    if (button.getToggleState())
    {
        // The toggled face is the same path scaled to 90% about the button's centre, leaving a
        // black rim; the centre uses integer halves, so a 41-pixel-wide button scales about x =
        // 20.
        body.applyTransform (AffineTransform::scale (0.9f, 0.9f, (float) (button.getWidth() / 2),
                                                     (float) (button.getHeight() / 2)));
        g.setColour (Colour (0xffcfcfcf));
        g.fillPath (body);
    }
}

void KoVARDELO_CLAF_PanelButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // When off, the text uses a fixed grey whatever the colour ids say; when on, it uses the
    // look-and-feel's textColourOnId, not a colour set on the button.
    drawText (*this, g, button.getButtonText(), button.getLocalBounds(), boldFont ("Robot Bold", heightOf (button, 0.83f)),
              button.getToggleState() ? findColour (TextButton::textColourOnId) : Colour (0xff777777), 0.3f);
}

//==============================================================================
void KoVARDELO_CLAF_FlatButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    const auto on = button.getToggleState();

    // When off, the button colour's brightness is forced to 0.15, so any hue shows as a dark
    // version of itself.
    g.setColour (on ? buttonColour (button, TextButton::buttonOnColourId)
                    : buttonColour (button, TextButton::buttonColourId).withBrightness (0.15f));
    g.fillRect (0, 0, button.getWidth(), button.getHeight());

    if (isMouseOver)
    {
        g.setColour (koWithAlpha (on ? Colours::black : Colours::white, 0.8f));
        // The hover frame is drawn in black over an on button and in white over an off one, 3% of
        // the width thick; below 34 pixels wide that thickness truncates to 0.
        g.drawRect (button.getLocalBounds(), (int) (0.03f * (float) button.getWidth()));
    }
}

void KoVARDELO_CLAF_FlatButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto font = boldFont ("Robot Bold", heightOf (button, 0.83f));
    drawInsetText (*this, g, button, button.getButtonText(), font,
                   findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId),
                   font.getHeight(), 0.0f);
}

//==============================================================================
void KoVARDELO_CLAF_ClickButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    g.setColour (isMouseOver ? buttonColour (button, TextButton::buttonOnColourId) : Colour (0xff262626));
    // The fill stops one pixel short of the right and bottom edges, so that column and row are
    // left unpainted.
    g.fillRect (0, 0, button.getWidth() - 1, button.getHeight() - 1);
}

void KoVARDELO_CLAF_ClickButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto font = boldFont ("Robot Bold", heightOf (button, 0.83f));
    drawInsetText (*this, g, button, button.getButtonText(), font,
                   findColour (isPointerButtonDown (button) ? TextButton::buttonOnColourId : TextButton::buttonColourId),
                   font.getHeight(), 0.5f);
}
