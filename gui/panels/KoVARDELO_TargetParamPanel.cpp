/*
 * Builds the target panel of a value row or an LFO: a main selector plus SEQ, MIDI and CC menus.
 * Each menu is bound through a combo-box attachment to a parameter ID built from the row kind, the
 * index and a menu suffix. A 120 ms timer reads the main selector's choice. When that choice
 * differs from lastShown, the timer posts an async update that hides every menu and shows the one
 * for choices 1 to 3. The destructor stops the timer and cancels pending updates before releasing
 * the attachments and the selector, which that update reads.
 */
#include "gui/panels/KoVARDELO_TargetParamPanel.h"

#include "engine/KoParameterReadings.h"
#include "engine/KoValueTexts.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_TargetParamPanel::KoVARDELO_TargetParamPanel (juce::AudioProcessorValueTreeState& parameters, bool valueRow, int targetIndex)
    : isValueRow (valueRow), index (targetIndex)
{
    // Names the panel for tests and tools; no listener dispatches on it.
    setComponentID (juce::String (isValueRow ? "targetpanel_row" : "targetpanel_lfo") + juce::String (index + 1));

    mainSelector = std::make_unique<KoVARDELO_LfoTargetParamSelectButton> (parameters, isValueRow, index);
    addAndMakeVisible (*mainSelector);

    // Item identifier k stands for the parameter value k - 1.
    auto& seq = menus[seqMenu];
    // Rows offer four SEQ targets and LFOs seven; the CC menu lists 128 controllers, with
    // controller n as item n + 1.
    seq.addItemList (isValueRow ? juce::StringArray (kRowSeqTargetNames, 4) : juce::StringArray (kLfoSeqTargetNames, 7), 1);
    menus[midiMenu].addItemList (juce::StringArray (kMidiTargetNames, 4), 1);
    for (int n = 0; n < 128; ++n)
        menus[ccMenu].addItem (koControllerName (n), n + 1);

    const char* const noChoiceTexts[] = { "(Seq Menu)", "(Midi Menu)", "(CC Menu)" };
    const char* const suffixes[] = { "_targetmenu_seq", "_targetmenu_midi", "_targetmenu_cc" };
    // Read as the engine reads them: a value past a menu's list shows the last item, which plays.
    const KoComboBoxAttachment::Reading readings[] = { isValueRow ? koValueRowSeqItem : koLfoSeqItem, koTargetMidiItem,
                                                       koControllerNumber };

    for (size_t m = 0; m < menus.size(); ++m)
    {
        auto& menu = menus[m];
        menu.setName ("panel menu");
        koWidgets::setupMenu (menu, styles().flatComboBox2);
        koWidgets::setMenuColours (menu, *this);
        menu.setTextWhenNoChoicesAvailable (noChoiceTexts[m]);
        // m follows the Menu enum order, so menus, noChoiceTexts, suffixes and readings line up by
        // index.
        attachments[m] = std::make_unique<KoComboBoxAttachment> (
            parameters, KoVARDELO_LfoTargetParamSelectButton::parameterId (isValueRow, index, suffixes[m]), menu, readings[m]);
        addAndMakeVisible (menu);
    }

    startTimer (120);
    setOpaque (true);
}

KoVARDELO_TargetParamPanel::~KoVARDELO_TargetParamPanel()
{
    stopTimer();
    cancelPendingUpdate();

    for (auto& a : attachments)
        a = nullptr;

    // The selector is released last, after the timer and any pending update that read it have been
    // stopped.
    mainSelector = nullptr;
}

void KoVARDELO_TargetParamPanel::timerCallback()
{
    // Nothing to do while the shown menu matches.
    if (koTargetMainChoice ((float) mainSelector->getSelectorSlider().getValue()) != lastShown)
        triggerAsyncUpdate();
}

void KoVARDELO_TargetParamPanel::handleAsyncUpdate()
{
    const int a = koTargetMainChoice ((float) mainSelector->getSelectorSlider().getValue());

    // The timer can post again before this runs, so this check keeps a repeated update from
    // redoing the visibility.
    if (a == lastShown)
        return;

    lastShown = a;

    for (auto& menu : menus)
        menu.setVisible (false);

    // Choice a shows menu a - 1: 1 shows SEQ, 2 shows MIDI and 3 shows CC; choice 0 or any other
    // value leaves all three hidden.
    if (a >= 1 && a <= 3)
        menus[(size_t) (a - 1)].setVisible (true);
}

void KoVARDELO_TargetParamPanel::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));

    const auto t = getLocalBounds().withTrimmedLeft (rnd (0.05f, W)).withTrimmedRight (rnd (0.05f, W));
    // The title band is 22 percent of H and the font is 77 percent of that band; for H = 100 that
    // gives a 22-pixel band and a 16-point font, and jlimit keeps the size at least 0.1 on tiny
    // panels.
    const int th = trunc (0.22f, H);
    g.setColour (getPaletteColour (6));
    g.setFont (juce::Font ("Robot Bold", "Bold", juce::jlimit (0.1f, 10000.0f, (float) trunc (0.77f, th))));
    g.drawFittedText ("Target Param", t.getX(), t.getY(), t.getWidth(), th, juce::Justification::centredBottom, 1, 0.5f);
}

void KoVARDELO_TargetParamPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const auto b = getLocalBounds().withTrimmedLeft (rnd (0.02f, W)).withTrimmedRight (rnd (0.02f, W));
    // The selector starts at 28.2 percent of H, just below the title band.
    mainSelector->setBounds (b.getX(), rnd (0.282f, H), b.getWidth(), trunc (0.28f, b.getHeight()));

    const auto c = b.reduced (rnd (0.04f, W), rnd (0.1f, H));
    // All three menus share one rectangle because only the visible one takes space.
    for (auto& menu : menus)
        menu.setBounds (c.getX(), rnd (0.65f, H), c.getWidth(), rnd (0.22f, H));
}

void KoVARDELO_TargetParamPanel::applyColourTheme()
{
    forwardThemeTo (*mainSelector);

    for (auto& menu : menus)
        koWidgets::setMenuColours (menu, *this);

    repaint();
}
