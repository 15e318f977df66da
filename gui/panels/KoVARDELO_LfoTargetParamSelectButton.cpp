/*
 * Shows one four-way target choice as a strip of indicator buttons, driven by a slider that is
 * bound to a parameter. Clicks land on the slider, and the attachment keeps the slider's value and
 * the parameter in step. A 100 ms timer compares the value's choice with the lit button and asks
 * for an async update only when they differ. The update lights only the matching button, without
 * notifications, and resized lays out the buttons and gives the slider the whole area.
 */
#include "gui/panels/KoVARDELO_LfoTargetParamSelectButton.h"

#include "engine/KoParameterReadings.h"
#include "engine/KoValueTexts.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"
#include "gui/KoVARDELO_SnapKnobs.h"

using koLayout::rnd;

double KoVARDELO_LfoTargetParamSelectButton::SnapSlider::snapValue (double value, DragMode)
{
    return koSnapToWholeStep (value, 3);
}

juce::String KoVARDELO_LfoTargetParamSelectButton::parameterId (bool isValueRow, int index, const char* suffix)
{
    // The index is zero-based and the id number one-based, so a value row with index 1 and suffix
    // "_targetmenu_main" gives "vardelo_row2_targetmenu_main".
    return juce::String (isValueRow ? "vardelo_row" : "vardelo_lfo") + juce::String (index + 1) + suffix;
}

KoVARDELO_LfoTargetParamSelectButton::KoVARDELO_LfoTargetParamSelectButton (juce::AudioProcessorValueTreeState& parameters,
                                                                            bool isValueRow, int index)
{
    selector.setName ("Lfo Target Param Select");
    selector.setSliderStyle (juce::Slider::LinearHorizontal);
    selector.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    selector.setLookAndFeel (&styles().ctrlSlider);
    addAndMakeVisible (selector);
    attachment = std::make_unique<KoSliderAttachment> (parameters, parameterId (isValueRow, index, "_targetmenu_main"), selector);

    for (size_t i = 0; i < indicators.size(); ++i)
    {
        auto& b = indicators[i];
        b.setName ("lfo target param buttons");
        b.setButtonText (kTargetMainNames[i]);
        b.setClickingTogglesState (true);
        // The buttons are added after the slider, so they lie above it. With click interception
        // off for them and their children, presses pass through to the slider beneath, and the
        // buttons' state is only ever set by handleAsyncUpdate.
        b.setInterceptsMouseClicks (false, false);
        b.setLookAndFeel (&styles().flatButton2);
        koWidgets::setToggleColours (b, *this, 15);
        addAndMakeVisible (b);
    }
    selector.setIndicators (indicators);

    setOpaque (true);
    startTimer (100);
}

KoVARDELO_LfoTargetParamSelectButton::~KoVARDELO_LfoTargetParamSelectButton()
{
    // Stopping the timer and cancelling a pending update first keeps either callback from running
    // on a half-destroyed component. The attachment is then released while the slider it binds
    // still exists.
    stopTimer();
    cancelPendingUpdate();
    attachment = nullptr;
}

void KoVARDELO_LfoTargetParamSelectButton::timerCallback()
{
    // Nothing to do while the lit button matches. Read as the engine and the target panel
    // read it: a value between two choices lights the shown menu's, the range's 4 lights "CC".
    if (koTargetMainChoice ((float) selector.getValue()) != lastLit)
        triggerAsyncUpdate();
}

void KoVARDELO_LfoTargetParamSelectButton::handleAsyncUpdate()
{
    const int a = koTargetMainChoice ((float) selector.getValue());

    // lastLit starts at -1, so the first update always goes on to set the buttons. A repeated
    // request for the same choice returns here.
    if (a == lastLit)
        return;

    lastLit = a;

    for (int i = 0; i < (int) indicators.size(); ++i)
        indicators[(size_t) i].setToggleState (i == a, juce::dontSendNotification);
}

void KoVARDELO_LfoTargetParamSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_LfoTargetParamSelectButton::resized()
{
    const auto r = getLocalBounds().reduced (1, 1);
    // Dividing by 4.04 rather than 4 makes the first three buttons slightly narrower, and the
    // fourth takes the rest. With an inner width of 404 the step is 100, so buttons start at 1,
    // 101 and 201, and the last starts at 301 and is 104 wide.
    const int e = juce::roundToInt ((float) r.getWidth() / 4.04f);

    for (int i = 0; i < 3; ++i)
        indicators[(size_t) i].setBounds (1 + i * e, r.getY(), e, r.getHeight());

    indicators[3].setBounds (1 + 3 * e, r.getY(), r.getWidth() - 3 * e, r.getHeight());
    selector.setBounds (getLocalBounds());
}

void KoVARDELO_LfoTargetParamSelectButton::applyColourTheme()
{
    for (auto& b : indicators)
        koWidgets::setToggleColours (b, *this, 15);
    repaint();
}
