#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>
#include <memory>

// Turns a note knob's semitone into the note the sequencer plays for it: the pitch class is
// moved to the scale's degree and shifted by the root, the way the engine does it.
class MidiNoteDispHandler
{
public:
    MidiNoteDispHandler();

    // The displayed note of semitone n under the current scale row and root.
    int quantise (int n) const noexcept;

protected:
    // Copies row s of the scale table when s differs from the current scale index.
    void selectScale (int s) noexcept;

    int root = 0;
    int scaleIndex = 0;
    std::array<int, 12> scaleRow {};
};

// Moves a row's lit step LED to the step the row's current-step value names (limited to
// the sixteen steps; a negative value gives the first): lights that LED and turns off the
// one lit before (lastLit, -1 for none), each without notification, so only the two LEDs
// repaint. ledAt (i) gives the LED of step index i. Returns the index now lit.
template <typename LedAt>
int koMoveStepLed (int lastLit, const juce::var& stepValue, LedAt&& ledAt)
{
    const int i = juce::jlimit (0, 15, (int) stepValue);
    ledAt (i).setToggleState (true, juce::dontSendNotification);

    if (lastLit != -1 && juce::isPositiveAndBelow (lastLit, 16) && lastLit != i)
        ledAt (lastLit).setToggleState (false, juce::dontSendNotification);

    return i;
}

// One step's knob with its read-out and step LED. On row 1 the knob is the step's note and
// the read-out names the note it plays under the built-in or the custom scale; on rows 2 and
// 3 it is the step's value and the read-out shows that value. The LED is lit by the row's
// step grid.
class KoVARDELO_GuiElement_KnobUnit : public KoVARDELO_GuiCommon,
                                      public MidiNoteDispHandler,
                                      public juce::Value::Listener
{
public:
    KoVARDELO_GuiElement_KnobUnit (int stepNumber, juce::AudioProcessorValueTreeState& parameters, int rowNumber,
                                   std::atomic<int>* knobRangeOctaves, const juce::Value& rootValue, const juce::Value& scaleValue,
                                   const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_GuiElement_KnobUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // The custom scale's map, pitch class j to mapped pitch class (row 1).
    void setCustomMapEntry (int j, int mappedPitchClass) noexcept   { customMap[(size_t) j].store (mappedPitchClass); }
    int getCustomMapEntry (int j) const noexcept                     { return customMap[(size_t) j].load(); }

    // Cancels a pending read-out update and posts a new one.
    void requestReadoutUpdate();

    juce::Slider& getKnob() noexcept          { return knob; }
    juce::Label& getReadout() noexcept        { return readout; }
    juce::TextButton& getLed() noexcept       { return led; }

private:
    void applyWidgetColours();

    const int stepNumber;
    const int rowNumber;
    juce::String parameterId;
    juce::Slider knob;
    std::unique_ptr<KoSliderAttachment> knobAttachment;
    juce::Label readout;
    juce::TextButton led;
    bool hovered = false;
    std::atomic<int>* knobRangeLink = nullptr;
    int lastKnobRange = -1;
    juce::Value rootValue, scaleValue, customScaleOnValue, customScaleRootValue;
    std::array<std::atomic<int>, 12> customMap;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_KnobUnit)
};
