#pragma once

#include "gui/panels/KoHiddenKnobBox.h"

// The set-all value box: an invisible rotary knob "setallknob", reporting to the editor,
// under a label that reads "SetAll-" and the knob's value in percent. The knob reaches half
// a box beyond every edge, so that a drag anywhere in the box turns it.
class GuiElement_SetAllNumbBox : public KoHiddenKnobBox
{
public:
    explicit GuiElement_SetAllNumbBox (juce::Slider::Listener* sliderListener);
    ~GuiElement_SetAllNumbBox() override;

    void handleAsyncUpdate() override;
    // The poll compares in place: nothing is posted or drawn while the value stays.
    void timerCallback() override                       { handleAsyncUpdate(); }

    juce::Slider& getKnob() noexcept                    { return knob; }
    juce::Label& getLabel() noexcept                    { return label; }

private:
    juce::Slider::Listener* const listener;
    int shownNumber = -1;

    JUCE_DECLARE_NON_COPYABLE (GuiElement_SetAllNumbBox)
};
