#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <memory>

// An LFO knob with its caption under it, on a shaded tile. The knob style chooses the
// value text by the knob's name ("Rate", "Phase", "Shape") and, for the rate, by the
// text-value suffix: "rate" shows hertz, "ratesync" a note length.
class KoVARDELO_KnobWithParamLabelUnit : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_KnobWithParamLabelUnit (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                                      const juce::String& caption);
    ~KoVARDELO_KnobWithParamLabelUnit() override;

    void setRateSyncMode (bool sync);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    juce::Slider& getKnob() noexcept       { return knob; }

private:
    void applyKnobColours();

    juce::Slider knob;
    std::unique_ptr<KoSliderAttachment> attachment;
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_KnobWithParamLabelUnit)
};
