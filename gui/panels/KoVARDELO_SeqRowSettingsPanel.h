#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <atomic>

// The "SEQ Settings" tab: row 1's scale and note settings and the value rows' output settings.
// Placeholder: the panel's contents are built by the next editor step; it already has its
// final constructor so that its owner does not change then.
class KoVARDELO_SeqRowSettingsPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_SeqRowSettingsPanel (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener);
    ~KoVARDELO_SeqRowSettingsPanel() override;

    void paint (juce::Graphics&) override;
    void applyColourTheme() override;

private:
    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SeqRowSettingsPanel)
};
