/*
 * Assembles the sequencer body: row 1 and the two value rows stacked at the top, with a tab view
 * below holding the SEQ settings, LFO and Midi panels. The constructor hands each panel its share
 * of the Links and adds the three owned panels as tabs without giving the tab view ownership. It
 * then restores the remembered tab, and the tab view subclass writes every later tab change
 * straight into the processor's index. Theme changes are forwarded to every child, and resized
 * splits the height into fixed fractions.
 */
#include "gui/panels/KoVARDELO_ModePanel_VARDELO.h"

#include "gui/KoLayout.h"

using koLayout::rnd;

// The tab view, telling the processor's selected-tab index of every change of the current
// tab as it happens (a click on a tab, or the index set at construction). The framework
// calls this synchronously from the tab bar; the tab view's own teardown, which leaves no
// tab current, no longer reaches this override.
class KoVARDELO_ModePanel_VARDELO::TabView : public juce::TabbedComponent
{
public:
    // selected may be null; in that case tab changes are not recorded.
    explicit TabView (int* selected)
        : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtBottom), selectedTab (selected) {}

    void currentTabChanged (int newIndex, const juce::String&) override
    {
        if (selectedTab != nullptr)
            *selectedTab = newIndex;
    }

private:
    // Not owned. The int must stay valid for as long as the tab view lives, since every tab change
    // writes to it.
    int* const selectedTab;
};

KoVARDELO_ModePanel_VARDELO::KoVARDELO_ModePanel_VARDELO (juce::AudioProcessorValueTreeState& parameters,
                                                          const Links& links, const juce::Value& guiWidthValue)
{
    // Row 1 gets the first of the three step values and is the only panel given the slider
    // listener.
    row1Panel = std::make_unique<KoVARDELO_Row1PanelMain> (parameters, links.sliderListener, links.buttonListener,
                                                           links.knobRangeOctaves, guiWidthValue, links.currentStepValues[0],
                                                           links.rootValue, links.scaleValue,
                                                           links.customScaleOnValue, links.customScaleRootValue);
    addAndMakeVisible (*row1Panel);

    for (int i = 0; i < 2; ++i)
    {
        // Loop index i builds row i + 2 with step value i + 1, so i = 0 gives row 2 and
        // currentStepValues[1].
        valueRowPanels[(size_t) i] = std::make_unique<KoVARDELO_GeneralRowPanel> (
            parameters, i + 2, links.buttonListener, links.knobRangeOctaves, links.currentStepValues[(size_t) i + 1],
            links.rootValue, links.scaleValue, links.customScaleOnValue, links.customScaleRootValue);
        addAndMakeVisible (*valueRowPanels[(size_t) i]);
    }

    // The tab panels are created and owned here before the tab view exists, so addTab can take
    // their raw pointers.
    lfoPanel = std::make_unique<KoVARDELO_LfoPanel> (parameters);
    seqSettingsPanel = std::make_unique<KoVARDELO_SeqRowSettingsPanel> (parameters, links.buttonListener);
    midiPanel = std::make_unique<KoVARDELO_MidiSettingPanel> (parameters, links.comboListener, links.transposeCentreNote,
                                                              links.retriggerNotes, links.baseMidiNote);

    // With no index pointer, the first tab is shown.
    const int rememberedTab = links.selectedTab != nullptr ? *links.selectedTab : 0;
    tabView = std::make_unique<TabView> (links.selectedTab);
    tabView->setLookAndFeel (&tabStyle);
    tabStyle.setColour (juce::TabbedButtonBar::frontTextColourId, getPaletteColour (39));
    tabStyle.setColour (juce::TabbedButtonBar::tabTextColourId, getPaletteColour (40));

    const auto tabColour = getPaletteColour (1);
    // Tabs are added in the order of TabIndex. Passing false leaves deleting the content to this
    // panel's unique_ptrs.
    tabView->addTab ("SEQ Settings", tabColour, seqSettingsPanel.get(), false);
    tabView->addTab ("LFO", tabColour, lfoPanel.get(), false);
    tabView->addTab ("Midi", tabColour, midiPanel.get(), false);
    // This is a starting depth; resized replaces it with 3.8% of the height.
    tabView->setTabBarDepth (30);

    // Adding the first tab made it current (and told the processor): the remembered tab,
    // read before, is made current now. An index outside the tabs leaves none current, and
    // -1 is written back.
    tabView->getTabbedButtonBar().setCurrentTabIndex (rememberedTab);

    addAndMakeVisible (*tabView);
    setOpaque (true);
}

