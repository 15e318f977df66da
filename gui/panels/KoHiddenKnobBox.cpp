/*
 * Sets up the shared number box: a rotary knob with the up-down cursor and a centred label that
 * ignores clicks. The box listens to the knob's mouse events and recolours the label on enter and
 * exit. resized spreads the knob over twice the box.
 */
#include "gui/panels/KoHiddenKnobBox.h"

#include "gui/KoLayout.h"

KoHiddenKnobBox::KoHiddenKnobBox (float textBrightening)
    : hoverTextBrightening (textBrightening)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setLookAndFeel (&styles().ctrlSlider);
    // The knob covers the box and the label lets clicks through, so the knob's enter and exit
    // events drive the highlight.
    knob.addMouseListener (this, false);
    addAndMakeVisible (knob);

    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    setLabelColours (false);
    addAndMakeVisible (label);

    setOpaque (true);
}

KoHiddenKnobBox::~KoHiddenKnobBox()
{
    knob.removeMouseListener (this);
}

void KoHiddenKnobBox::setLabelColours (bool highlighted)
{
    label.setColour (juce::Label::backgroundColourId, getPaletteColour (20));
    label.setColour (juce::Label::outlineColourId, highlighted ? getPaletteColour (21).brighter (0.5f) : getPaletteColour (21));
    label.setColour (juce::Label::textColourId, highlighted ? getPaletteColour (19).brighter (hoverTextBrightening)
                                                            : getPaletteColour (19));
}

void KoHiddenKnobBox::mouseEnter (const juce::MouseEvent&)
{
    setLabelColours (true);
}

void KoHiddenKnobBox::mouseExit (const juce::MouseEvent&)
{
    setLabelColours (false);
}

void KoHiddenKnobBox::applyColourTheme()
{
    setLabelColours (false);
}

void KoHiddenKnobBox::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void KoHiddenKnobBox::resized()
{
    const int w = getWidth(), h = getHeight();
    label.setBounds (0, 0, w, h);
    // A 60 x 20 box puts the knob at (-30, -10) with size 120 x 40, so its centre lies on the
    // box's centre.
    knob.setBounds (-(w / 2), -(h / 2), koLayout::rnd (2.0f, w), koLayout::rnd (2.0f, h));
}
