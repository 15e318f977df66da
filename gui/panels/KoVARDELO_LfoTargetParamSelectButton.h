#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoSelectorSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <memory>

// The main target choice of a value row or an LFO: "---", "SEQ", "Midi" or "CC". Four
// indicator buttons show the choice; an invisible slider over them, bound to the
// "_targetmenu_main" parameter, takes every click and drag.
class KoVARDELO_LfoTargetParamSelectButton : public KoVARDELO_GuiCommon
{
public:
    // Stops on the four choices: below 1 gives 0, below 2 gives 1, below 3 gives 2, else 3.
    // A press or drag selects the button under the pointer.
    class SnapSlider : public KoSelectorSlider
    {
    public:
        double snapValue (double value, DragMode) override;
    };

    // isValueRow: rows 2 and 3 (index 1 and 2); otherwise LFO 1 and 2 (index 0 and 1).
    KoVARDELO_LfoTargetParamSelectButton (juce::AudioProcessorValueTreeState& parameters, bool isValueRow, int index);
    ~KoVARDELO_LfoTargetParamSelectButton() override;

    // "vardelo_row2" + suffix, "vardelo_lfo1" + suffix and so on.
    static juce::String parameterId (bool isValueRow, int index, const char* suffix);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    juce::Slider& getSelectorSlider() noexcept                 { return selector; }
    juce::TextButton& getIndicator (int index) noexcept        { return indicators[(size_t) index]; }

private:
    SnapSlider selector;
    std::unique_ptr<KoSliderAttachment> attachment;
    std::array<juce::TextButton, 4> indicators;
    int lastLit = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_LfoTargetParamSelectButton)
};
