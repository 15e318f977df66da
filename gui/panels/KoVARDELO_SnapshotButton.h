#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoSelectorSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <memory>

// The snapshot selector: buttons "1" to "8" that light the current snapshot, under an
// invisible slider bound to "vardelo_snapshot" that takes every click and drag and selects
// the button under the pointer.
// Laid out at its design size 249 x 22; the main panel scales it with the window.
class KoVARDELO_SnapshotButton : public KoVARDELO_GuiCommon
{
public:
    explicit KoVARDELO_SnapshotButton (juce::AudioProcessorValueTreeState& parameters);
    ~KoVARDELO_SnapshotButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;

    juce::Slider& getSelectorSlider() noexcept                  { return selector; }
    juce::TextButton& getSnapshotButton (int index) noexcept    { return buttons[(size_t) index]; }

private:
    void applyButtonColours();

    std::array<juce::TextButton, 8> buttons;
    KoSelectorSlider selector;
    std::unique_ptr<KoSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SnapshotButton)
};
