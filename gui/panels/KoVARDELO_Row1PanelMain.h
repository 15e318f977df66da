/*
 * Declares row 1's main panel. It owns five child panels through unique pointers and the ReTrig
 * button by value, and keeps the button listener it was given so the destructor can detach it.
 * Most constructor arguments are passed straight through to the step grid. The getters return
 * references into the children and assume the constructor created them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_GuiElement_Row1Unit.h"
#include "gui/panels/KoVARDELO_Row1_RndRstPanel.h"
#include "gui/panels/KoVARDELO_SetAllKnobsButtons.h"
#include "gui/panels/KoVARDELO_SetAllVeloGateProbPanel.h"
#include "gui/panels/KoVARDELO_RowControlPanel.h"

#include <atomic>
#include <memory>

// Row 1: the title "SEQ1", the row's controls and "ReTrig" button, the set-all buttons and
// box and the randomize/reset bar on the left, and the sixteen step columns on the right.
class KoVARDELO_Row1PanelMain : public KoVARDELO_GuiCommon
{
public:
    // sliderListener goes only to the set-all panel. buttonListener goes to the grid, the control
    // panel, the bar, the set-all buttons and the ReTrig button.
    KoVARDELO_Row1PanelMain (juce::AudioProcessorValueTreeState& parameters, juce::Slider::Listener* sliderListener, juce::Button::Listener* buttonListener,
                             std::atomic<int>* knobRangeOctaves, const juce::Value& guiWidthValue, const juce::Value& currentStepValue,
                             const juce::Value& rootValue, const juce::Value& scaleValue,
                             const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue);
    ~KoVARDELO_Row1PanelMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;

    // The custom-scale map (12 integers joined by "_") for the note read-outs.
    void setCustomScaleMapString (const juce::String& mapText);

    // These getters dereference without a null check, so they are only valid while the children
    // exist.
    KoVARDELO_GuiElement_Row1Unit& getStepGrid() noexcept      { return *stepGrid; }
    KoVARDELO_RowControlPanel& getRowControls() noexcept        { return *rowControls; }
    juce::TextButton& getRetriggerButton() noexcept             { return retriggerButton; }
    juce::Component& getRndRstBar() noexcept                    { return *rndRstBar; }
    juce::Component& getSetAllButtons() noexcept                { return *setAllButtons; }
    KoVARDELO_SetAllVeloGateProbPanel& getSetAllPanel() noexcept { return *setAllPanel; }

private:
    std::unique_ptr<KoVARDELO_GuiElement_Row1Unit> stepGrid;
    std::unique_ptr<KoVARDELO_RowControlPanel> rowControls;
    std::unique_ptr<KoVARDELO_Row1_RndRstPanel> rndRstBar;
    std::unique_ptr<KoVARDELO_SetAllKnobsButtons> setAllButtons;
    std::unique_ptr<KoVARDELO_SetAllVeloGateProbPanel> setAllPanel;
    juce::TextButton retriggerButton;
    // Not owned, and may be null; the panel keeps it only to add and remove itself as a ReTrig
    // listener.
    juce::Button::Listener* buttonListener;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_Row1PanelMain)
};
