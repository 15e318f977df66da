#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoSelectorSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <memory>

// A row-1 step's octave selector: five cells drawn by the octave style on one slider bound
// to the step's octave (0 to 4), laid out at its design size 49 x 14 and scaled with the
// editor's width.
class KoVARDELO_GuiElement_MultiButton : public KoVARDELO_GuiCommon
{
public:
    // Snaps any attempted value to one of the five octaves; a press or drag selects the
    // cell under the pointer.
    class SnapSlider : public KoSelectorSlider
    {
    public:
        double snapValue (double attemptedValue, DragMode) override;
    };

    KoVARDELO_GuiElement_MultiButton (int stepNumber, juce::AudioProcessorValueTreeState& parameters,
                                      const juce::Value& guiWidthValue);
    ~KoVARDELO_GuiElement_MultiButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    SnapSlider& getSelector() noexcept     { return selector; }

private:
    SnapSlider selector;
    std::unique_ptr<KoSliderAttachment> selectorAttachment;
    juce::Value widthValue;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_MultiButton)
};
