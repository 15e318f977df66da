#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <memory>

// The MIDI transposer of the "Midi" tab: its on/off switch, the menu of the centre key (the
// incoming note that means no transposition; a setting of the settings file, reported to
// the editor's combo-box listener) and a two-octave keyboard that lights the current
// transposition, 0 to 24 with 12 in the middle. The keyboard follows the row-1 transpose
// parameter through a slider that is never shown.
class MidiTranspPanel : public KoVARDELO_GuiCommon
{
public:
    MidiTranspPanel (juce::AudioProcessorValueTreeState& parameters, juce::ComboBox::Listener* comboListener, int centreNote);
    ~MidiTranspPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;

    const juce::MidiKeyboardState& getKeyboardState() const noexcept   { return keyboardState; }

private:
    juce::TextButton onOffToggle;
    std::unique_ptr<KoButtonAttachment> onOffAttachment;
    juce::Label titleLabel, centreLabel;
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::ComboBox centreKeyMenu;
    juce::Slider transposeMirror;
    std::unique_ptr<KoSliderAttachment> transposeAttachment;

    JUCE_DECLARE_NON_COPYABLE (MidiTranspPanel)
};
