#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_GuiElement_RowKnobs.h"
#include "gui/panels/KoVARDELO_GeneralRow_RndRstButtonsPanel.h"
#include "gui/panels/KoVARDELO_SetAllKnobsButtons.h"
#include "gui/panels/KoVARDELO_RowControlPanel.h"

#include <atomic>
#include <memory>

// A value row (row 2 or 3): the title, the set-all buttons and the row's controls on the
// left, the randomize/reset column right of the divider, and the sixteen value knobs with
// their on/off toggles and LEDs on the right.
class KoVARDELO_GeneralRowPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_GeneralRowPanel (juce::AudioProcessorValueTreeState& parameters, int rowNumber, juce::Button::Listener* buttonListener,
                               std::atomic<int>* knobRangeOctaves, const juce::Value& currentStepValue,
                               const juce::Value& rootValue, const juce::Value& scaleValue,
                               const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_GeneralRowPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;

    KoVARDELO_GuiElement_RowKnobs& getStepGrid() noexcept     { return *stepGrid; }
    KoVARDELO_RowControlPanel& getRowControls() noexcept       { return *rowControls; }

private:
    const int rowNumber;
    std::unique_ptr<KoVARDELO_GuiElement_RowKnobs> stepGrid;
    std::unique_ptr<KoVARDELO_RowControlPanel> rowControls;
    std::unique_ptr<KoVARDELO_SetAllKnobsButtons> setAllButtons;
    std::unique_ptr<KoVARDELO_GeneralRow_RndRstButtonsPanel> rndRstColumn;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GeneralRowPanel)
};
