/*
 * Builds one field of the row-1 randomize/reset bar: two toggle buttons, "R" and "C". Their
 * component and parameter ids are "rnd_seq1_" and "rst_seq1_" plus the field word picked by
 * fieldIndex. Both buttons report to the shared listener and are bound through attachments created
 * with koOnAtOne. The destructor releases the attachments before detaching the listener. paint
 * draws the field letter in the top quarter, above the two buttons.
 */
#include "gui/panels/KoVARDELO_RowControlPanel_RndRstButton.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

KoVARDELO_RowControlPanel_RndRstButton::KoVARDELO_RowControlPanel_RndRstButton (juce::AudioProcessorValueTreeState& parameters,
                                                                                const juce::String& fieldLetter,
                                                                                juce::Button::Listener* buttonListener,
                                                                                int fieldIndex)
    : letter (fieldLetter),
      listener (buttonListener)
{
    static const char* const words[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };
    // An out-of-range index is clamped to 0 or 6, so an index of 9 binds the "mute" parameters.
    const juce::String word = words[juce::jlimit (0, 6, fieldIndex)];
    const juce::String ids[] = { "rnd_seq1_" + word, "rst_seq1_" + word };

    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setButtonText (i == 0 ? "R" : "C");
        b.setComponentID (ids[i]);
        b.setLookAndFeel (&styles().panelRndRstButton);
        b.setClickingTogglesState (true);
        b.addListener (listener);
        addAndMakeVisible (b);
        // The attachment uses the same id as the button, so the button's component id and its
        // parameter always match.
        attachments[(size_t) i] = std::make_unique<KoButtonAttachment> (parameters, ids[i], b, koOnAtOne);
    }

    // The colours are set here once, so the buttons are themed before any theme change arrives.
    applyColourTheme();
    setOpaque (true);
}

KoVARDELO_RowControlPanel_RndRstButton::~KoVARDELO_RowControlPanel_RndRstButton()
{
    for (auto& a : attachments)
        a = nullptr;

    for (auto& b : buttons)
        b.removeListener (listener);
}

void KoVARDELO_RowControlPanel_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (6));
    g.setFont (juce::Font ("Robot Bold", "Bold", 0.2f * (float) getHeight()));
    g.drawFittedText (letter, 2, 0, getWidth() - 4, koLayout::rnd (0.25f, getHeight()),
                      juce::Justification::centredBottom, 1, 0.5f);
}

void KoVARDELO_RowControlPanel_RndRstButton::resized()
{
    const auto r = getLocalBounds().reduced (1);
    const int h = getHeight();
    // Each button takes 28% of the height. R starts at 35% and C starts 6% below R's bottom, so
    // the pair ends near 97%.
    buttons[0].setBounds (r.getX(), koLayout::rnd (0.35f, h), r.getWidth(), koLayout::rnd (0.28f, h));
    buttons[1].setBounds (r.getX(), buttons[0].getBottom() + koLayout::rnd (0.06f, h), r.getWidth(), koLayout::rnd (0.28f, h));
}

void KoVARDELO_RowControlPanel_RndRstButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        koWidgets::setToggleColours (b, *this, 10);
    }
}
