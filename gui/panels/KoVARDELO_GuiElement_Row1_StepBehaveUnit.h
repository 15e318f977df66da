#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/GuiElement_NumbBox.h"
#include "gui/panels/KoVARDELO_GuiElement_MultiButton.h"
#include "gui/panels/KoVARDELO_GuiElement_RndRstButton.h"

#include <array>
#include <memory>

// The per-step controls under a row-1 step knob, top to bottom: octave selector, velocity,
// gate and probability boxes, "Tie", "Mute", and the step's "R"/"C" pair.
class KoVARDELO_GuiElement_Row1_StepBehaveUnit : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_GuiElement_Row1_StepBehaveUnit (int stepNumber, juce::AudioProcessorValueTreeState& parameters,
                                              juce::Button::Listener* buttonListener, const juce::Value& guiWidthValue);
    ~KoVARDELO_GuiElement_Row1_StepBehaveUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    KoVARDELO_GuiElement_MultiButton& getOctaveSelector() noexcept   { return *octaveSelector; }
    GuiElement_NumbBox& getNumberBox (int type) noexcept             { return *numberBoxes[(size_t) type]; }

private:
    // Lays the children out with the gap unit c; the pair's height.
    int layOut (int c);

    std::unique_ptr<KoVARDELO_GuiElement_MultiButton> octaveSelector;
    std::array<std::unique_ptr<GuiElement_NumbBox>, 3> numberBoxes;
    std::array<juce::TextButton, 2> toggles;
    std::unique_ptr<KoVARDELO_GuiElement_RndRstButton> rndRstPair;
    std::array<std::unique_ptr<KoButtonAttachment>, 2> toggleAttachments;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiElement_Row1_StepBehaveUnit)
};
