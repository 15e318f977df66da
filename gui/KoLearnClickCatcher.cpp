#include "gui/KoLearnClickCatcher.h"

KoLearnClickCatcher::KoLearnClickCatcher (juce::Component& c, std::function<bool()> learnMode,
                                          std::function<void (const juce::MouseEvent&)> rightPress)
    : controls (c), isLearnMode (std::move (learnMode)), onRightPress (std::move (rightPress))
{
    setInterceptsMouseClicks (true, false);

    // Neither a focus target nor anything a screen reader should list.
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
}

bool KoLearnClickCatcher::hitTest (int, int)
{
    return isLearnMode() && juce::ModifierKeys::currentModifiers.isRightButtonDown();
}

void KoLearnClickCatcher::mouseDown (const juce::MouseEvent& e)
{
    // The component the press would have reached without this one.
    auto* control = controls.getComponentAt (controls.getLocalPoint (this, e.position));

    if (control == nullptr)
        return;

    const juce::MouseEvent onControl (e.source, control->getLocalPoint (this, e.position), e.mods, e.pressure,
                                      e.orientation, e.rotation, e.tiltX, e.tiltY, control, control, e.eventTime,
                                      control->getLocalPoint (this, e.mouseDownPosition), e.mouseDownTime,
                                      e.getNumberOfClicks(), false);
    onRightPress (onControl);
}
