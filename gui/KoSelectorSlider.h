#pragma once

#include "gui/KoSteppedSlider.h"

#include <array>
#include <memory>
#include <vector>

// The invisible slider of a selector that shows its positions as a row of indicators (buttons
// laid over it, or cells its style draws): a left press selects the indicator under the
// pointer and its drag selects each indicator the pointer passes over; other buttons do
// nothing. Indicator i stands for the value snapValue (i), so a selector keeps its own values
// and snapping for everything else (host automation, the keyboard); the wheel moves one
// indicator a notch (KoSteppedSlider).
//
// The framework's linear slider would map the pointer across a track inset by its thumb
// radius and then through the selector's thresholds, which do not follow the indicators: a
// click near an indicator's edge could pick its neighbour. Here the indicators' own areas
// decide. A point between or beside the indicators selects the nearest one; where two
// overlap, the one on top (the later one) wins.
//
// A press, its drag and its release are one change gesture, as a framework slider's drag is
// (listeners get sliderDragStarted and sliderDragEnded). A double click selects like any
// click: there is no return to a default value.
class KoSelectorSlider : public KoSteppedSlider
{
public:
    KoSelectorSlider() = default;
    ~KoSelectorSlider() override;

    // The indicators, left to right: components (their bounds at the time of each press
    // count), or fixed areas in this slider's coordinates.
    void setIndicators (std::vector<juce::Component*> components);
    void setIndicators (std::vector<juce::Rectangle<int>> areas);

    template <size_t n>
    void setIndicators (std::array<juce::TextButton, n>& buttons)
    {
        std::vector<juce::Component*> components;
        for (auto& b : buttons)
            components.push_back (&b);
        setIndicators (std::move (components));
    }

    int getNumIndicators() const noexcept;
    int getNumPositions() const override        { return getNumIndicators(); }

    // Indicator i's area in this slider's coordinates.
    juce::Rectangle<float> getIndicatorArea (int index) const;

    // The indicator a pointer at x (this slider's coordinates) selects; -1 when there are
    // no indicators.
    int getIndicatorAt (float x) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

private:
    void selectAt (const juce::MouseEvent&);

    std::vector<juce::Component*> indicatorComponents;
    std::vector<juce::Rectangle<int>> indicatorAreas;
    std::unique_ptr<juce::Slider::ScopedDragNotification> gesture;

    JUCE_DECLARE_NON_COPYABLE (KoSelectorSlider)
};
