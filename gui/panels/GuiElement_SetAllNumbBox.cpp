/*
 * Builds the set-all box: a 0 to 1 knob in 0.01 steps that reports to the editor's listener. An
 * async update and an 80 ms timer poll both refresh the label through handleAsyncUpdate, which
 * rewrites the text only when the shown percent changes.
 */
#include "gui/panels/GuiElement_SetAllNumbBox.h"

#include "gui/KoLayout.h"

GuiElement_SetAllNumbBox::GuiElement_SetAllNumbBox (juce::Slider::Listener* sliderListener)
    : KoHiddenKnobBox (0.5f),
      listener (sliderListener)
{
    knob.setName ("numbbox");
    knob.setComponentID ("setallknob");
    knob.addListener (listener);
    knob.setRange (0.0, 1.0, 0.01);
    knob.setDoubleClickReturnValue (false, 0.0);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    label.setName ("Numb Label");
    label.setMinimumHorizontalScale (0.1f);
    label.setLookAndFeel (&styles().numbBox2);

    triggerAsyncUpdate();
    startTimer (80);
}

GuiElement_SetAllNumbBox::~GuiElement_SetAllNumbBox()
{
    stopTimer();
    knob.removeListener (listener);
}

void GuiElement_SetAllNumbBox::handleAsyncUpdate()
{
    const int n = koLayout::rnd ((float) knob.getValue() * 100.01f);

    // shownNumber starts at -1, so the first call sets the text.
    if (n != shownNumber)
    {
        shownNumber = n;
        label.setText ("SetAll-" + juce::String (n).paddedLeft ('0', 3), juce::dontSendNotification);
    }
}
