/*
 * Declares the root/scale panel. It owns the keyboard state, the keyboard component built on that
 * state, both menus and their attachments. It also keeps the last root and scale that were drawn.
 * keyboardState is declared before keyboard, so it exists when the keyboard's initializer takes a
 * reference to it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <memory>

// Row 1's root and scale menus over a one-octave keyboard that lights the pitch classes of
// the chosen scale.
class KoVARDELO_RootScalePanel : public KoVARDELO_GuiCommon,
                                 public KoVARDELO_ComboBox_MenuItemHandler,
                                 public juce::MidiKeyboardStateListener
{
public:
    explicit KoVARDELO_RootScalePanel (juce::AudioProcessorValueTreeState& parameters);
    ~KoVARDELO_RootScalePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    // Both listener callbacks are empty.
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    // This is the state the panel lights on channel 1, one note per pitch class of the scale.
    const juce::MidiKeyboardState& getKeyboardState() const noexcept   { return keyboardState; }

private:
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::ComboBox rootMenu, scaleMenu;
    // The destructor releases these after stopping the timer and cancelling pending updates.
    std::unique_ptr<KoComboBoxAttachment> rootAttachment, scaleAttachment;
    // These are 0-based menu indices; -1 means the menu had no selection when last polled.
    int lastRoot = -1, lastScale = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_RootScalePanel)
};
