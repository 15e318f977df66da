#pragma once

#include "gui/panels/KoVARDELO_RowControlPanel_RndRstButton.h"

#include <array>
#include <memory>

// Row 1's randomize/reset bar: one "R"/"C" pair for each of the seven step fields, lettered
// N, O, V, G, P, T, M.
class KoVARDELO_Row1_RndRstPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_Row1_RndRstPanel (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    KoVARDELO_RowControlPanel_RndRstButton& getPair (int field) noexcept   { return *pairs[(size_t) field]; }

private:
    std::array<std::unique_ptr<KoVARDELO_RowControlPanel_RndRstButton>, 7> pairs;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_Row1_RndRstPanel)
};
