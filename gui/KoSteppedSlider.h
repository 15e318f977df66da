#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider that stands for a row of positions: position i (0 to getNumPositions() - 1) is
// the value snapValue (i). A selector's indicators and a knob that stops on whole steps are
// such rows.
//
// The wheel moves one position a notch, up or down, and stops at either end; it is one
// change gesture, as the framework's wheel step is. The framework's own wheel step adds a
// small amount to the value and snaps the sum, which for a snapping that floors never moves
// up, and for the octave selector's thresholds never moves at all.
class KoSteppedSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    virtual int getNumPositions() const = 0;

    // The position the control shows for its value: the whole part (a value a little
    // below a whole number counts as it), kept within the positions. A control that shows
    // its value otherwise says so here.
    virtual int getShownPosition() const;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    juce::Time lastWheelTime;
};
