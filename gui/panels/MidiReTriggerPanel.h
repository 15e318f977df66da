#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>

// The retrigger notes of the "Midi" tab: for each row, the incoming MIDI note that restarts
// it ("---": none). The notes are settings of the settings file; the menus report to the
// editor's combo-box listener, which stores them.
class MidiReTriggerPanel : public KoVARDELO_GuiCommon,
                           public KoVARDELO_ComboBox_MenuItemHandler
{
public:
    MidiReTriggerPanel (juce::ComboBox::Listener* comboListener, const std::array<int, 3>& retriggerNotes);
    ~MidiReTriggerPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override {}

private:
    std::array<juce::ComboBox, 3> menus;

    JUCE_DECLARE_NON_COPYABLE (MidiReTriggerPanel)
};
