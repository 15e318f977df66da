#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/panels/KoHiddenKnobBox.h"

#include <memory>

// A row-1 step's velocity, gate or probability as a number box: a label that ignores the
// mouse over an invisible knob, twice the box's size, that takes every drag.
class GuiElement_NumbBox : public KoHiddenKnobBox
{
public:
    enum Type { velocity = 0, gate = 1, probability = 2 };

    GuiElement_NumbBox (int type, int stepNumber, juce::AudioProcessorValueTreeState& parameters);
    ~GuiElement_NumbBox() override;

    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;

    // The box's text for knob value v (0 to 1).
    static juce::String textFor (int type, double v);

    juce::Slider& getKnob() noexcept      { return knob; }
    juce::Label& getDisplay() noexcept    { return label; }

private:
    std::unique_ptr<KoSliderAttachment> knobAttachment;
    const int boxType;

    JUCE_DECLARE_NON_COPYABLE (GuiElement_NumbBox)
};
