#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fills combo boxes with root notes, scales and MIDI note names. Item identifiers start at
// 1 and follow the list order, so identifier k stands for value k - 1 (for a retrigger
// list: note k - 2, identifier 1 meaning no note). The builders append; they neither clear
// the box nor select an item.
class KoVARDELO_ComboBox_MenuItemHandler
{
public:
    // Pitch-class name (sharps) and octave n / 12 - 1: 60 is "C4", 0 "C-1", 127 "G9".
    // Only 0..127 is meaningful; other numbers are limited to it.
    static juce::String makeNoteName (int noteNumber);

    // "C" .. "B" with identifiers 1 .. 12.
    static void fillRootComboItems (juce::ComboBox& box);

    // The 23 built-in scale names in table order, identifiers 1 .. 23.
    static void fillScaleComboItems (juce::ComboBox& box);

    // "---" (identifier 1), then the names of notes 0 .. 127 (identifiers 2 .. 129).
    static void fillRetriggerNoteComboItems (juce::ComboBox& box);
};
