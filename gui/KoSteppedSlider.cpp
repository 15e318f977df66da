#include "gui/KoSteppedSlider.h"

#include "engine/KoWholeNumbers.h"

int KoSteppedSlider::getShownPosition() const
{
    return juce::jlimit (0, juce::jmax (0, getNumPositions() - 1), koWholePart ((float) getValue()));
}

void KoSteppedSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The framework's reading of a wheel event: the larger of its two movements, a
    // sideways one to the right counting as down.
    const float amount = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                         * (wheel.isReversed ? -1.0f : 1.0f);

    if (! isEnabled() || ! isScrollWheelEnabled() || getNumPositions() == 0 || amount == 0.0f)
    {
        Component::mouseWheelMove (e, wheel);
        return;
    }

    // Some platforms send an event twice; and a wheel turned while a button is held (a
    // drag under way) changes nothing, as with the framework's sliders.
    if (e.eventTime == lastWheelTime || e.mods.isAnyMouseButtonDown())
        return;

    lastWheelTime = e.eventTime;

    const int from = getShownPosition();
    const int to = juce::jlimit (0, getNumPositions() - 1, from + (amount > 0.0f ? 1 : -1));

    if (to != from)
    {
        const ScopedDragNotification gesture (*this);
        setValue (snapValue ((double) to, notDragging), juce::sendNotificationSync);
    }
}
