#include "lookandfeel/KoCLAF_LabelStyles.h"

using namespace juce;

namespace
{
Rectangle<int> borderReducedArea (const Label& label)
{
    return label.getBorderSize().subtractedFrom (label.getLocalBounds());
}

float heightOf (const Label& label, float factor)
{
    return factor * (float) label.getHeight();
}

Colour textColourOf (const Label& label)
{
    return label.findColour (Label::textColourId);
}

// Lines that fit in the area at the font's height, at least one.
int linesThatFit (Rectangle<int> area, const Font& font)
{
    return jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
}

// Sets the font and colour and draws one fitted text.
void drawText (KoVARDELO_CLAF_Common& style, Graphics& g, const String& typeface, float height, Colour colour,
               const String& text, Rectangle<int> area, Justification justification, float minimumScale)
{
    g.setFont (KoVARDELO_CLAF_Common::boldFont (typeface, height));
    g.setColour (colour);
    style.drawStyleText (g, text, area, justification, 1, minimumScale);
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
    g.setColour (textColourOf (label).withMultipliedAlpha (alpha));
    g.setFont (boldFont ("Robot Medium", heightOf (label, 0.84f)));
    drawStyleText (g, label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.3f);

    g.setColour (label.findColour (Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds().toFloat(), isPointerOver (label) ? 4.0f : 1.0f);
}

void KoVARDELO_CLAF_NumbBox2::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    const auto font = boldFont ("Robot Medium", heightOf (label, 0.6f));
    const auto area = borderReducedArea (label);
    g.setFont (font);
    g.setColour (textColourOf (label));
    drawStyleText (g, label.getText(), area, label.getJustificationType(), linesThatFit (area, font),
                   label.getMinimumHorizontalScale());

    g.setColour (label.findColour (Label::outlineColourId));
    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}

void KoVARDELO_CLAF_OutputMinMaxLabel::drawLabel (Graphics& g, Label& label)
{
    const auto b = label.getLocalBounds();
    const auto th = (int) (0.98f * (float) b.getHeight());
    const auto colour = textColourOf (label);

    drawText (*this, g, "Robot Medium", (float) th, colour, label.getText() == "rnd" ? "RND" : "Output",
              b.withHeight (th), Justification::centred, 0.5f);

    const auto k = (int) (0.16f * (float) b.getWidth());
    const auto v = (int) (0.01f * (float) b.getHeight());
    g.fillRect (b.getX() + k, b.getY() + th + v, jmax (0, b.getWidth() - 2 * k), 1);
}

//==============================================================================
KoVARDELO_CLAF_NoteDispLabel2::KoVARDELO_CLAF_NoteDispLabel2()
{
    noteNames = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

void KoVARDELO_CLAF_NoteDispLabel2::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (Colours::black);

    const auto inset = jmax (1, (int) (0.06f * (float) label.getWidth()), (int) (0.11f * (float) label.getHeight()));
    g.setColour (Colours::black.brighter (0.35f));
    g.fillRect (label.getLocalBounds().reduced (inset));

    String text;
    float height;

    if (label.getName() == "noteDisp")
    {
        // A note number counted from 0, 12 per octave; the octave is truncated towards zero.
        const auto n = label.getText().getIntValue();
        const auto q = n / 12;
        const auto p = n - 12 * q;
        text = noteNames[p < 0 ? 0 : jmin (p, 11)] + String (q);
        height = (float) (int) heightOf (label, 0.75f);
    }
    else
    {
        text = String ((int) (label.getText().getDoubleValue() * 127.0)).paddedLeft ('0', 3);
        height = (float) (int) heightOf (label, 0.745f);
    }

    drawText (*this, g, "Nevis", height, textColourOf (label), text, borderReducedArea (label),
              Justification::centred, 0.5f);
}

void KoVARDELO_CLAF_DispLabel::drawLabel (Graphics& g, Label& label)
{
    const auto font = boldFont ("Robot Bold", heightOf (label, 0.78f));
    const auto area = borderReducedArea (label);
    g.setFont (font);
    g.setColour (Colour (0xff2a2a2a));
    drawStyleText (g, label.getText(), area, Justification::centred, linesThatFit (area, font),
                   label.getMinimumHorizontalScale());
}

void KoVARDELO_PanelLabel::drawLabel (Graphics& g, Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();
    const auto d = (int) (0.03f * (float) w);
    g.setColour (koWithAlpha (Colours::black, 0.35f));
    g.fillRect (d, h - 2, w - 2 * d, 1);

    drawText (*this, g, "Robot Bold", heightOf (label, 0.8f), textColourOf (label), label.getText(),
              label.getLocalBounds().withTrimmedBottom ((int) (0.03f * (float) h)),
              label.getJustificationType(), 0.5f);
}

void KoVARDELO_ParamNameLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, "Robot Medium", heightOf (label, 0.6f), textColourOf (label), label.getText(),
              label.getLocalBounds(), label.getJustificationType(), 0.5f);
}

void KoCLAF_CompanyLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, "Robot Bold Italic", heightOf (label, 0.8f), Colour (0xffcccccc).brighter (0.1f), "KO-Plugins",
              label.getLocalBounds().withTrimmedBottom (2).reduced ((int) (0.05f * (float) label.getWidth()), 0),
              Justification::centred, 0.5f);
}

void KoVARDELO_CLAF_SimpleNameLabel::drawLabel (Graphics& g, Label& label)
{
    g.setColour (koWithAlpha (textColourOf (label), 0.6f));
    g.drawRect (label.getLocalBounds(), 1);

    drawText (*this, g, "Robot Bold", heightOf (label, 0.7f), textColourOf (label), label.getText(),
              label.getLocalBounds(), Justification::centred, 0.3f);
}

void KoVARDELO_CLAF_FlatDispLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, "Robot Bold", heightOf (label, 0.95f), Colour (0xffcccccc).brighter (0.2f), label.getText(),
              label.getLocalBounds().withTrimmedTop ((int) (0.1f * (float) label.getHeight())),
              Justification::centred, 0.5f);
}

void KoVARDELO_CLAF_BaseMidiNoteLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, "Robot Medium", heightOf (label, 0.7f), textColourOf (label), label.getText(),
              label.getLocalBounds(), Justification::centred, 0.3f);
}

void KoCLAF_PresetNameLabel::drawLabel (Graphics& g, Label& label)
{
    drawText (*this, g, "Robot Bold", heightOf (label, 0.8f), textColourOf (label), label.getText(),
              borderReducedArea (label), Justification::centred, 0.5f);
}

void KoVARDELO_MidiTranspLabel::drawLabel (Graphics& g, Label& label)
{
    g.setColour (textColourOf (label).darker (0.3f));
    g.drawRect (label.getLocalBounds(), 1);

    drawText (*this, g, "Robot Medium", heightOf (label, 0.7f), textColourOf (label), label.getText(),
              label.getLocalBounds(), Justification::centred, 0.3f);
}
