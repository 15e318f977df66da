#include "gui/panels/GuiElement_SetAllNumbBox.h"

#include "gui/KoLayout.h"

GuiElement_SetAllNumbBox::GuiElement_SetAllNumbBox (juce::Slider::Listener* sliderListener)
    : listener (sliderListener)
{
    knob.setName ("numbbox");
    knob.setComponentID ("setallknob");
    knob.addListener (listener);
    knob.setRange (0.0, 1.0, 0.01);
    knob.setDoubleClickReturnValue (false, 0.0);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setLookAndFeel (&styles().ctrlSlider);
    knob.addMouseListener (this, false);
    addAndMakeVisible (knob);

    label.setName ("Numb Label");
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setMinimumHorizontalScale (0.1f);
    label.setLookAndFeel (&styles().numbBox2);
    addAndMakeVisible (label);

    applyColourTheme();
    setOpaque (true);
    triggerAsyncUpdate();
    startTimer (80);
}

GuiElement_SetAllNumbBox::~GuiElement_SetAllNumbBox()
{
    stopTimer();
    knob.removeMouseListener (this);
    knob.removeListener (listener);
}

void GuiElement_SetAllNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void GuiElement_SetAllNumbBox::resized()
{
    const int w = getWidth(), h = getHeight();
    label.setBounds (0, 0, w, h);
    knob.setBounds (-(w / 2), -(h / 2), koLayout::rnd (2.0f, w), koLayout::rnd (2.0f, h));
}

void GuiElement_SetAllNumbBox::setLabelColours (float brighten)
{
    label.setColour (juce::Label::outlineColourId, getPaletteColour (21).brighter (brighten));
    label.setColour (juce::Label::textColourId, getPaletteColour (19).brighter (brighten));
}

void GuiElement_SetAllNumbBox::applyColourTheme()
{
    label.setColour (juce::Label::backgroundColourId, getPaletteColour (20));
    setLabelColours (0.0f);
}

void GuiElement_SetAllNumbBox::handleAsyncUpdate()
{
    const int n = koLayout::rnd ((float) knob.getValue() * 100.01f);

    if (n != shownNumber)
    {
        shownNumber = n;
        label.setText ("SetAll-" + juce::String (n).paddedLeft ('0', 3), juce::dontSendNotification);
    }
}

void GuiElement_SetAllNumbBox::mouseEnter (const juce::MouseEvent&)
{
    setLabelColours (0.5f);
}

void GuiElement_SetAllNumbBox::mouseExit (const juce::MouseEvent&)
{
    setLabelColours (0.0f);
}
