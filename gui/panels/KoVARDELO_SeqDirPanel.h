#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoSelectorSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <memory>

// A row's play direction: six indicator buttons under an invisible slider bound to the
// row's direction, which takes every click and drag; the buttons follow the parameter.
class KoVARDELO_SeqDirPanel : public KoVARDELO_GuiCommon
{
public:
    static constexpr int numDirections = 6;

    // Snaps any attempted value to one of the six directions (never to the top value 6); a
    // press or drag selects the button under the pointer.
    class SnapSlider : public KoSelectorSlider
    {
    public:
        double snapValue (double attemptedValue, DragMode) override;
        int getShownPosition() const override;
    };

    KoVARDELO_SeqDirPanel (juce::AudioProcessorValueTreeState& parameters, int rowNumber);
    ~KoVARDELO_SeqDirPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    SnapSlider& getSelector() noexcept                     { return selector; }
    juce::TextButton& getButton (int index) noexcept       { return buttons[(size_t) index]; }

private:
    void applyButtonColours();

    SnapSlider selector;
    std::unique_ptr<KoSliderAttachment> selectorAttachment;
    std::array<juce::TextButton, numDirections> buttons;
    int lastShownPosition = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SeqDirPanel)
};
