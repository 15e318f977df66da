/*
 * Builds one sequencer row's control panel: a direction panel and three menus, with indices 0 to 2
 * for speed, step size and start step. On rows other than 1 it adds a ReTrig button wired to the
 * listener and a Slave toggle bound to that row's slave parameter. Row 1 stacks its menus in one
 * column under long captions. Other rows place the size and start menus side by side, with the two
 * buttons on the right. Both buttons are members on every row, but they are set up and shown only
 * when the row is not 1.
 */
#include "gui/panels/KoVARDELO_RowControlPanel.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_RowControlPanel::KoVARDELO_RowControlPanel (juce::AudioProcessorValueTreeState& parameters,
                                                      juce::Button::Listener* listener, int row)
    : buttonListener (listener), rowNumber (row)
{
    directionPanel = std::make_unique<KoVARDELO_SeqDirPanel> (parameters, rowNumber);
    addAndMakeVisible (*directionPanel);

    // Row 1's stacked column uses the full captions, and other rows use the short ones.
    const juce::StringArray captions = rowNumber == 1 ? juce::StringArray { "Speed", "Step Size", "Start Step" }
                                                      : juce::StringArray { "Speed", "Size", "Start" };

    for (int i = 0; i < 3; ++i)
    {
        menus[(size_t) i] = std::make_unique<KoVARDELO_PanelMenu> (captions[i], i, parameters, rowNumber);
        addAndMakeVisible (*menus[(size_t) i]);
    }

    if (rowNumber != 1)
    {
        retriggerButton.setName ("ReTrig");
        retriggerButton.setLookAndFeel (&styles().reTrigButton);
        retriggerButton.setButtonText ("ReTrig");
        // The id carries the row number, e.g. "retrig_seq2" on row 2.
        retriggerButton.setComponentID ("retrig_seq" + juce::String (rowNumber));
        if (buttonListener != nullptr)
            retriggerButton.addListener (buttonListener);
        addAndMakeVisible (retriggerButton);

        // Gives the "vardelo_row2_slave" parameter on row 2; the attachment binds that id to the
        // toggle.
        const auto slaveId = "vardelo_row" + juce::String (rowNumber) + "_slave";
        slaveButton.setName ("Slave");
        slaveButton.setButtonText ("Slave");
        slaveButton.setLookAndFeel (&styles().slaveButton);
        slaveButton.setClickingTogglesState (true);
        slaveButton.setComponentID (slaveId);
        addAndMakeVisible (slaveButton);
        slaveAttachment = std::make_unique<KoButtonAttachment> (parameters, slaveId, slaveButton);
    }

    setOpaque (true);
}

KoVARDELO_RowControlPanel::~KoVARDELO_RowControlPanel()
{
    // The attachment goes first, while the slave button still exists. On row 1 it was never
    // created and is already null.
    slaveAttachment = nullptr;

    if (buttonListener != nullptr)
        retriggerButton.removeListener (buttonListener);

    directionPanel = nullptr;
    for (auto& m : menus)
        m = nullptr;
}

void KoVARDELO_RowControlPanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_RowControlPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const int g = rnd (0.08f, H);

    if (rowNumber == 1)
    {
        directionPanel->setBounds (rnd (0.03f, W), 1, rnd (0.94f, W), rnd (0.22f, H));

        // Row 1's menus span from 20% to 96% of the width. The jmin keeps m from passing the right
        // end, so w is never negative.
        const int m = juce::jmin (rnd (0.96f, W), rnd (0.2f, W));
        const int w = rnd (0.96f, W) - m;
        const int h = rnd (0.152f, H);
        // The gap is 8% of the height. The first menu starts 1.1 gaps below the direction panel,
        // and each later menu starts one gap below the previous one. With H 200: the direction
        // panel ends at 45, and the menus start at 62, 108 and 154.
        int y = trunc ((float) directionPanel->getBottom() + 1.1f * (float) g);

        for (auto& menu : menus)
        {
            menu->setBounds (m, y, w, h);
            y = menu->getBottom() + g;
        }
        return;
    }

    directionPanel->setBounds (rnd (0.03f, W), 1, rnd (0.94f, W), rnd (0.27f, H));

    const int x = rnd (0.04f, W);
    const int w = rnd (0.45f, W);
    const int h = rnd (0.195f, H);
    menus[0]->setBounds (x, trunc ((float) directionPanel->getBottom() + 1.25f * (float) g), w, h);
    menus[1]->setBounds (x, trunc ((float) menus[0]->getBottom() + 1.4f * (float) g), w, h);
    // The start menu shares the size menu's y and sits to its right, after a gap of 5% of the
    // height.
    menus[2]->setBounds (menus[1]->getRight() + rnd (0.05f, H), menus[1]->getY(), w, h);

    // Each button is half of 44% of the width less half of 3%. With W 200, b is 44 - 3 = 41: Slave
    // sits at 106 and ReTrig at 153, ending at 194.
    const int b = rnd (0.44f, W) / 2 - rnd (0.03f, W) / 2;
    const int y = rnd (0.38f, H);
    const int bh = rnd (0.188f, H);
    slaveButton.setBounds (rnd (0.53f, W), y, b, bh);
    retriggerButton.setBounds (rnd (0.53f, W) + rnd (0.03f, W) + b, y, b, bh);
}

void KoVARDELO_RowControlPanel::applyColourTheme()
{
    forwardThemeTo (*directionPanel);
    directionPanel->repaint();

    for (auto& m : menus)
        forwardThemeTo (*m);

    // Both buttons are themed on every row, including row 1 where they stay hidden.
    koWidgets::setToggleColours (retriggerButton, *this, 15);
    koWidgets::setToggleColours (slaveButton, *this, 15);
    repaint();
}