KoVARDELO_ModePanel_VARDELO::~KoVARDELO_ModePanel_VARDELO()
{
    // The tab view goes first, while the tab contents it still refers to exist, and the panels
    // follow.
    tabView = nullptr;
    row1Panel = nullptr;
    for (auto& p : valueRowPanels)
        p = nullptr;
    lfoPanel = nullptr;
    seqSettingsPanel = nullptr;
    midiPanel = nullptr;
}

void KoVARDELO_ModePanel_VARDELO::setCustomScaleMapString (const juce::String& mapText)
{
    // Does nothing once row 1 has been released.
    if (row1Panel != nullptr)
        row1Panel->setCustomScaleMapString (mapText);
}

void KoVARDELO_ModePanel_VARDELO::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (71));
}

void KoVARDELO_ModePanel_VARDELO::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    auto b = getLocalBounds();
    b.removeFromLeft (rnd (0.004f, W));
    b.removeFromRight (rnd (0.004f, W));
    b.removeFromTop (rnd (0.0074f, H));
    // Removing 60% of the height at the bottom leaves row 1 about the top 40%, less the small top
    // margin.
    b.removeFromBottom (rnd (0.6f, H));

    row1Panel->setBounds (b);
    // Each value row is 20% of the height and is placed 1 pixel below the panel above it.
    valueRowPanels[0]->setBounds (b.getX(), row1Panel->getBottom() + 1, b.getWidth(), rnd (0.2f, H));
    valueRowPanels[1]->setBounds (b.getX(), valueRowPanels[0]->getBottom() + 1, b.getWidth(), rnd (0.2f, H));

    const int row3Bottom = valueRowPanels[1]->getBottom();
    // The tab view fills from just below row 3 to 10 pixels above the bottom. At a height of 1000,
    // that is roughly from 803 down to 991.
    tabView->setBounds (b.getX(), row3Bottom + 1, b.getWidth(), H - row3Bottom - 10);

    // Lays the tab view out again only when the depth changes.
    tabView->setTabBarDepth (rnd (0.038f, H));
}

void KoVARDELO_ModePanel_VARDELO::applyColourTheme()
{
    tabStyle.setColour (juce::TabbedButtonBar::frontTextColourId, getPaletteColour (39));
    tabStyle.setColour (juce::TabbedButtonBar::tabTextColourId, getPaletteColour (40));

    forwardThemeTo (*row1Panel);
    for (auto& p : valueRowPanels)
        forwardThemeTo (*p);
    forwardThemeTo (*lfoPanel);
    forwardThemeTo (*seqSettingsPanel);
    forwardThemeTo (*midiPanel);

    tabView->setColour (juce::TabbedComponent::outlineColourId, getPaletteColour (1));
    tabView->setColour (juce::TabbedButtonBar::frontTextColourId, getPaletteColour (39));
    tabView->setColour (juce::TabbedButtonBar::tabTextColourId, getPaletteColour (40));

    // Tab backgrounds are set per tab, so each existing tab gets palette slot 1.
    for (int i = 0; i < tabView->getNumTabs(); ++i)
        tabView->setTabBackgroundColour (i, getPaletteColour (1));
}

// Repaints on the message thread whenever an async update has been triggered.
void KoVARDELO_ModePanel_VARDELO::handleAsyncUpdate()
{
    repaint();
}
