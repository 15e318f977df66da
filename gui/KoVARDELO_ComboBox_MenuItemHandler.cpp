/*
 * Fills combo boxes from the engine's name tables, appending items whose identifier is the value
 * plus one, or plus two after the retrigger list's placeholder.
 */
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"

#include "engine/KoVARDE_SeqUnit.h"
#include "engine/KoValueTexts.h"

juce::String KoVARDELO_ComboBox_MenuItemHandler::makeNoteName (int noteNumber)
{
    const int n = juce::jlimit (0, 127, noteNumber);
    // jlimit keeps the table index in 0..11; note 61 gives pitch class 1 and octave 61 / 12 - 1 =
    // 4.
    return juce::String (kPitchClassNames[n % 12]) + juce::String (n / 12 - 1);
}

void KoVARDELO_ComboBox_MenuItemHandler::fillRootComboItems (juce::ComboBox& box)
{
    for (int i = 0; i < 12; ++i)
        box.addItem (kPitchClassNames[i], i + 1);
}

void KoVARDELO_ComboBox_MenuItemHandler::fillScaleComboItems (juce::ComboBox& box)
{
    for (int i = 0; i < kNumScales; ++i)
        box.addItem (kScaleNames[i], i + 1);
}

void KoVARDELO_ComboBox_MenuItemHandler::fillRetriggerNoteComboItems (juce::ComboBox& box)
{
    box.addItem ("---", 1);

    for (int note = 0; note < 128; ++note)
        box.addItem (makeNoteName (note), note + 2);
}
