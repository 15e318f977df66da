#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

// A number box: a label that ignores the mouse over an invisible rotary knob, twice the
// box's size and centred on it, so that a drag anywhere in the box turns the knob (the box
// clips the rest). While the mouse is over the knob the label's outline brightens by 0.5
// and its text by the amount the box gives. The box listens to the knob's mouse events.
// The label's style and the knob's range, listeners and text box are the derived box's
// business.
class KoHiddenKnobBox : public KoVARDELO_GuiCommon
{
public:
    ~KoHiddenKnobBox() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

protected:
    explicit KoHiddenKnobBox (float hoverTextBrightening);

    juce::Slider knob;
    juce::Label label;

private:
    void setLabelColours (bool highlighted);

    const float hoverTextBrightening;

    JUCE_DECLARE_NON_COPYABLE (KoHiddenKnobBox)
};
