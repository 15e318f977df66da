/*
 * Builds the snapshot selector: eight circle buttons numbered 1 to 8 under a slider attached to
 * "vardelo_snapshot". The component listens to its own slider. On each change it posts an async
 * update that lights the button whose index equals the whole part of the value and clears the
 * rest. The constructor also posts one update so the stored snapshot shows at once.
 */
#include "gui/panels/KoVARDELO_SnapshotButton.h"

#include "engine/KoWholeNumbers.h"
#include "gui/KoVARDELO_PanelWidgets.h"

KoVARDELO_SnapshotButton::KoVARDELO_SnapshotButton (juce::AudioProcessorValueTreeState& parameters)
{
    for (int i = 0; i < 8; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setName ("Snapshot Button" + juce::String (i + 1));
        b.setButtonText (juce::String (i + 1));
        b.setLookAndFeel (&styles().circleButton);
        addAndMakeVisible (b);
    }
    applyButtonColours();

    selector.setName ("Snapshot");
    selector.setComponentID ("ctrlslider");
    selector.setLookAndFeel (&styles().ctrlSlider);
    selector.addListener (this);
    selector.setSliderStyle (juce::Slider::LinearHorizontal);
    selector.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    selector.setIndicators (buttons);
    addAndMakeVisible (selector);
    attachment = std::make_unique<KoSliderAttachment> (parameters, "vardelo_snapshot", selector);

    setOpaque (true);
    triggerAsyncUpdate();
}

KoVARDELO_SnapshotButton::~KoVARDELO_SnapshotButton()
{
    // The attachment is released first, while the slider it binds and the listener on it still
    // exist.
    attachment = nullptr;
    selector.removeListener (this);
}

void KoVARDELO_SnapshotButton::applyButtonColours()
{
    for (auto& b : buttons)
        koWidgets::setToggleColours (b, *this, 57);
}

void KoVARDELO_SnapshotButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void KoVARDELO_SnapshotButton::resized()
{
    for (int i = 0; i < 8; ++i)
        buttons[(size_t) i].setBounds (2 + 31 * i, 1, 28, 20);

    // The buttons sit at x 2, 33, ... 219, so the last right edge is 247 and the slider covers x 2
    // to 249. Its height of 26 covers the 20-pixel buttons.
    selector.setBounds (2, 0, buttons[7].getRight(), 26);
}

void KoVARDELO_SnapshotButton::applyColourTheme()
{
    applyButtonColours();
}

void KoVARDELO_SnapshotButton::handleAsyncUpdate()
{
    const int v = koWholePart ((float) selector.getValue());

    // A whole part outside 0 to 7 lights no button.
    for (int i = 0; i < 8; ++i)
        buttons[(size_t) i].setToggleState (v == i, juce::dontSendNotification);
}

void KoVARDELO_SnapshotButton::sliderValueChanged (juce::Slider* slider)
{
    // Only the selector carries this ID, so changes on any other slider reporting here are
    // ignored.
    if (slider != nullptr && slider->getComponentID() == "ctrlslider")
        triggerAsyncUpdate();
}
