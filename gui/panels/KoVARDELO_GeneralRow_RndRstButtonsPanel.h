#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>

// The randomize ("R") and reset ("C") buttons of a value row's values and of its on/off
// switches, in a narrow column; they report to the editor. The buttons are wider than the
// column, which clips them.
class KoVARDELO_GeneralRow_RndRstButtonsPanel : public KoVARDELO_GuiCommon
{
public:
    // row 2 or 3.
    KoVARDELO_GeneralRow_RndRstButtonsPanel (int row, juce::Button::Listener* buttonListener);
    ~KoVARDELO_GeneralRow_RndRstButtonsPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    juce::TextButton& getButton (int i) noexcept    { return buttons[(size_t) i]; }

private:
    std::array<juce::TextButton, 4> buttons;   // values R, values C, on/off R, on/off C
    juce::Button::Listener* const listener;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GeneralRow_RndRstButtonsPanel)
};
