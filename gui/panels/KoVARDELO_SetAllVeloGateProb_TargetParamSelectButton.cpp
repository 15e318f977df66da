/*
 * Implements the set-all target selector. Four radio-grouped indicator buttons ignore the mouse
 * and lie under a snapping slider that takes all input and reports to the given listener. The
 * slider's values snap to four positions. The button matching the whole part of the value is lit
 * either by a 150 ms timer poll or by the async update that showTarget posts after setting the
 * value silently.
 */
#include "gui/panels/KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton.h"

#include "engine/KoWholeNumbers.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

// Below 1 gives 0, below 2 gives 1.01, below 3 gives 2.01, and anything higher, including the
// range top 4.01, gives 3.01; for example 2.7 snaps to 2.01, whose whole part 2 is "G".
double KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::SnapSlider::snapValue (double v, DragMode)
{
    if (v < 1.0)
        return 0.0;
    if (v < 2.0)
        return (double) 1.01f;
    if (v < 3.0)
        return (double) 2.01f;
    return (double) 3.01f;
}

KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton (juce::Slider::Listener* sliderListener)
    : listener (sliderListener)
{
    static const char* const texts[] = { "-", "V", "G", "P" };

    for (int i = 0; i < 4; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setName ("Target Button");
        b.setButtonText (texts[i]);
        b.setLookAndFeel (&styles().flatButton2);
        // The shared radio group turns the other buttons off whenever one is lit, so
        // handleAsyncUpdate only needs to set the new one.
        b.setRadioGroupId (2000);
        b.setClickingTogglesState (true);
        // The buttons take no clicks, so every press reaches the selector, which is added after
        // them and lies on top.
        b.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (b);
    }

    selector.setName ("multiButtonSlider");
    selector.setComponentID ("setalltarget");
    selector.addListener (listener);
    selector.setSliderStyle (juce::Slider::LinearHorizontal);
    selector.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    selector.setRange (0.0, (double) 4.01f, (double) 0.01f);
    selector.setLookAndFeel (&styles().ctrlSlider);
    selector.setIndicators (buttons);
    addAndMakeVisible (selector);

    applyColourTheme();
    setOpaque (true);
    // The poll re-runs handleAsyncUpdate, so a value changed without showTarget still relights the
    // buttons.
    startTimer (150);
}

KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::~KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton()
{
    // The timer is stopped and the listener removed before the members are destroyed, so neither
    // the poll nor the editor is called during teardown.
    stopTimer();
    selector.removeListener (listener);
}

void KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::showTarget (int target)
{
    // Out-of-range targets are clamped, so 7 shows "P" and -1 shows "-".
    const int t = juce::jlimit (0, 3, target);
    // Setting the value without notification keeps the listener, and through it the processor,
    // from hearing this change.
    selector.setValue (selector.snapValue ((double) t, juce::Slider::notDragging), juce::dontSendNotification);
    triggerAsyncUpdate();
}

void KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (14));
}

void KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::resized()
{
    const int w = getWidth();

    for (int i = 0; i < 4; ++i)
        buttons[(size_t) i].setBounds (koLayout::rnd ((float) i * 0.25f * (float) w), 0, koLayout::rnd (0.25f, w), getHeight());

    selector.setBounds (getLocalBounds());
}

void KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        koWidgets::setToggleColours (b, *this, 15);
    }
}

void KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton::handleAsyncUpdate()
{
    // shownPosition starts at -1, so the first call always lights a button; later calls change
    // nothing while the position stays the same.
    const int position = juce::jlimit (0, 3, koWholePart ((float) selector.getValue()));

    if (position != shownPosition)
    {
        shownPosition = position;
        buttons[(size_t) position].setToggleState (true, juce::dontSendNotification);
    }
}
