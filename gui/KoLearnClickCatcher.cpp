#include "gui/KoLearnClickCatcher.h"

KoLearnClickCatcher::KoLearnClickCatcher (juce::Component& c, std::function<bool()> learnMode,
                                          std::function<void (juce::Component&)> rightPress)
    : controls (c), isLearnMode (std::move (learnMode)), onRightPress (std::move (rightPress))
{
    setInterceptsMouseClicks (true, false);

    // Neither a focus target nor anything a screen reader should list.
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
}

bool KoLearnClickCatcher::hitTest (int, int)
{
    return juce::ModifierKeys::currentModifiers.isRightButtonDown();
}

void KoLearnClickCatcher::mouseDown (const juce::MouseEvent& e)
{
    if (! isLearnMode())
        return;

    // The component the press would have reached without this one.
    if (auto* control = controls.getComponentAt (controls.getLocalPoint (this, e.position)))
        onRightPress (*control);
}
