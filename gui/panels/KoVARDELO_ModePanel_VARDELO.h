#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_GeneralRowPanel.h"
#include "gui/panels/KoVARDELO_LfoPanel.h"
#include "gui/panels/KoVARDELO_MidiSettingPanel.h"
#include "gui/panels/KoVARDELO_Row1PanelMain.h"
#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"

#include <array>
#include <atomic>
#include <memory>

// The sequencer body below the editor's header: row 1, the two value rows and the tabs
// "SEQ Settings", "LFO" and "Midi". The selected tab is kept in the processor, written the
// moment the tab changes, so a reopened editor shows the tab that was selected when it
// closed, however soon after the choice it closed.
class KoVARDELO_ModePanel_VARDELO : public KoVARDELO_GuiCommon
{
public:
    // What the editor hands down to the row panels and tabs.
    struct Links
    {
        juce::Slider::Listener* sliderListener = nullptr;
        juce::Button::Listener* buttonListener = nullptr;
        juce::ComboBox::Listener* comboListener = nullptr;
        int* selectedTab = nullptr;                        // the processor's, read once and written back
        std::atomic<int>* knobRangeOctaves = nullptr;
        int transposeCentreNote = 60;
        std::array<int, 3> retriggerNotes { { -1, -1, -1 } };
        int baseMidiNote = 36;
        std::array<juce::Value, 3> currentStepValues;      // rows 1, 2, 3
        juce::Value rootValue, scaleValue, customScaleOnValue, customScaleRootValue;
    };

    enum TabIndex { seqSettingsTab = 0, lfoTab = 1, midiTab = 2 };

    KoVARDELO_ModePanel_VARDELO (juce::AudioProcessorValueTreeState& parameters, const Links& links,
                                 const juce::Value& guiWidthValue);
    ~KoVARDELO_ModePanel_VARDELO() override;

    void setCustomScaleMapString (const juce::String& mapText);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void handleAsyncUpdate() override;

    juce::TabbedComponent& getTabView() noexcept             { return *tabView; }
    KoVARDELO_Row1PanelMain& getRow1Panel() noexcept         { return *row1Panel; }
    KoVARDELO_GeneralRowPanel& getValueRowPanel (int index)  { return *valueRowPanels[(size_t) index]; }
    KoVARDELO_LfoPanel& getLfoPanel() noexcept               { return *lfoPanel; }
    KoVARDELO_SeqRowSettingsPanel& getSeqSettingsPanel() noexcept { return *seqSettingsPanel; }
    KoVARDELO_MidiSettingPanel& getMidiPanel() noexcept      { return *midiPanel; }

private:
    class TabView;

    // The tab bar's style carries theme colours, so this panel keeps its own instance.
    KoVARDELO_CLAF_TabPanel tabStyle;

    std::unique_ptr<KoVARDELO_Row1PanelMain> row1Panel;
    std::array<std::unique_ptr<KoVARDELO_GeneralRowPanel>, 2> valueRowPanels;
    std::unique_ptr<juce::TabbedComponent> tabView;
    std::unique_ptr<KoVARDELO_LfoPanel> lfoPanel;
    std::unique_ptr<KoVARDELO_SeqRowSettingsPanel> seqSettingsPanel;
    std::unique_ptr<KoVARDELO_MidiSettingPanel> midiPanel;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_ModePanel_VARDELO)
};
