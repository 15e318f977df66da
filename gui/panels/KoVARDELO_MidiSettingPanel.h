#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/MidiReTriggerPanel.h"
#include "gui/panels/MidiTranspPanel.h"

#include <array>
#include <memory>

// The "Midi" tab: output channel and its lock, base MIDI note, transposer and retrigger
// notes. Channel, lock, transposer switch and transposition are parameters; the base note,
// the transposer's centre key and the retrigger notes are settings of the settings file,
// whose menus report to the editor's combo-box listener and are only preselected here.
class KoVARDELO_MidiSettingPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_MidiSettingPanel (juce::AudioProcessorValueTreeState& parameters, juce::ComboBox::Listener* comboListener, int transposeCentreNote,
                                const std::array<int, 3>& retriggerNotes, int baseMidiNote);
    ~KoVARDELO_MidiSettingPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    MidiTranspPanel& getTransposerPanel() noexcept      { return *transposerPanel; }
    MidiReTriggerPanel& getRetriggerPanel() noexcept    { return *retriggerPanel; }

private:
    juce::Slider channelKnob;
    std::unique_ptr<KoSliderAttachment> channelAttachment;
    juce::Label title, channelCaption, baseNoteCaption;
    juce::ComboBox baseNoteMenu;
    std::unique_ptr<MidiTranspPanel> transposerPanel;
    std::unique_ptr<MidiReTriggerPanel> retriggerPanel;
    juce::TextButton lockToggle { "Lock" };
    std::unique_ptr<KoButtonAttachment> lockAttachment;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_MidiSettingPanel)
};
