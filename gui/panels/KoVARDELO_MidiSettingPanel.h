#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>

// The "Midi" tab: output channel and lock, base MIDI note, transposer and retrigger notes.
// Placeholder: the panel's contents are built by the next editor step; it already has its
// final constructor so that its owner does not change then.
class KoVARDELO_MidiSettingPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_MidiSettingPanel (juce::AudioProcessorValueTreeState& parameters, juce::ComboBox::Listener* comboListener, int transposeCentreNote,
                                const std::array<int, 3>& retriggerNotes, int baseMidiNote);
    ~KoVARDELO_MidiSettingPanel() override;

    void paint (juce::Graphics&) override;
    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_MidiSettingPanel)
};
