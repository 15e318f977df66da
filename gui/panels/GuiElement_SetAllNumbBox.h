#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

// The set-all value box: an invisible rotary knob "setallknob", reporting to the editor,
// under a label that reads "SetAll-" and the knob's value in percent. The knob reaches half
// a box beyond every edge, so that a drag anywhere in the box turns it.
class GuiElement_SetAllNumbBox : public KoVARDELO_GuiCommon
{
public:
    explicit GuiElement_SetAllNumbBox (juce::Slider::Listener* sliderListener);
    ~GuiElement_SetAllNumbBox() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    // The poll compares in place: nothing is posted or drawn while the value stays.
    void timerCallback() override                       { handleAsyncUpdate(); }
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Slider& getKnob() noexcept                    { return knob; }
    juce::Label& getLabel() noexcept                    { return label; }

private:
    void setLabelColours (float brighten);

    juce::Slider knob;
    juce::Label label;
    juce::Slider::Listener* const listener;
    int shownNumber = -1;

    JUCE_DECLARE_NON_COPYABLE (GuiElement_SetAllNumbBox)
};
