/*
 * Builds the step's pair of text buttons, "R" with ID suffix "_rnd" and "C" with "_rst", which
 * share one look and one set of colours, and places them at the two ends of the strip. Clicks
 * reach only the listener given to the constructor, and the destructor detaches it again. A null
 * listener leaves both buttons without one.
 */
#include "gui/panels/KoVARDELO_GuiElement_RndRstButton.h"

#include "gui/KoLayout.h"

KoVARDELO_GuiElement_RndRstButton::KoVARDELO_GuiElement_RndRstButton (int stepNumber, juce::Button::Listener* buttonListener)
    : listener (buttonListener)
{
    const char* const texts[] = { "R", "C" };
    const char* const endings[] = { "_rnd", "_rst" };

    for (size_t i = 0; i < 2; ++i)
    {
        auto& b = buttons[i];
        b.setName ("RndRst Button");
        b.setLookAndFeel (&styles().rndRstButton);
        if (listener != nullptr)
            b.addListener (listener);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffaaaaaa));
        b.setButtonText (texts[i]);
        b.setComponentID ("seqmode2_rndrststep_step" + juce::String (stepNumber) + endings[i]);
        addAndMakeVisible (b);
    }

    setOpaque (true);
}

KoVARDELO_GuiElement_RndRstButton::~KoVARDELO_GuiElement_RndRstButton()
{
    if (listener != nullptr)
        for (auto& b : buttons)
            b.removeListener (listener);
}

void KoVARDELO_GuiElement_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void KoVARDELO_GuiElement_RndRstButton::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const int w0 = koLayout::rnd (0.47f, W);
    buttons[0].setBounds (0, 0, w0, H);
    // Each button is 47% of the width, rounded, which leaves a small gap in the middle: W = 40
    // gives w0 = 19, with the buttons at 0-19 and 21-40.
    buttons[1].setBounds (W - w0, 0, w0, H);
}
