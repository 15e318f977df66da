#pragma once

#include "gui/KoVARDELO_GuiCommon.h"

#include <array>

// A row-1 step's "R" and "C" buttons, which ask the editor to randomize or reset the step.
class KoVARDELO_GuiElement_RndRstButton : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_GuiElement_RndRstButton (int stepNumber, juce::Button::Listener* buttonListener);
    ~KoVARDELO_GuiElement_RndRstButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton& getButton (int index) noexcept    { return buttons[(size_t) index]; }

private:
    std::array<juce::TextButton, 2> buttons;
    juce::Button::Listener* listener;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_RndRstButton)
};
