/*
 * Builds a row-1 step's velocity, gate or probability box on the hidden-knob base. The constructor
 * binds the invisible knob to the step's parameter and tags it with a text suffix. Each knob
 * change cancels and re-posts an async update, and the handler writes the label from the knob's
 * value. The label is first filled through the same async path, posted at the end of construction.
 */
#include "gui/panels/GuiElement_NumbBox.h"

#include "engine/KoValueTexts.h"

namespace
{
// Both tables are indexed by boxType, which the constructor clamps to 0 to 2, so their entries
// follow the order of the Type enum.
const char* const suffixes[] = { "velo", "gate", "prob" };
const char* const tooltips[] = { "Velocity Level", "Gate Ratio", "Probability" };
const juce::String knobSuffix ("ctrlknob");

// Pads to at least three digits: 7 gives "007", while 1000 keeps all four.
juce::String threeDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 3);
}
} // namespace

GuiElement_NumbBox::GuiElement_NumbBox (int type, int stepNumber, juce::AudioProcessorValueTreeState& parameters)
    : KoHiddenKnobBox (0.9f),
      boxType (juce::jlimit (0, 2, type))
{
    knob.addListener (this);
    // The suffix marks this knob's change events, and sliderValueChanged checks for it before
    // updating.
    knob.setTextValueSuffix (knobSuffix);
    knob.setVelocityBasedMode (true);
    knob.setVelocityModeParameters (1.0, 1, 0.07, true);
    // Drag and wheel stop at the ends of the range rather than wrap round to the other end.
    knob.setRotaryParameters (juce::MathConstants<float>::pi, juce::MathConstants<float>::pi * 3.0f, true);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    for (auto id : { juce::Slider::rotarySliderOutlineColourId, juce::Slider::rotarySliderFillColourId, juce::Slider::textBoxTextColourId })
        knob.setColour (id, juce::Colour (0x00ffffff));

    // For example, step 4 as velocity gives "vardelo_row1_step4velo".
    const auto parameterId = "vardelo_row1_step" + juce::String (stepNumber) + suffixes[boxType];
    knob.setTooltip (tooltips[boxType]);
    knob.setComponentID (parameterId);
    knobAttachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, knob);

    label.setLookAndFeel (&styles().numbBox);
    triggerAsyncUpdate();
}

GuiElement_NumbBox::~GuiElement_NumbBox()
{
    knobAttachment = nullptr;
    knob.removeListener (this);
}

juce::String GuiElement_NumbBox::textFor (int type, double v)
{
    switch (type)
    {
        // Every type other than velocity and gate takes the probability form.
        case velocity:  return "V-" + threeDigits (koVelocityNumber (v));
        case gate:      return "G-" + threeDigits (koPercentNumber (v)) + "%";
        default:        return "P-" + threeDigits (koPercentNumber (v)) + "%";
    }
}

void GuiElement_NumbBox::handleAsyncUpdate()
{
    label.setText (textFor (boxType, knob.getValue()), juce::dontSendNotification);
}

void GuiElement_NumbBox::sliderValueChanged (juce::Slider* slider)
{
    if (slider != nullptr && slider->getTextValueSuffix() == knobSuffix)
    {
        // Cancelling first folds several changes made before the next message into one text
        // update.
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
}
