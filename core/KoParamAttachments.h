#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/KoParameterReadings.h"

#include <atomic>

/** Binds editor controls to parameters of a value-tree state.

    An attachment listens through the state's parameter listener, so it follows every
    change of the parameter: the host's automation, the user's changes through any control
    and the system's own writes (plain setValue), which the framework's own attachments
    would miss. A change made on the message thread reaches the control at once; a change
    made on another thread is picked up on the message thread shortly afterwards, and the
    control then shows the parameter's value at that moment. The thread that made the
    change only sets a flag.

    The user's changes through the control are written with setValueNotifyingHost inside
    a change gesture (a new undo transaction is started first), so the host records them.

    Create and destroy attachments on the message thread; destroy an attachment before
    its control. An identifier that names no parameter gives an attachment that does
    nothing.
*/
class KoParamAttachmentBase : private juce::AudioProcessorValueTreeState::Listener
{
public:
    ~KoParamAttachmentBase() override;

    class UpdateHub;

protected:
    KoParamAttachmentBase (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** Shows the parameter's current value on the control and starts listening to the
        parameter; call in the derived constructor once the control is set up. */
    void startListening();

    /** Stops listening; call first in the derived destructor. */
    void stopListening();

    /** Sets the control to a plain value without writing back to the parameter. */
    virtual void setControlValue (float plainValue) = 0;
    /** Sets the control to the parameter's current value. */
    void showCurrentValue()                  { setControlValue (rawPlainValue->load()); }

    void beginGesture();
    void endGesture();
    /** Writes a plain value from the control, telling the host; nothing happens when the
        parameter already holds it. */
    void setPlainValueFromControl (float plainValue);
    /** beginGesture, setPlainValueFromControl and endGesture in one. */
    void setPlainValueAsCompleteGesture (float plainValue);

    juce::AudioProcessorValueTreeState& state;
    const juce::String parameterId;
    juce::RangedAudioParameter* const parameter;

    /** Set while the attachment moves the control itself, so the control's callbacks
        don't write back. */
    bool ignoreCallbacks = false;

private:
    void parameterChanged (const juce::String&, float newPlainValue) override;
    void applyPendingUpdate();

    std::atomic<float>* const rawPlainValue;
    std::atomic<bool> updatePending { false };
    bool listening = false;
    juce::SharedResourcePointer<UpdateHub> hub;

    JUCE_DECLARE_NON_COPYABLE (KoParamAttachmentBase)
};

/** Gives the slider the parameter's range and interval and its default on double-click,
    and keeps slider and parameter in step. A drag is one gesture. Changes made while the
    right mouse button is down are not written, and the slider goes back to the parameter's
    value; a right-button drag begins no gesture. */
class KoSliderAttachment : private KoParamAttachmentBase,
                           private juce::Slider::Listener
{
public:
    KoSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~KoSliderAttachment() override;

private:
    void setControlValue (float plainValue) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    static bool isRightButtonDown();

    juce::Slider& slider;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (KoSliderAttachment)
};

/** Turns the button on for the plain values that the code acting on the parameter reads as
    on; a click writes 1 or 0. */
class KoButtonAttachment : private KoParamAttachmentBase,
                           private juce::Button::Listener
{
public:
    /** Whether a plain value is on. Give the function the code acting on the parameter
        reads it with, so that the button shows what plays: most switches read on above 0
        (koOnAboveZero), some only where the whole part is 1 (koOnAtOne); see
        engine/KoParameterReadings.h for which reads how. */
    using Reading = bool (*) (float);

    KoButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button,
                        Reading reading = koOnAboveZero);
    ~KoButtonAttachment() override;

private:
    void setControlValue (float plainValue) override;
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    const Reading reading;

    JUCE_DECLARE_NON_COPYABLE (KoButtonAttachment)
};

/** Works by list position and item identifier, not by the normalised range: the plain
    value v selects the item at the position that v reads as (nothing is selected when the
    list has no such position), and choosing the item with identifier k writes the plain
    value k - 1. Item identifiers are expected to start at 1 and follow the list order. */
class KoComboBoxAttachment : private KoParamAttachmentBase,
                             private juce::ComboBox::Listener
{
public:
    /** The list position a plain value reads as. Give the function the code acting on the
        parameter reads it with (koRounded, koWholePart, koRootNote ...), so that the menu
        shows the item that plays. */
    using Reading = int (*) (float);

    KoComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& comboBox,
                          Reading reading);
    ~KoComboBoxAttachment() override;

private:
    void setControlValue (float plainValue) override;
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    const Reading reading;

    JUCE_DECLARE_NON_COPYABLE (KoComboBoxAttachment)
};
