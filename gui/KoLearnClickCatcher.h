#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Takes the right-button presses inside the editor before any control sees them. In
// MIDI-learn mode it names, for each, the control under the pointer (for the learn menu);
// outside learn mode a right press does nothing at all.
//
// The framework gives a press to the component under the pointer first, and only then to
// the mouse listeners of its parents: by then a control would already have acted on the right
// click (a button or switch clicks on either button, a slider moves). This component lies
// over the whole editor and draws nothing. It takes part in hit-testing only while the right
// button is down (as the platform layer records it for the press being dispatched), so it
// receives those presses and their drags and releases; every other press, drag, move or wheel
// turn reaches the control under it as before.
class KoLearnClickCatcher : public juce::Component
{
public:
    // controls: the component holding the controls (the main panel), not an ancestor of
    // this one. isLearnMode: whether learn mode is on. onRightPress: called in learn mode with
    // the control under the pointer of a caught press.
    KoLearnClickCatcher (juce::Component& controls, std::function<bool()> isLearnMode,
                         std::function<void (juce::Component&)> onRightPress);

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Component& controls;
    const std::function<bool()> isLearnMode;
    const std::function<void (juce::Component&)> onRightPress;

    JUCE_DECLARE_NON_COPYABLE (KoLearnClickCatcher)
};
