#include "gui/KoSelectorSlider.h"

KoSelectorSlider::~KoSelectorSlider()
{
    // A gesture still open (the slider goes while the button is held) ends here, while the
    // slider and its listeners still exist.
    gesture = nullptr;
}

void KoSelectorSlider::setIndicators (std::vector<juce::Component*> components)
{
    indicatorComponents = std::move (components);
    indicatorAreas.clear();
}

void KoSelectorSlider::setIndicators (std::vector<juce::Rectangle<int>> areas)
{
    indicatorAreas = std::move (areas);
    indicatorComponents.clear();
}

int KoSelectorSlider::getNumIndicators() const noexcept
{
    return (int) (indicatorComponents.empty() ? indicatorAreas.size() : indicatorComponents.size());
}

juce::Rectangle<float> KoSelectorSlider::getIndicatorArea (int index) const
{
    if (! indicatorComponents.empty())
    {
        const auto* c = indicatorComponents[(size_t) index];
        return getLocalArea (c, c->getLocalBounds().toFloat());
    }

    return indicatorAreas[(size_t) index].toFloat();
}

int KoSelectorSlider::getIndicatorAt (float x) const
{
    int nearest = -1;
    float nearestDistance = 0.0f;

    // From the top-most (the last) down, so that where two overlap the one on top wins.
    for (int i = getNumIndicators(); --i >= 0;)
    {
        const auto area = getIndicatorArea (i);

        if (x >= area.getX() && x < area.getRight())
            return i;

        const float distance = x < area.getX() ? area.getX() - x : x - area.getRight();

        if (nearest < 0 || distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }

    return nearest;
}

void KoSelectorSlider::selectAt (const juce::MouseEvent& e)
{
    const int index = getIndicatorAt (e.position.x);

    if (index >= 0)
        setValue (snapValue ((double) index, absoluteDrag), juce::sendNotificationSync);
}

void KoSelectorSlider::mouseDown (const juce::MouseEvent& e)
{
    // Only the left button selects; the right one belongs to the learn menu.
    if (! isEnabled() || getNumIndicators() == 0 || ! e.mods.isLeftButtonDown())
        return;

    // One gesture per press.
    if (gesture == nullptr)
        gesture = std::make_unique<juce::Slider::ScopedDragNotification> (*this);

    selectAt (e);
}

void KoSelectorSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (gesture != nullptr)
        selectAt (e);
}

void KoSelectorSlider::mouseUp (const juce::MouseEvent&)
{
    gesture = nullptr;
}
