/*
 * Shows a row's play direction as six toggle buttons that ignore the mouse. They sit beneath a
 * selector slider that is bound to the row's "_seqdir" parameter, covers the whole panel and takes
 * all input. A 100 ms timer compares the direction the slider reports with the one shown. A change
 * posts an async update that turns on only the button with the matching index. The buttons are
 * handed to the slider through setIndicators.
 */
#include "gui/panels/KoVARDELO_SeqDirPanel.h"
#include "gui/KoVARDELO_PanelWidgets.h"
#include "gui/KoVARDELO_SnapKnobs.h"
#include "engine/KoParameterReadings.h"
#include "engine/KoValueTexts.h"

double KoVARDELO_SeqDirPanel::SnapSlider::snapValue (double v, DragMode)
{
    // numDirections - 1, which is 5, is passed as the top step.
    return koSnapToWholeStep (v, numDirections - 1);
}

// The button that shows a direction: the direction the engine plays for the selector's
// value, so a direction of 6 set from elsewhere lights "R2".
int KoVARDELO_SeqDirPanel::SnapSlider::getShownPosition() const
{
    return koPlayDirection ((float) getValue());
}

KoVARDELO_SeqDirPanel::KoVARDELO_SeqDirPanel (juce::AudioProcessorValueTreeState& parameters, int rowNumber)
{
    const auto parameterId = "vardelo_row" + juce::String (rowNumber) + "_seqdir";
    selector.setComponentID (parameterId);
    selector.setLookAndFeel (&styles().ctrlSlider);
    selector.setSliderStyle (juce::Slider::LinearHorizontal);
    selector.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    selector.setTooltip ("Seq Dir");
    addAndMakeVisible (selector);
    selectorAttachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, selector);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        b.setName ("Seq Dir Buttons");
        b.setButtonText (kDirectionNames[i]);
        b.setLookAndFeel (&styles().flatButton2);
        b.setClickingTogglesState (true);
        // Clicks pass through to the selector underneath, so the buttons only show state.
        b.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (b);
    }
    selector.setIndicators (buttons);
    applyButtonColours();

    setOpaque (true);
    startTimer (100);
}

KoVARDELO_SeqDirPanel::~KoVARDELO_SeqDirPanel()
{
    stopTimer();
    cancelPendingUpdate();
    selectorAttachment = nullptr;
}

void KoVARDELO_SeqDirPanel::applyButtonColours()
{
    for (auto& b : buttons)
        koWidgets::setToggleColours (b, *this, 15);
}

void KoVARDELO_SeqDirPanel::applyColourTheme()
{
    applyButtonColours();
    repaint();
}

void KoVARDELO_SeqDirPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_SeqDirPanel::resized()
{
    const int w = getWidth() - 2;
    const int h = getHeight() - 2;
    // Five buttons take slots w / 6.06 wide, rounded, and the last button takes the rest. With w
    // 300, bw is 50 and the last button is 50 wide.
    const int bw = juce::roundToInt ((float) w / 6.06f);

    for (int i = 0; i < numDirections - 1; ++i)
        buttons[(size_t) i].setBounds (1 + i * bw, 1, bw, h);

    buttons[numDirections - 1].setBounds (1 + 5 * bw, 1, w - 5 * bw, h);
    selector.setBounds (getLocalBounds());
}

void KoVARDELO_SeqDirPanel::timerCallback()
{
    // Only a changed direction posts an update, so an idle panel costs one comparison.
    if (selector.getShownPosition() != lastShownPosition)
    {
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
}

void KoVARDELO_SeqDirPanel::handleAsyncUpdate()
{
    const int d = selector.getShownPosition();

    // The direction can change back between the timer tick and this call, so it is checked again.
    if (d == lastShownPosition)
        return;

    lastShownPosition = d;

    for (int i = 0; i < numDirections; ++i)
        buttons[(size_t) i].setToggleState (i == lastShownPosition, juce::dontSendNotification);
}
