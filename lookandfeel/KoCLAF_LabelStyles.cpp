/*
 * Paints each label style's whole face itself: a background or frame where the style has one, then
 * the text through the shared drawText or drawStyleText helpers, in a bold font whose height comes
 * from a fraction of the label's height. The helpers in the unnamed namespace give the area inside
 * the label's border, its text colour and how many lines fit. Most styles take their text and
 * colour from the label. The caption and company styles choose their own text, and the step
 * read-out reformats a note number or a 0-to-1 value before drawing it.
 */
#include "lookandfeel/KoCLAF_LabelStyles.h"

#include "engine/KoValueTexts.h"
#include "lookandfeel/KoStyleDrawing.h"

using namespace juce;
using KoStyleDrawing::drawText;
using KoStyleDrawing::heightOf;
using KoStyleDrawing::truncHeightOf;

namespace
{
Rectangle<int> borderReducedArea (const Label& label)
{
    // Taking the border off the local bounds keeps the text clear of any insets set with
    // setBorderSize; styles that draw over getLocalBounds ignore those insets.
    return label.getBorderSize().subtractedFrom (label.getLocalBounds());
}

Colour textColourOf (const Label& label)
{
    return label.findColour (Label::textColourId);
}

// Lines that fit in the area at the font's height, at least one.
int linesThatFit (Rectangle<int> area, const Font& font)
{
    // A 40-pixel area with an 18-pixel font gives 2 lines (2.2 truncated); a 10-pixel area gives
    // 0, which is raised to 1 so the text is still drawn.
    return jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
}
} // namespace

Font KoCLAF_LabelStyle::getLabelFont (Label& label)
{
    return label.getFont();
}

//==============================================================================
void KOVARDELO_LookAndFeel_NumbBox::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    // The text is drawn whether or not the label is being edited, over its whole bounds.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    drawText (*this, g, label.getText(), label.getLocalBounds(), boldFont ("Robot Medium", heightOf (label, 0.84f)),
              textColourOf (label).withMultipliedAlpha (alpha), 0.3f, label.getJustificationType());

    g.setColour (label.findColour (Label::outlineColourId).withMultipliedAlpha (alpha));
    // The outline thickens from 1 to 4 pixels while the pointer is over the label; drawRect draws
    // inside the rectangle, so the thick outline grows inwards over the label's edge rather than
    // outwards.
    g.drawRect (label.getLocalBounds().toFloat(), isPointerOver (label) ? 4.0f : 1.0f);
}

void KoVARDELO_CLAF_NumbBox2::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    const auto font = boldFont ("Robot Medium", heightOf (label, 0.6f));
    const auto area = borderReducedArea (label);
    g.setFont (font);
    g.setColour (textColourOf (label));
    // The line count from linesThatFit lets long text use every line the border-reduced area can
    // hold.
    drawStyleText (g, label.getText(), area, label.getJustificationType(), linesThatFit (area, font),
                   label.getMinimumHorizontalScale());

    g.setColour (label.findColour (Label::outlineColourId));
    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}

void KoVARDELO_CLAF_OutputMinMaxLabel::drawLabel (Graphics& g, Label& label)
{
    const auto b = label.getLocalBounds();
    // The caption takes 98% of the height and the underline goes just below it: for a 50-pixel
    // label th is 49 and v truncates to 0, so the line sits on row 49; for a 100-pixel label th is
    // 98, v is 1 and the line sits on row 99.
    const auto th = (int) (0.98f * (float) b.getHeight());
    const auto colour = textColourOf (label);

    // Only the exact text "rnd" selects "RND"; any other text, empty included, shows "Output".
    drawText (*this, g, label.getText() == "rnd" ? "RND" : "Output", b.withHeight (th),
              boldFont ("Robot Medium", (float) th), colour, 0.5f);

    const auto k = (int) (0.16f * (float) b.getWidth());
    const auto v = (int) (0.01f * (float) b.getHeight());
    // The underline is inset by 16% of the width on each side: for a 100-pixel label k is 16 and
    // the line runs 68 pixels.
    g.fillRect (b.getX() + k, b.getY() + th + v, jmax (0, b.getWidth() - 2 * k), 1);
}

//==============================================================================
String KoVARDELO_CLAF_NoteDispLabel2::getShownText (const Label& label)
{
    // The note read-out parses its text as an integer note number; text that is not a number reads
    // as 0.
    if (label.getName() == "noteDisp")
        return koKnobNoteName (label.getText().getIntValue());

    // Other read-outs parse the text as a double and left-pad koStepValueNumber's result with
    // zeros to three characters, so 7 becomes "007"; a longer number is left as it is.
    return String (koStepValueNumber (label.getText().getDoubleValue())).paddedLeft ('0', 3);
}

