#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <memory>

// One field of row 1's randomize/reset bar: the field letter over "R" and "C", bound to the
// field's randomize and reset triggers ("rnd_seq1_" / "rst_seq1_" + the field word). A click
// sets the trigger; the processor rewrites the field on all sixteen steps and sets the
// trigger back, which turns the button off again.
class KoVARDELO_RowControlPanel_RndRstButton : public KoVARDELO_GuiCommon
{
public:
    // fieldIndex 0 to 6: note, octave, velocity, gate, probability, tie, mute.
    KoVARDELO_RowControlPanel_RndRstButton (juce::AudioProcessorValueTreeState& parameters, const juce::String& fieldLetter,
                                            juce::Button::Listener* buttonListener, int fieldIndex);
    ~KoVARDELO_RowControlPanel_RndRstButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    juce::TextButton& getButton (int i) noexcept    { return buttons[(size_t) i]; }

private:
    const juce::String letter;
    std::array<juce::TextButton, 2> buttons;
    std::array<std::unique_ptr<KoButtonAttachment>, 2> attachments;
    juce::Button::Listener* const listener;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_RowControlPanel_RndRstButton)
};
