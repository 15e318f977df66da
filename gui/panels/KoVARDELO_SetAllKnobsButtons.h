#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>

// The seven set-all buttons of one row (min, down, rotate left, centre, rotate right, up,
// max), drawn as arrow glyphs. They report to the editor, which changes the row's steps.
class KoVARDELO_SetAllKnobsButtons : public KoVARDELO_GuiCommon
{
public:
    // rowIndex 0 to 2 (rows 1 to 3).
    KoVARDELO_SetAllKnobsButtons (juce::Button::Listener* buttonListener, int rowIndex);
    ~KoVARDELO_SetAllKnobsButtons() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    juce::TextButton& getButton (int i) noexcept    { return buttons[(size_t) i]; }

private:
    std::array<juce::TextButton, 7> buttons;
    juce::Button::Listener* const listener;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SetAllKnobsButtons)
};
