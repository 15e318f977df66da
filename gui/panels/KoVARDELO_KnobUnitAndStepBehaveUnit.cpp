/*
 * Builds one row-1 column: a note knob unit for row 1 placed over the same step's control strip.
 * resized stacks the two by fractions of the height, and paint draws the panel behind the strip.
 * Theme changes go to both children.
 */
#include "gui/panels/KoVARDELO_KnobUnitAndStepBehaveUnit.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_KnobUnitAndStepBehaveUnit::KoVARDELO_KnobUnitAndStepBehaveUnit (int step, juce::AudioProcessorValueTreeState& parameters,
                                                                          juce::Button::Listener* buttonListener,
                                                                          std::atomic<int>* knobRangeOctaves,
                                                                          const juce::Value& guiWidthValue, const juce::Value& rootValue,
                                                                          const juce::Value& scaleValue, const juce::Value& customScaleOnValue,
                                                                          const juce::Value& customScaleRootValue)
{
    knobUnit = std::make_unique<KoVARDELO_GuiElement_KnobUnit> (step, parameters, 1, knobRangeOctaves, rootValue, scaleValue,
                                                                customScaleOnValue, customScaleRootValue);
    addAndMakeVisible (*knobUnit);

    strip = std::make_unique<KoVARDELO_GuiElement_Row1_StepBehaveUnit> (step, parameters, buttonListener, guiWidthValue);
    addAndMakeVisible (*strip);

    setOpaque (true);
}

KoVARDELO_KnobUnitAndStepBehaveUnit::~KoVARDELO_KnobUnitAndStepBehaveUnit() = default;

void KoVARDELO_KnobUnitAndStepBehaveUnit::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();
    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (69));
    // The panel starts at 26% of the height, behind the knob unit's lower part, and is 95% high.
    // It therefore runs past the bottom, and only its top corners show rounded.
    g.fillRoundedRectangle (0.0f, (float) rnd (0.26f, H), (float) W, (float) rnd (0.95f, H), 4.0f);
}

void KoVARDELO_KnobUnitAndStepBehaveUnit::resized()
{
    const auto b = getLocalBounds();
    const int W = getWidth();
    const int H = getHeight();
    const int a = rnd (0.41f, b.getHeight());
    knobUnit->setBounds (b.getX(), b.getY(), b.getWidth(), a);

    const int f = trunc (0.8f, W);
    // The strip is 80% of the width, truncated and centred, and starts 3.3% of the height below
    // the knob unit. H = 400 and W = 60 give a knob unit 164 high and a 48-wide strip at x = 6, y
    // = 177, 215 high.
    strip->setBounds (W / 2 - f / 2 + b.getX(), b.getY() + a + rnd (0.033f, H), f, rnd (0.538f, H));
}

void KoVARDELO_KnobUnitAndStepBehaveUnit::applyColourTheme()
{
    forwardThemeTo (*knobUnit);
    forwardThemeTo (*strip);
    repaint();
}
