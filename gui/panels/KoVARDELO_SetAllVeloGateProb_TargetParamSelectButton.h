#pragma once

#include "gui/KoSelectorSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>

// The set-all target selector: indicator buttons "-", "V", "G", "P" (none, velocity, gate,
// probability) under an invisible slider "setalltarget" that takes every click and drag and
// reports to the editor, which stores the target in the processor.
class KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton : public KoVARDELO_GuiCommon
{
public:
    // The selector slider: any value snaps to one of the four positions 0, 1.01, 2.01, 3.01,
    // whose integer parts are the targets; a press or drag selects the button under the
    // pointer.
    class SnapSlider : public KoSelectorSlider
    {
    public:
        double snapValue (double attemptedValue, DragMode) override;
    };

    explicit KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton (juce::Slider::Listener* sliderListener);
    ~KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton() override;

    // Shows a target (0 to 3) without reporting it: the editor calls this when it opens, so
    // the selector shows the target the processor kept.
    void showTarget (int target);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    // The poll compares in place: nothing is posted or drawn while the value stays.
    void timerCallback() override                       { handleAsyncUpdate(); }

    juce::Slider& getSelectorSlider() noexcept          { return selector; }
    juce::TextButton& getButton (int i) noexcept        { return buttons[(size_t) i]; }

private:
    std::array<juce::TextButton, 4> buttons;
    SnapSlider selector;
    juce::Slider::Listener* const listener;
    int shownPosition = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton)
};
