#include "KoParamAttachments.h"
#include "engine/KoMessageThread.h"

#include <algorithm>
#include <vector>

//==============================================================================
/** Brings changes made on other threads to the controls: one message-thread timer, shared
    by all attachments, that shows the current value on every control whose parameter
    changed since the last tick. Other threads only set an atomic flag, so automation on
    the audio thread neither allocates nor posts messages. */
class KoParamAttachmentBase::UpdateHub : private juce::Timer
{
public:
    ~UpdateHub() override { stopTimer(); }

    void add (KoParamAttachmentBase* attachment)
    {
        attachments.push_back (attachment);

        if (! isTimerRunning())
            startTimer (intervalMs);
    }

    void remove (KoParamAttachmentBase* attachment)
    {
        attachments.erase (std::remove (attachments.begin(), attachments.end(), attachment), attachments.end());

        if (attachments.empty())
            stopTimer();
    }

private:
    static constexpr int intervalMs = 15;

    void timerCallback() override
    {
        KoMessageThread::note();

        // A control's callbacks may delete attachments; index and size are re-read each
        // time, and an attachment skipped by a removal is served on the next tick.
        for (size_t i = 0; i < attachments.size(); ++i)
            attachments[i]->applyPendingUpdate();
    }

    std::vector<KoParamAttachmentBase*> attachments;
};

//==============================================================================
KoParamAttachmentBase::KoParamAttachmentBase (juce::AudioProcessorValueTreeState& s, const juce::String& id)
    : state (s),
      parameterId (id),
      parameter (s.getParameter (id)),
      rawPlainValue (s.getRawParameterValue (id))
{
    jassert (parameter != nullptr);
    KoMessageThread::noteIfCurrent();
    hub->add (this);
}

KoParamAttachmentBase::~KoParamAttachmentBase()
{
    stopListening();
    hub->remove (this);
}

void KoParamAttachmentBase::startListening()
{
    if (parameter == nullptr || listening)
        return;

    listening = true;
    showCurrentValue();
    state.addParameterListener (parameterId, this);
}

void KoParamAttachmentBase::stopListening()
{
    if (! listening)
        return;

    // Waits for a call in progress on another thread, so none can follow.
    state.removeParameterListener (parameterId, this);
    listening = false;
    updatePending = false;
}

void KoParamAttachmentBase::parameterChanged (const juce::String&, float newPlainValue)
{
    if (KoMessageThread::isCurrent())
    {
        updatePending = false;
        setControlValue (newPlainValue);
    }
    else
    {
        updatePending = true;
    }
}

void KoParamAttachmentBase::applyPendingUpdate()
{
    if (listening && updatePending.exchange (false))
        showCurrentValue();
}

void KoParamAttachmentBase::beginGesture()
{
    if (parameter == nullptr)
        return;

    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();

    parameter->beginChangeGesture();
}

void KoParamAttachmentBase::endGesture()
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void KoParamAttachmentBase::setPlainValueFromControl (float plainValue)
{
    if (parameter == nullptr)
        return;

    const auto normalised = parameter->convertTo0to1 (plainValue);

    if (parameter->getValue() != normalised)
        parameter->setValueNotifyingHost (normalised);
}

void KoParamAttachmentBase::setPlainValueAsCompleteGesture (float plainValue)
{
    beginGesture();
    setPlainValueFromControl (plainValue);
    endGesture();
}

//==============================================================================
KoSliderAttachment::KoSliderAttachment (juce::AudioProcessorValueTreeState& s, const juce::String& id, juce::Slider& sl)
    : KoParamAttachmentBase (s, id), slider (sl)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    slider.setRange (range.start, range.end, range.interval);
    slider.setSkewFactor (range.skew, range.symmetricSkew);
    slider.setDoubleClickReturnValue (true, range.convertFrom0to1 (parameter->getDefaultValue()));

    startListening();
    slider.addListener (this);
}

KoSliderAttachment::~KoSliderAttachment()
{
    slider.removeListener (this);
    stopListening();

    if (dragging)
        endGesture();
}

void KoSliderAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void KoSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    // A right-button press or drag belongs to the learn menu, not to the value: the slider
    // goes back at once, so it never shows a value that does not play.
    if (isRightButtonDown())
    {
        showCurrentValue();
        return;
    }

    if (dragging)
        setPlainValueFromControl ((float) slider.getValue());
    else
        setPlainValueAsCompleteGesture ((float) slider.getValue());
}

void KoSliderAttachment::sliderDragStarted (juce::Slider*)
{
    // A right-button drag writes nothing, so it begins no change (nor an undo step).
    if (isRightButtonDown())
        return;

    dragging = true;
    beginGesture();
}

void KoSliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (! dragging)
        return;

    dragging = false;
    endGesture();
}

bool KoSliderAttachment::isRightButtonDown()
{
    return juce::ModifierKeys::currentModifiers.isRightButtonDown();
}

//==============================================================================
KoButtonAttachment::KoButtonAttachment (juce::AudioProcessorValueTreeState& s, const juce::String& id, juce::Button& b,
                                        Reading r)
    : KoParamAttachmentBase (s, id), button (b), reading (r)
{
    if (parameter == nullptr)
        return;

    startListening();
    button.addListener (this);
}

KoButtonAttachment::~KoButtonAttachment()
{
    button.removeListener (this);
    stopListening();
}

void KoButtonAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    button.setToggleState (reading (plainValue), juce::sendNotificationSync);
}

void KoButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        setPlainValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
KoComboBoxAttachment::KoComboBoxAttachment (juce::AudioProcessorValueTreeState& s, const juce::String& id, juce::ComboBox& cb,
                                            Reading r)
    : KoParamAttachmentBase (s, id), comboBox (cb), reading (r)
{
    if (parameter == nullptr)
        return;

    startListening();
    comboBox.addListener (this);
}

KoComboBoxAttachment::~KoComboBoxAttachment()
{
    comboBox.removeListener (this);
    stopListening();
}

void KoComboBoxAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (reading (plainValue), juce::sendNotificationSync);
}

void KoComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    // Id 0 means nothing is selected, which is no choice to write.
    if (const auto itemId = comboBox.getSelectedId(); itemId != 0)
        setPlainValueAsCompleteGesture ((float) itemId - 1.0f);
}
