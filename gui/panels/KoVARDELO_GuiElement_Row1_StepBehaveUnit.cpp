#include "gui/panels/KoVARDELO_GuiElement_Row1_StepBehaveUnit.h"

#include "gui/KoLayout.h"

using koLayout::rnd;

KoVARDELO_GuiElement_Row1_StepBehaveUnit::KoVARDELO_GuiElement_Row1_StepBehaveUnit (int stepNumber,
                                                                                    juce::AudioProcessorValueTreeState& parameters,
                                                                                    juce::Button::Listener* buttonListener,
                                                                                    const juce::Value& guiWidthValue)
{
    octaveSelector = std::make_unique<KoVARDELO_GuiElement_MultiButton> (stepNumber, parameters, guiWidthValue);
    addAndMakeVisible (*octaveSelector);

    for (int t = 0; t < 3; ++t)
    {
        numberBoxes[(size_t) t] = std::make_unique<GuiElement_NumbBox> (t, stepNumber, parameters);
        addAndMakeVisible (*numberBoxes[(size_t) t]);
    }

    const char* const texts[] = { "Tie", "Mute" };
    const char* const suffixes[] = { "tie", "mute" };

    for (size_t i = 0; i < 2; ++i)
    {
        auto& b = toggles[i];
        b.setName ("Flat Button");
        b.setClickingTogglesState (true);
        b.setLookAndFeel (&styles().tieMuteButton);
        b.setButtonText (texts[i]);
        addAndMakeVisible (b);

        const auto parameterId = "vardelo_row1_step" + juce::String (stepNumber) + suffixes[i];
        b.setComponentID (parameterId);
        toggleAttachments[i] = std::make_unique<KoButtonAttachment> (parameters, parameterId, b);
    }

    rndRstPair = std::make_unique<KoVARDELO_GuiElement_RndRstButton> (stepNumber, buttonListener);
    addAndMakeVisible (*rndRstPair);

    setOpaque (true);
}

KoVARDELO_GuiElement_Row1_StepBehaveUnit::~KoVARDELO_GuiElement_Row1_StepBehaveUnit()
{
    for (auto& a : toggleAttachments)
        a = nullptr;
}

void KoVARDELO_GuiElement_Row1_StepBehaveUnit::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void KoVARDELO_GuiElement_Row1_StepBehaveUnit::resized()
{
    const int H = getHeight();
    const int selectorHeight = rnd (0.105f, H);

    // The "R"/"C" pair takes what the rows above leave, and their six gaps of c (each a
    // rounded 0.0258 x H) leave it 2 to 5 pixels at some small sizes, where c rounds up to
    // 2 (a strip 59 to 77 high): too low for its letters. There the gaps are c rounded down,
    // so that the pair is no lower than the octave selector, or as low as it then gets.
    if (layOut (rnd (0.0258f, H)) < selectorHeight)
        layOut (koLayout::trunc (0.0258f, H));
}

int KoVARDELO_GuiElement_Row1_StepBehaveUnit::layOut (int c)
{
    const int W = getWidth();
    const int H = getHeight();

    const int selectorHeight = rnd (0.105f, H);
    const int boxHeight = rnd (0.1205f, H);
    const int toggleHeight = rnd (0.11f, H);

    octaveSelector->setBounds (0, 0, W, selectorHeight);

    int y = selectorHeight + rnd (1.3f, c);
    for (auto& box : numberBoxes)
    {
        box->setBounds (0, y, W, boxHeight);
        y += boxHeight + c;
    }

    // The last box's gap is replaced by the wider gap above "Tie".
    y += rnd (1.6f, c) - c;
    toggles[0].setBounds (0, y, W, toggleHeight);
    toggles[1].setBounds (0, toggles[0].getY() + toggleHeight + c, W, toggleHeight);

    const int pairY = toggles[1].getY() + toggleHeight + rnd (1.3f, c);
    rndRstPair->setBounds (0, pairY, W, H - rnd (0.5f, c) - pairY);
    return rndRstPair->getHeight();
}

void KoVARDELO_GuiElement_Row1_StepBehaveUnit::applyColourTheme()
{
    for (auto& box : numberBoxes)
        forwardThemeTo (*box);
}
