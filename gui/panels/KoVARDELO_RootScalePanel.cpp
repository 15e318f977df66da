/*
 * Shows the row-1 root and scale menus, bound to their parameters through combo-box attachments,
 * above a one-octave keyboard that lights the chosen scale. A 200 ms timer polls the menus'
 * selected ids. Only a changed pair is stored in lastRoot and lastScale and posted as an async
 * update. handleAsyncUpdate then rebuilds the lit keys from those two fields alone. The destructor
 * stops the timer and cancels any pending update before it releases the attachments.
 */
#include "gui/panels/KoVARDELO_RootScalePanel.h"

#include "engine/KoVARDE_SeqUnit.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;

KoVARDELO_RootScalePanel::KoVARDELO_RootScalePanel (juce::AudioProcessorValueTreeState& parameters)
{
    koWidgets::setupDisplayKeyboard (keyboard, 0, 11);
    koWidgets::setKeyboardColours (keyboard, *this);
    addAndMakeVisible (keyboard);

    fillRootComboItems (rootMenu);
    fillScaleComboItems (scaleMenu);

    for (auto* menu : { &rootMenu, &scaleMenu })
    {
        const juce::String id (menu == &rootMenu ? "vardelo_row1_root" : "vardelo_row1_scale");
        menu->setName (id);
        menu->setComponentID (id);
        koWidgets::setupMenu (*menu, styles().flatComboBox2);
        koWidgets::setMenuColours (*menu, *this);
        addAndMakeVisible (*menu);
    }

    rootAttachment = std::make_unique<KoComboBoxAttachment> (parameters, "vardelo_row1_root", rootMenu, koRootNote);
    scaleAttachment = std::make_unique<KoComboBoxAttachment> (parameters, "vardelo_row1_scale", scaleMenu, koWholePart);

    startTimer (200);
    setOpaque (true);
}

KoVARDELO_RootScalePanel::~KoVARDELO_RootScalePanel()
{
    stopTimer();
    cancelPendingUpdate();
    scaleAttachment = nullptr;
    rootAttachment = nullptr;
}

void KoVARDELO_RootScalePanel::timerCallback()
{
    // The code treats an id as the item index plus one, and JUCE returns 0 when nothing is
    // selected. So root id 3 stores lastRoot 2, and no selection stores -1.
    const int a = rootMenu.getSelectedId();
    const int b = scaleMenu.getSelectedId();

    // This compares against the stored fields plus one, so an unchanged selection posts nothing.
    // Because both fields start at -1, the first tick posts an update unless both menus are still
    // empty.
    if (a == lastRoot + 1 && b == lastScale + 1)
        return;

    lastRoot = a - 1;
    lastScale = b - 1;
    triggerAsyncUpdate();
}

void KoVARDELO_RootScalePanel::handleAsyncUpdate()
{
    // Channel 1 is cleared first so the previous scale's keys go dark. Then each of the 12 table
    // degrees is shifted by the root and wrapped to a pitch class: root 2 with degree 11 lights
    // key (11 + 2) % 12 = 1. A scale index outside the table, or no root, leaves every key dark.
    keyboardState.allNotesOff (1);

    // The menus' lists match the table: 12 roots, one scale per table row.
    if (lastScale >= 0 && lastScale < kNumScales && lastRoot >= 0)
        for (int i = 0; i < 12; ++i)
            keyboardState.noteOn (1, (kScaleDegreeTable[lastScale][i] + lastRoot) % 12, 1.0f);
}

void KoVARDELO_RootScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_RootScalePanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    // The key width is at least 1 pixel, and the keyboard is seven keys plus one pixel wide. A key
    // width of 40 gives a 281-pixel keyboard.
    const int kw = juce::jmax (1, rnd (0.133f, W));
    koWidgets::setKeyWidth (keyboard, kw);

    const int x0 = rnd (0.02f, W);
    const int y0 = rnd (0.03f, H);
    const int hk = rnd (0.56f, H);
    const int right = x0 + 7 * kw + 1;
    keyboard.setBounds (x0, y0, 7 * kw + 1, hk);

    const int bottom = rnd (0.98f, H);
    // The menus start at least 2 pixels below the keyboard but never lower than bottom, so h1 is
    // never negative.
    const int y1 = juce::jmin (bottom, y0 + hk + juce::jmax (2, rnd (0.1f, H)));
    const int h1 = bottom - y1;
    // The root menu takes 30% of the keyboard width, truncated: 281 gives 84.
    const int cw = (int) ((float) (7 * kw + 1) * 0.3f);
    rootMenu.setBounds (x0, y1, cw, h1);

    // The scale menu starts one gap past the root menu, clamped to the keyboard's right edge. It
    // fills what remains, so its width is never negative.
    const int xs = juce::jmin (right, x0 + juce::jmax (1, rnd (0.02f, W)) + cw);
    scaleMenu.setBounds (xs, y1, right - xs, h1);
}

// The menus and keyboard took their colours once in the constructor, so a theme change must set
// them again.
void KoVARDELO_RootScalePanel::applyColourTheme()
{
    koWidgets::setMenuColours (rootMenu, *this);
    koWidgets::setMenuColours (scaleMenu, *this);
    koWidgets::setKeyboardColours (keyboard, *this);
    repaint();
}
