/*
 * Builds an LFO parameter tile: a rotary knob attached to the given parameter, its caption below,
 * and a bordered background. setRateSyncMode switches the knob's text-value suffix. Theme changes
 * recolour the knob from palette slots 51 and 52.
 */
#include "gui/panels/KoVARDELO_KnobWithParamLabelUnit.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_KnobWithParamLabelUnit::KoVARDELO_KnobWithParamLabelUnit (juce::AudioProcessorValueTreeState& parameters,
                                                                    const juce::String& parameterId, const juce::String& text)
{
    knob.setName (text);
    knob.setComponentID (parameterId);
    koWidgets::setupRotaryKnob (knob);
    knob.setLookAndFeel (&styles().lfoKnob2);
    applyKnobColours();
    addAndMakeVisible (knob);
    attachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, knob);

    caption.setName (text);
    koWidgets::setupCaption (caption, text, styles().flatDispLabel);
    // Clicks on the caption pass through to the tile.
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    setOpaque (true);
}

KoVARDELO_KnobWithParamLabelUnit::~KoVARDELO_KnobWithParamLabelUnit()
{
    attachment = nullptr;
}

void KoVARDELO_KnobWithParamLabelUnit::setRateSyncMode (bool sync)
{
    const juce::String suffix (sync ? "ratesync" : "rate");

    // The suffix is set only when it differs, but the knob is repainted either way so that its
    // value text follows.
    if (knob.getTextValueSuffix() != suffix)
        knob.setTextValueSuffix (suffix);

    knob.repaint();
}

void KoVARDELO_KnobWithParamLabelUnit::paint (juce::Graphics& g)
{
    // Slot 70 is opaque in every theme, so it alone fills the tile.
    g.fillAll (getPaletteColour (70));
    g.setColour (juce::Colour (0x66000000));
    g.drawRect (getLocalBounds(), 1);
}

void KoVARDELO_KnobWithParamLabelUnit::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const auto p = getLocalBounds().reduced (rnd (0.08f, W));
    knob.setBounds (p.getX(), trunc (0.07f, H), p.getWidth(), p.getWidth());

    // The caption ends at the tile's bottom edge at the latest: at small sizes rounding would
    // put its text partly below it.
    const auto q = getLocalBounds().reduced (trunc (0.12f, W));
    const int ch = rnd (0.173f, H);
    // For W = 100 and H = 120, the knob is 84 x 84 at (8, 8) and ends at 92. The caption is 76 x
    // 21 at x = 12, with y = min (92 + 7, 120 - 21) = 99.
    caption.setBounds (q.getX(), juce::jmin (knob.getBottom() + rnd (0.06f, H), H - ch), q.getWidth(), ch);
}

void KoVARDELO_KnobWithParamLabelUnit::applyKnobColours()
{
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, getPaletteColour (51));
    knob.setColour (juce::Slider::backgroundColourId, getPaletteColour (52));
}

void KoVARDELO_KnobWithParamLabelUnit::applyColourTheme()
{
    applyKnobColours();
    repaint();
}
