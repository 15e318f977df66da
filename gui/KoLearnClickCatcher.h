#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// In MIDI-learn mode, takes the right-button presses inside the editor before any control
// sees them and names, for each, the control under the pointer.
//
// The framework gives a press to the component under the pointer first, and only then to
// the mouse listeners of its parents, where the editor's learn hand-over listens: by then a
// control would already have acted on the right click (a slider moved, a toggle flipped).
// This component lies over the whole editor and draws nothing. It takes part in hit-testing
// only while learn mode is on and the right button is down (as the platform layer records it
// for the press being dispatched), so it receives those presses and their drags and
// releases; every other press, drag or move reaches the control under it as before.
class KoLearnClickCatcher : public juce::Component
{
public:
    // controls: the component holding the controls (the main panel), not an ancestor of
    // this one. isLearnMode: whether to catch. onRightPress: called with the control under
    // the pointer of a caught press.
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
