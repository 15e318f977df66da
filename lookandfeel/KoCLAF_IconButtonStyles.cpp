/*
 * Draws the icon and glyph buttons: set-all arrows, header menu buttons, undo/redo, MIDI panic,
 * snapshot squares, save and power. Each style paints a face in drawButtonBackground and its
 * glyph, icon or label in drawButtonText. Where the background is empty, the text operation draws
 * the whole button. Set-all glyphs come from the "Arrows2" font, picked from a table by component
 * name. Icons are outlines from loadKoIconOutline, placed afresh on every paint, and no style
 * keeps state between paints.
 */
#include "lookandfeel/KoButtonDrawing.h"
#include "lookandfeel/KoCLAF_ButtonStyles.h"
#include "resources/KoIconOutlines.h"

using namespace juce;
using namespace KoButtonDrawing;

namespace
{
constexpr float kPi = MathConstants<float>::pi;

// One row of the set-all table: the component name to match, the Arrows2 glyph text, a rotation in
// radians about the button centre and the glyph's justification inside its area.
struct SetAllGlyph
{
    const char* name;
    const char* glyph;
    float rotation;
    Justification justification;
};

// "down" is the only glyph set at the top of its area: turned by pi, it lands at the bottom.
const SetAllGlyph kSetAllGlyphs[] = {
    { "max",   "H", kPi,         Justification::centred },
    { "up",    "J", 0.0f,        Justification::centred },
    { "c",     "s", 0.0f,        Justification::centred },
    { "down",  "J", kPi,         Justification::centredTop },
    { "min",   "H", 0.0f,        Justification::centred },
    { "left",  "J", 1.5f * kPi,  Justification::centred },
    { "right", "J", 0.5f * kPi,  Justification::centred },
};
} // namespace

//==============================================================================
void KoVARDELO_CLAF_SetAllKnobButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Draws only a 40% outline while hovered; the face is never filled, so whatever lies behind
    // the button shows through.
    if (isMouseOver)
    {
        g.setColour (koWithAlpha (Colour (0xff121212), 0.4f));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void KoVARDELO_CLAF_SetAllKnobButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto font = boldFont ("Arrows2", truncHeightOf (button, 0.88f));

    // The glyph is chosen by the component name; the button's text is not used.
    SetAllGlyph chosen { "", "", 0.0f, Justification::centred };

    // The search has no break, so a later row with the same name would win. A name matching no row
    // leaves the glyph text empty.
    for (const auto& glyph : kSetAllGlyphs)
        if (button.getName() == glyph.name)
            chosen = glyph;

    // Gives up when the inset text box for this font height has no width left.
    if (getInsetTextBox (button, font.getHeight()).getWidth() <= 0)
        return;

    // Saves the graphics state so the rotation added below is undone when this goes out of scope.
    Graphics::ScopedSaveState state (g);

    // Turns about the integer-halved centre. A 25x25 button turns about (12, 12), and "left" turns
    // by 1.5 pi there.
    if (chosen.rotation != 0.0f)
        g.addTransform (AffineTransform::rotation (chosen.rotation, (float) (w / 2), (float) (h / 2)));

    // The glyph area loses 18% of width and height on each side, truncated: a 40x30 button leaves
    // 26x20 at (7, 5). The colour follows the pointer being down, not the toggle state.
    drawText (*this, g, chosen.glyph,
              button.getLocalBounds().reduced ((int) (0.18f * (float) w), (int) (0.18f * (float) h)), font,
              buttonColour (button, isPointerButtonDown (button) ? TextButton::buttonOnColourId : TextButton::buttonColourId),
              0.1f, chosen.justification);
}

//==============================================================================
void KoVARDELO_CLAF_MenuButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Brightens by 0.1 while hovered; the pressed flag is ignored.
    const Colour face (0xff323232);
    g.fillAll (isMouseOver ? face.brighter (0.1f) : face);
    g.setColour (Colour (0xff121212));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

void KoVARDELO_CLAF_MenuButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    drawTextOrArrow (*this, g, button, boldFont ("Robot Bold", truncHeightOf (button, 0.68f)), Colour (0xffcccccc));
}

//==============================================================================
void KoCLAF_UndoRedoButton::drawButtonBackground (Graphics&, Button&, const Colour&, bool, bool) {}