void KoVARDELO_CLAF_NoteDispLabel2::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (Colours::black);

    // The inset is the largest of 1 pixel, 6% of the width and 11% of the height: for a 60x30
    // label that is max(1, 3, 3) = 3, leaving a 54x24 lighter panel inside a black frame.
    const auto inset = jmax (1, (int) (0.06f * (float) label.getWidth()), (int) (0.11f * (float) label.getHeight()));
    g.setColour (Colours::black.brighter (0.35f));
    g.fillRect (label.getLocalBounds().reduced (inset));

    const auto height = truncHeightOf (label, label.getName() == "noteDisp" ? 0.75f : 0.745f);
    // getShownText runs on every paint, so the label keeps the raw number as its text and only the
    // painted text is formatted.
    drawText (*this, g, getShownText (label), borderReducedArea (label), boldFont ("Nevis", height), textColourOf (label), 0.5f);
}

void KoVARDELO_CLAF_DispLabel::drawLabel (Graphics& g, Label& label)
{
    const auto font = boldFont ("Robot Bold", heightOf (label, 0.78f));
    const auto area = borderReducedArea (label);
    g.setFont (font);
    // The colour and the centred justification are fixed, so the label's own text colour and
    // justification have no effect here.
    g.setColour (Colour (0xff2a2a2a));
    drawStyleText (g, label.getText(), area, Justification::centred, linesThatFit (area, font),
                   label.getMinimumHorizontalScale());
}

void KoVARDELO_PanelLabel::drawLabel (Graphics& g, Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();
    const auto d = (int) (0.03f * (float) w);
    g.setColour (koWithAlpha (Colours::black, 0.35f));
    // A one-pixel rule two pixels above the bottom, inset 3% of the width at each side: for a
    // 200-pixel label d is 6 and the rule spans 188 pixels.
    g.fillRect (d, h - 2, w - 2 * d, 1);

    // Trimming 3% of the height lifts the text area off the rule only from 34 pixels up; below
    // that the trim truncates to 0.
    drawText (*this, g, label.getText(), label.getLocalBounds().withTrimmedBottom ((int) (0.03f * (float) h)),
              boldFont ("Robot Bold", heightOf (label, 0.8f)), textColourOf (label), 0.5f,
              label.getJustificationType());
}

void KoVARDELO_ParamNameLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, label.getText(), label.getLocalBounds(), boldFont ("Robot Medium", heightOf (label, 0.6f)),
              textColourOf (label), 0.5f, label.getJustificationType());
}

void KoCLAF_CompanyLabel::drawLabel (Graphics& g, Label& label)
{
    // The label's text is ignored; the area loses 2 pixels at the bottom and 5% of the width on
    // each side.
    drawText (*this, g, "KO-Plugins",
              label.getLocalBounds().withTrimmedBottom (2).reduced ((int) (0.05f * (float) label.getWidth()), 0),
              boldFont ("Robot Bold Italic", heightOf (label, 0.8f)), Colour (0xffcccccc).brighter (0.1f), 0.5f);
}

void KoVARDELO_CLAF_SimpleNameLabel::drawLabel (Graphics& g, Label& label)
{
    // The frame is made from the label's text colour, so frame and text change together when that
    // colour is set.
    g.setColour (koWithAlpha (textColourOf (label), 0.6f));
    g.drawRect (label.getLocalBounds(), 1);

    drawText (*this, g, label.getText(), label.getLocalBounds(), boldFont ("Robot Bold", heightOf (label, 0.7f)),
              textColourOf (label), 0.3f);
}

void KoVARDELO_CLAF_FlatDispLabel::drawLabel (Graphics& g, Label& label)
{
    // Dropping the top tenth of the height moves the large 95% font down within the label.
    drawText (*this, g, label.getText(),
              label.getLocalBounds().withTrimmedTop ((int) (0.1f * (float) label.getHeight())),
              boldFont ("Robot Bold", heightOf (label, 0.95f)), Colour (0xffcccccc).brighter (0.2f), 0.5f);
}

void KoVARDELO_CLAF_BaseMidiNoteLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, label.getText(), label.getLocalBounds(), boldFont ("Robot Medium", heightOf (label, 0.7f)),
              textColourOf (label), 0.3f);
}

void KoCLAF_PresetNameLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, label.getText(), borderReducedArea (label), boldFont ("Robot Bold", heightOf (label, 0.8f)),
              textColourOf (label), 0.5f);
}

void KoVARDELO_MidiTranspLabel::drawLabel (Graphics& g, Label& label)
{
    // The frame is the text colour darkened by 0.3, so it follows the label's text colour.
    g.setColour (textColourOf (label).darker (0.3f));
    g.drawRect (label.getLocalBounds(), 1);

    drawText (*this, g, label.getText(), label.getLocalBounds(), boldFont ("Robot Medium", heightOf (label, 0.7f)),
              textColourOf (label), 0.3f);
}
