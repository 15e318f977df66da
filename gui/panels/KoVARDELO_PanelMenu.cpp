/*
 * Builds a captioned combo box for one row parameter. The type picks the item list and the id
 * suffix, and an attachment using koRounded binds the box to "vardelo_row<N><suffix>". Paint draws
 * the caption right-aligned in the left half, and the box fills the right half.
 */
#include "gui/panels/KoVARDELO_PanelMenu.h"

#include "engine/KoValueTexts.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;

KoVARDELO_PanelMenu::KoVARDELO_PanelMenu (const juce::String& captionText, int type, juce::AudioProcessorValueTreeState& parameters,
                                          int row)
    : caption (captionText), rowNumber (row)
{
    koWidgets::setupMenu (box, styles().flatComboBox2);
    koWidgets::setMenuColours (box, *this);

    // Any type other than speed or stepSize falls through to the start-step menu with this default
    // replaced.
    const char* suffix = "_seqspd";

    if (type == speed)
    {
        for (int k = 0; k < 12; ++k)
            box.addItem (kRowSpeedNames[k], k + 1);
    }
    else if (type == stepSize)
    {
        suffix = "_seqstepsize";
        // Item id k shows the name for k + 1 steps, so ids 1 to 15 cover 2 to 16 steps. The flag
        // passed along says whether this is row 1.
        for (int k = 1; k <= 15; ++k)
            box.addItem (koStepCountName (k + 1, rowNumber == 1), k);
    }
    else
    {
        suffix = "_seqstartstep";
        for (int k = 1; k <= 16; ++k)
            box.addItem (juce::String (k), k);
    }

    addAndMakeVisible (box);
    // For example, row 2 with stepSize gives "vardelo_row2_seqstepsize". The same id also names
    // the box.
    const auto parameterId = "vardelo_row" + juce::String (rowNumber) + suffix;
    box.setName (parameterId);
    box.setComponentID (parameterId);
    boxAttachment = std::make_unique<KoComboBoxAttachment> (parameters, parameterId, box, koRounded);

    setOpaque (true);
}

KoVARDELO_PanelMenu::~KoVARDELO_PanelMenu()
{
    boxAttachment = nullptr;
}

void KoVARDELO_PanelMenu::applyColourTheme()
{
    koWidgets::setMenuColours (box, *this);
    repaint();
}

void KoVARDELO_PanelMenu::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));
    g.setFont (juce::Font ("Robot Bold", "Bold", 0.78f * (float) H));
    g.setColour (getPaletteColour (6));

    // The caption area ends at 45% of the width, just short of the box, which starts at 50%.
    const auto area = getLocalBounds().withTrimmedRight (rnd (0.55f, W)).withTrimmedLeft (rnd (0.03f, W));
    g.drawFittedText (caption + " " + ":", area, juce::Justification::right, 1, 0.7f);
}

void KoVARDELO_PanelMenu::resized()
{
    box.setBounds (getLocalBounds().withTrimmedLeft (rnd (0.5f, getWidth())));
}