void KoCLAF_UndoRedoButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto b = button.getLocalBounds();
    // The icon keeps the top 58% and the label starts at 61% of the height. At height 50 the icon
    // area is 29 high and the label runs from y 30, a one-pixel gap between them.
    const auto iconArea = b.withTrimmedBottom ((int) (0.42f * (float) b.getHeight()));

    auto icon = loadKoIconOutline (KoIconOutline::undoRedo);

    // Undo turns the other way, its head at the left.
    if (button.getComponentID() == "undo")
        icon.applyTransform (AffineTransform::scale (-1.0f, 1.0f));

    // White while the button's own state is buttonDown, else the button's off text colour; the
    // label shares this colour.
    const auto colour = button.getState() == Button::buttonDown ? Colour (0xffffffff)
                                                                 : buttonColour (button, TextButton::textColourOffId);
    g.setColour (colour);
    // Scaling by -1 moves the undo outline into negative x, but the fit transform is taken from
    // the outline's current bounds, so it still lands in the icon area.
    g.fillPath (icon, icon.getTransformToScaleToFit (iconArea.toFloat(), true, Justification::centred));

    const auto labelArea = b.withTrimmedTop ((int) (0.61f * (float) b.getHeight()));
    // The label font is 0.93 of the label height, truncated, set against the bottom edge.
    drawText (*this, g, button.getButtonText(), labelArea,
              boldFont ("Robot Bold", (float) (int) (0.93f * (float) labelArea.getHeight())), colour, 0.5f,
              Justification::centredBottom);
}

//==============================================================================
namespace
{
// The strip is 3% of the height but never under 2 pixels: 40 gives 2 (1.2 truncates to 1), 100
// gives 3.
int panicStripHeight (const Button& button)
{
    return jmax (2, (int) (0.03f * (float) button.getHeight()));
}
} // namespace

void KoCLAF_MidiPanicButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool isButtonDown)
{
    const auto b = button.getLocalBounds();
    // This darkened grey fill under the whole button is what remains visible as the bottom strip.
    g.setColour (Colour (0xff303030).darker (0.1f));
    g.fillRoundedRectangle (b.toFloat(), 1.0f);

    // The face leaves a dark strip visible along the bottom.
    g.setColour (buttonColour (button, isButtonDown ? TextButton::buttonOnColourId : TextButton::buttonColourId));
    g.fillRoundedRectangle (b.withTrimmedBottom (panicStripHeight (button)).toFloat(), 1.0f);
}

void KoCLAF_MidiPanicButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text is centred over the face alone, leaving out the strip. Its colour comes from the
    // look by whether the pointer is down.
    drawText (*this, g, button.getButtonText(), button.getLocalBounds().withTrimmedBottom (panicStripHeight (button)),
              boldFont ("Robot Bold", heightOf (button, 0.7f)),
              findColour (isPointerButtonDown (button) ? TextButton::textColourOnId : TextButton::textColourOffId), 0.5f);
}

//==============================================================================
void KoCLAF_CircleButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // Inset by one pixel, so a transparent border surrounds the toggle-coloured square.
    g.setColour (byToggle (button, TextButton::buttonOnColourId, TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds().reduced (1));
}

void KoCLAF_CircleButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // A fixed 13-pixel font, whatever the button size.
    drawText (*this, g, button.getButtonText(), button.getLocalBounds(), boldFont ("Nevis", 13.0f),
              byToggle (button, TextButton::textColourOnId, TextButton::textColourOffId), 0.3f);
}

//==============================================================================
void KoCLAF_SaveButton::drawButtonBackground (Graphics&, Button&, const Colour&, bool, bool) {}

void KoCLAF_SaveButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto icon = loadKoIconOutline (KoIconOutline::save);

    // Fitted as if the floppy were as tall as its outline's bounds (596.5 units).
    const auto transform = icon.getTransformToScaleToFit ({ 0.175f * w, 0.138f * h, h, h }, true, Justification::centred)
                               .followedBy (AffineTransform::scale (0.81f));

    // Black while the pointer is down, white otherwise; the toggle state is not read.
    g.setColour (Colour (isPointerButtonDown (button) ? 0xff000000 : 0xffffffff));
    g.fillPath (icon, transform);
}

//==============================================================================
void KoVARDELO_CLAF_PowerButton::drawButtonBackground (Graphics& g, Button&, const Colour&, bool, bool)
{
    // A translucent near-black wash over the whole button, the same on hover and press.
    g.fillAll (Colour (0x31121212));
}

void KoVARDELO_CLAF_PowerButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // About 20.5 pixels, not fitted to the button.
    const auto icon = loadKoIconOutline (KoIconOutline::power);
    // Light while on, dark while off. The outline is scaled by 0.04 and shifted (3, 3.4) from the
    // top-left.
    g.setColour (Colour (button.getToggleState() ? 0xccffffff : 0xee212121));
    g.fillPath (icon, AffineTransform::scale (0.04f).translated (3.0f, 3.4f));
}
