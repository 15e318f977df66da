#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_KnobWithParamLabelUnit.h"
#include "gui/panels/KoVARDELO_TargetParamPanel.h"

#include <array>
#include <memory>

// One LFO: rate, phase and shape knobs, the Free/Sync switch (which only changes how the
// rate knob shows its value), the depth knob with a detent at its centre, and the target
// panel.
class KoVARDELO_LfoUnit : public KoVARDELO_GuiCommon
{
public:
    // Values strictly between 0.49 and 0.51 become 0.5.
    class SnapSlider : public juce::Slider
    {
    public:
        double snapValue (double value, DragMode) override;
    };

    KoVARDELO_LfoUnit (juce::AudioProcessorValueTreeState& parameters, int lfoIndex);
    ~KoVARDELO_LfoUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    KoVARDELO_KnobWithParamLabelUnit& getKnobUnit (int i) noexcept    { return *knobUnits[(size_t) i]; }
    KoVARDELO_TargetParamPanel& getTargetPanel() noexcept             { return *targetPanel; }

private:
    void applyToggleColours();

    const int lfoIndex;
    int lastSyncState = -1;
    std::array<std::unique_ptr<KoVARDELO_KnobWithParamLabelUnit>, 3> knobUnits;
    juce::TextButton syncToggle;
    std::unique_ptr<KoVARDELO_TargetParamPanel> targetPanel;
    SnapSlider depthKnob;
    juce::Label depthCaption, title;
    std::unique_ptr<KoSliderAttachment> depthAttachment;
    std::unique_ptr<KoButtonAttachment> syncAttachment;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_LfoUnit)
};
