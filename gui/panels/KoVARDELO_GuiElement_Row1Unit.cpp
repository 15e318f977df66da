/*
 * Builds row 1's sixteen columns for steps 1 to 16 and keeps them in sync with shared values. A
 * change of the current-step value moves the lit LED at once. A new custom-scale map string is
 * applied to every column's knob unit later, on the message thread.
 */
#include "gui/panels/KoVARDELO_GuiElement_Row1Unit.h"

#include "gui/KoLayout.h"

using koLayout::rnd;

KoVARDELO_GuiElement_Row1Unit::KoVARDELO_GuiElement_Row1Unit (juce::AudioProcessorValueTreeState& parameters,
                                                              juce::Button::Listener* buttonListener,
                                                              std::atomic<int>* knobRangeOctaves, const juce::Value& guiWidthValue,
                                                              const juce::Value& currentStepValue, const juce::Value& rootValue,
                                                              const juce::Value& scaleValue, const juce::Value& customScaleOnValue,
                                                              const juce::Value& customScaleRootValue)
{
    for (int i = 0; i < numSteps; ++i)
    {
        columns[(size_t) i] = std::make_unique<KoVARDELO_KnobUnitAndStepBehaveUnit> (
            i + 1, parameters, buttonListener, knobRangeOctaves, guiWidthValue, rootValue, scaleValue,
            customScaleOnValue, customScaleRootValue);
        addAndMakeVisible (*columns[(size_t) i]);
    }

    stepValue.referTo (currentStepValue);
    stepValue.addListener (this);
    setOpaque (true);
}

KoVARDELO_GuiElement_Row1Unit::~KoVARDELO_GuiElement_Row1Unit()
{
    stepValue.removeListener (this);
}

void KoVARDELO_GuiElement_Row1Unit::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();
    // The band starts at 41% of the height and is 70% high, so its bottom lies past the edge. Only
    // its top corners show rounded, with the colour-5 fill visible outside them.
    const juce::Rectangle<float> r (0.0f, (float) rnd (0.41f, H), (float) W, (float) rnd (0.7f, H));

    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (5));
    g.fillRect (r);
    g.setColour (getPaletteColour (69));
    g.fillRoundedRectangle (r, 4.0f);
}

void KoVARDELO_GuiElement_Row1Unit::resized()
{
    const double W = getWidth();
    const int H = getHeight();

    for (int i = 0; i < numSteps; ++i)
        columns[(size_t) i]->setBounds (juce::roundToInt (i * 0.0625 * W), 0, juce::roundToInt (0.0625 * W), H);
}

void KoVARDELO_GuiElement_Row1Unit::applyColourTheme()
{
    for (auto& c : columns)
        forwardThemeTo (*c);
    repaint();
}

void KoVARDELO_GuiElement_Row1Unit::valueChanged (juce::Value&)
{
    updateStepLed();
}

void KoVARDELO_GuiElement_Row1Unit::updateStepLed()
{
    // koMoveStepLed gets the last lit index, the new step and a way to reach column i's LED, and
    // its return becomes the next call's previous index.
    lastLitStep = koMoveStepLed (lastLitStep, stepValue.getValue(),
                                 [this] (int i) -> juce::Button& { return columns[(size_t) i]->getKnobUnit().getLed(); });
}

void KoVARDELO_GuiElement_Row1Unit::setCustomScaleMapString (const juce::String& text)
{
    mapText = text;
    // Repeated calls before the update runs are coalesced, so only the latest text is applied.
    triggerAsyncUpdate();
}

void KoVARDELO_GuiElement_Row1Unit::handleAsyncUpdate()
{
    const auto tokens = juce::StringArray::fromTokens (mapText, "_", "\"");

    for (auto& c : columns)
    {
        auto& unit = c->getKnobUnit();

        for (int j = 0; j < 12; ++j)
            unit.setCustomMapEntry (j, tokens[j].getIntValue());

        unit.requestReadoutUpdate();
    }
}
