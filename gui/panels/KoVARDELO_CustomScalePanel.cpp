/*
 * Builds row 1's custom-scale panel. Twelve toggle keys are bound to the "customkey" parameters, a
 * root menu to the custom root parameter, and Save and Load buttons pass clicks to the editor's
 * listener. resized places the menu and buttons under a band of white keys, then calls layoutKeys,
 * which puts the black keys above that band. The panel listens to its own root menu and re-runs
 * layoutKeys on each change.
 */
#include "gui/panels/KoVARDELO_CustomScalePanel.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_CustomScalePanel::KoVARDELO_CustomScalePanel (juce::AudioProcessorValueTreeState& parameters,
                                                        juce::Button::Listener* buttonListener)
{
    for (int i = 0; i < 12; ++i)
    {
        auto& key = keys[(size_t) i];
        key.setName ("KeyButtons");
        key.setButtonText ({});
        key.setClickingTogglesState (true);
        key.setLookAndFeel (&styles().customKeyCompKeyButton);
        addAndMakeVisible (key);
        // Key i is bound to parameter number i + 1, so C (0) is "customkey1" and B (11) is
        // "customkey12".
        keyAttachments[(size_t) i] = std::make_unique<KoButtonAttachment> (parameters, "customkey" + juce::String (i + 1), key, koOnAtOne);
    }
    applyKeyColours();

    rootMenu.setName ("Custom Scale Root");
    rootMenu.setComponentID ("custom_root");
    koWidgets::setupMenu (rootMenu, styles().flatComboBox2);
    koWidgets::setMenuColours (rootMenu, *this);
    KoVARDELO_ComboBox_MenuItemHandler::fillRootComboItems (rootMenu);
    rootMenu.addListener (this);
    addAndMakeVisible (rootMenu);
    rootAttachment = std::make_unique<KoComboBoxAttachment> (parameters, "vardelo_customscaleroot", rootMenu, koWholePart);

    saveButton.setComponentID ("customScale_save");
    loadButton.setComponentID ("customScale_load");

    for (auto* b : { &saveButton, &loadButton })
    {
        b->setLookAndFeel (&styles().reTrigButton);
        koWidgets::setToggleColours (*b, *this, 15);
        // A null listener is accepted; the buttons are then shown without reporting clicks.
        if (buttonListener != nullptr)
            b->addListener (buttonListener);
        addAndMakeVisible (*b);
    }

    setOpaque (true);
}

KoVARDELO_CustomScalePanel::~KoVARDELO_CustomScalePanel()
{
    rootAttachment = nullptr;
    rootMenu.removeListener (this);

    for (auto& a : keyAttachments)
        a = nullptr;
}

void KoVARDELO_CustomScalePanel::applyKeyColours()
{
    for (int i = 0; i < 12; ++i)
    {
        auto& key = keys[(size_t) i];
        // isMidiNoteBlack marks pitch classes 1, 3, 6, 8 and 10, which take palette 54; the rest
        // take 53.
        key.setColour (juce::TextButton::buttonColourId, getPaletteColour (juce::MidiMessage::isMidiNoteBlack (i) ? 54 : 53));
        key.setColour (juce::TextButton::buttonOnColourId, getPaletteColour (56));
    }
}

void KoVARDELO_CustomScalePanel::comboBoxChanged (juce::ComboBox* box)
{
    // The ID check limits the relayout to the root menu.
    if (box != nullptr && box->getComponentID() == "custom_root")
        layoutKeys();
}

void KoVARDELO_CustomScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_CustomScalePanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const auto r = whiteKeyArea();
    const int bottom = rnd (0.98f, H);
    // The buttons sit at least 2 px or 5% of H below the white keys, but never lower than bottom,
    // so h is never negative. With H = 100 and a key bottom of 64, y = min(98, 69) = 69 and h =
    // 29.
    const int y = juce::jmin (bottom, r.getBottom() + juce::jmax (2, rnd (0.05f, H)));
    const int h = bottom - y;

    const int menuX = juce::jmax (1, rnd (0.023f, W));
    const int cw = trunc (0.28f, W);
    rootMenu.setBounds (menuX, y, cw, h);

    const int end = trunc (0.99f, W);
    const int saveX = juce::jmin (end, menuX + cw + juce::jmax (1, rnd (0.055f, W)));
    // Each button takes 45.5% of the span from saveX to end. A 200 px span gives sw = 91, and Load
    // starts 91 px plus a gap after Save.
    const int sw = (int) ((float) (end - saveX) * 0.455f);
    saveButton.setBounds (saveX, y, sw, h);
    loadButton.setBounds (saveX + sw + juce::jmax (2, rnd (0.035f, W)), y, sw, h);

    layoutKeys();
}

juce::Rectangle<int> KoVARDELO_CustomScalePanel::whiteKeyArea() const
{
    const int H = getHeight();
    // The white keys fill a band 2 px in from each side, with roughly 34.5% of the height trimmed
    // at the top and 35.5% at the bottom.
    return getLocalBounds().reduced (2, 0).withTrimmedBottom (rnd (0.355f, H)).withTrimmedTop (rnd (0.345f, H));
}

void KoVARDELO_CustomScalePanel::layoutKeys()
{
    const auto r = whiteKeyArea();
    // b truncates width / 7, so up to 6 px right of the last white key stay empty.
    const int b = (int) ((double) r.getWidth() / 7.0);

    // White keys side by side; the black keys in a row above them.
    const int whiteKeys[] = { 0, 2, 4, 5, 7, 9, 11 };
    for (int k = 0; k < 7; ++k)
        keys[(size_t) whiteKeys[k]].setBounds (r.getX() + k * b, r.getY(), b, r.getHeight());

    const int m = juce::jmax (1, rnd (0.015f, getHeight()));
    const int g = keys[0].getY() - m;
    // top is normally 1; when g is below 1, top equals g and the black keys get height 0.
    const int top = juce::jmin (g, 1);
    const int h = g - top;

    // C sharp starts at the centre of C and D sharp one key width later; F sharp, G sharp and A
    // sharp start at F's centre and step by b. Black keys are as wide as white ones.
    const int cSharp = keys[0].getX() + keys[0].getWidth() / 2;
    const int fSharp = keys[5].getX() + keys[5].getWidth() / 2;
    keys[1].setBounds (cSharp, top, b, h);
    keys[3].setBounds (cSharp + b, top, b, h);
    keys[6].setBounds (fSharp, top, b, h);
    keys[8].setBounds (fSharp + b, top, b, h);
    keys[10].setBounds (fSharp + 2 * b, top, b, h);
}

void KoVARDELO_CustomScalePanel::applyColourTheme()
{
    koWidgets::setMenuColours (rootMenu, *this);
    applyKeyColours();
    koWidgets::setToggleColours (saveButton, *this, 15);
    koWidgets::setToggleColours (loadButton, *this, 15);
    repaint();
}
