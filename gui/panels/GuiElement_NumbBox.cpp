#include "gui/panels/GuiElement_NumbBox.h"

namespace
{
const char* const suffixes[] = { "velo", "gate", "prob" };
const char* const tooltips[] = { "Velocity Level", "Gate Ratio", "Probability" };
const juce::String knobSuffix ("ctrlknob");

juce::String threeDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 3);
}
} // namespace

GuiElement_NumbBox::GuiElement_NumbBox (int type, int stepNumber, juce::AudioProcessorValueTreeState& parameters)
    : boxType (juce::jlimit (0, 2, type))
{
    knob.addListener (this);
    knob.setTextValueSuffix (knobSuffix);
    knob.addMouseListener (this, false);
    knob.setVelocityBasedMode (true);
    knob.setVelocityModeParameters (1.0, 1, 0.07, true);
    knob.setRotaryParameters (juce::MathConstants<float>::pi, juce::MathConstants<float>::pi * 3.0f, false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    knob.setLookAndFeel (&styles().ctrlSlider);
    for (auto id : { juce::Slider::rotarySliderOutlineColourId, juce::Slider::rotarySliderFillColourId, juce::Slider::textBoxTextColourId })
        knob.setColour (id, juce::Colour (0x00ffffff));
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    const auto parameterId = "vardelo_row1_step" + juce::String (stepNumber) + suffixes[boxType];
    knob.setTooltip (tooltips[boxType]);
    knob.setComponentID (parameterId);
    addAndMakeVisible (knob);
    knobAttachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, knob);

    display.setJustificationType (juce::Justification::centred);
    setDisplayColours (false);
    display.setInterceptsMouseClicks (false, false);
    display.setEditable (false, false);
    display.setLookAndFeel (&styles().numbBox);
    addAndMakeVisible (display);

    triggerAsyncUpdate();
    setOpaque (true);
}

GuiElement_NumbBox::~GuiElement_NumbBox()
{
    knobAttachment = nullptr;
    knob.removeMouseListener (this);
    knob.removeListener (this);
}

juce::String GuiElement_NumbBox::textFor (int type, double v)
{
    switch (type)
    {
        case velocity:  return "V-" + threeDigits (juce::roundToInt (v * 127.0));
        case gate:      return "G-" + threeDigits (juce::roundToInt (v * 100.0)) + "%";
        default:        return "P-" + threeDigits (juce::roundToInt (v * 100.0)) + "%";
    }
}

void GuiElement_NumbBox::setDisplayColours (bool highlighted)
{
    display.setColour (juce::Label::backgroundColourId, getPaletteColour (20));
    display.setColour (juce::Label::outlineColourId, highlighted ? getPaletteColour (21).brighter (0.5f) : getPaletteColour (21));
    display.setColour (juce::Label::textColourId, highlighted ? getPaletteColour (19).brighter (0.9f) : getPaletteColour (19));
}

void GuiElement_NumbBox::mouseEnter (const juce::MouseEvent&)
{
    setDisplayColours (true);
}

void GuiElement_NumbBox::mouseExit (const juce::MouseEvent&)
{
    setDisplayColours (false);
}

void GuiElement_NumbBox::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void GuiElement_NumbBox::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    display.setBounds (0, 0, W, H);
    knob.setBounds (-(W / 2), -(H / 2), 2 * W, 2 * H);
}

void GuiElement_NumbBox::applyColourTheme()
{
    setDisplayColours (false);
}

void GuiElement_NumbBox::handleAsyncUpdate()
{
    display.setText (textFor (boxType, knob.getValue()), juce::dontSendNotification);
}

void GuiElement_NumbBox::sliderValueChanged (juce::Slider* slider)
{
    if (slider != nullptr && slider->getTextValueSuffix() == knobSuffix)
    {
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
}
