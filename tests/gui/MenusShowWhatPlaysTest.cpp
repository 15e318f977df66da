// Menus and selectors show the item that plays: a host value between two items (host
// automation and learned controllers write them all the time) shows the item the engine
// takes the value as, and choosing item k in a menu writes k. Checked against the
// engine's own settings for every menu and selector bound to a parameter, and against the
// engine's MIDI for the scale and a controller target.

#include "KoEditorHarness.h"

#include "core/ProcessorHarness.h"
#include "engine/KoVARDE_SeqUnit.h"
#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace
{
// The item the engine plays for a parameter, as its position in the control's list.
using Played = std::function<int (KovardeloAudioProcessor&)>;

struct BoundControl
{
    juce::String parameterId;
    juce::String path;      // the menu, or the hidden slider of a selector
    float x;                // tried at x, x + 0.4, x + 0.5, x + 0.6, x + 0.99, at 0 and at top
    float top;
    Played played;
};

// A row's speed change is served by the engine's next block.
int servedSpeed (KovardeloAudioProcessor& p, int row)
{
    juce::MidiBuffer none;
    p.getEngine().processSamples (none, 1, false, false);
    return p.getEngine().getRowClock (row).getSpeedIndex();
}

// The four target menus of a value row or an LFO as the engine holds them: main, SEQ, MIDI, CC.
template <class Settings>
int menuValue (const Settings& s, int menu)
{
    const int values[] = { s.menuMain, s.menuSeq, s.menuMidi, s.menuCc };
    return values[menu];
}

std::vector<BoundControl> boundControls()
{
    std::vector<BoundControl> c;

    for (int r = 0; r < 3; ++r)
    {
        const auto id = [r] (const char* suffix) { return "vardelo_row" + juce::String (r + 1) + suffix; };
        c.push_back ({ id ("_seqdir"), id ("_seqdir"), 2.0f, 6.0f, [r] (auto& p) { return p.getEngine().getRowPosition (r).getDirection(); } });
        c.push_back ({ id ("_seqspd"), id ("_seqspd"), 2.0f, 11.0f, [r] (auto& p) { return servedSpeed (p, r); } });
        c.push_back ({ id ("_seqstepsize"), id ("_seqstepsize"), 2.0f, 14.0f,
                       [r] (auto& p) { return p.getEngine().getRowPosition (r).getStepCount() - 2; } });
        c.push_back ({ id ("_seqstartstep"), id ("_seqstartstep"), 2.0f, 15.0f,
                       [r] (auto& p) { return p.getEngine().getRowPosition (r).getStartStep(); } });
    }

    // The root's range reaches 12, past the list's B; 11.5 up to 12 play B and show it.
    c.push_back ({ "vardelo_row1_root", "vardelo_row1_root", 2.0f, 12.0f,
                   [] (auto& p) { return (int) p.getEngine().getSequence().noteSettings.root; } });
    c.push_back ({ "vardelo_row1_scale", "vardelo_row1_scale", 4.0f, 22.0f,
                   [] (auto& p) { return p.getEngine().getSequence().scaleRow.getIndex(); } });
    c.push_back ({ "vardelo_customscaleroot", "custom_root", 2.0f, 11.0f,
                   [] (auto& p) { return p.getEngine().getSequence().getCustomScaleRoot(); } });

    const char* const suffixes[] = { "_targetmenu_main", "_targetmenu_seq", "_targetmenu_midi", "_targetmenu_cc" };
    const char* const controls[] = { "Lfo Target Param Select", "panel menu[0]", "panel menu[1]", "panel menu[2]" };

    for (int t = 0; t < 4; ++t)
    {
        const bool valueRow = t < 2;
        const int unit = t % 2;
        const auto name = valueRow ? "row" + juce::String (unit + 2) : "lfo" + juce::String (unit + 1);
        const float tops[] = { 4.0f, t == 1 ? 4.0f : 7.0f, 4.0f, 128.0f };

        for (int m = 0; m < 4; ++m)
            c.push_back ({ "vardelo_" + name + suffixes[m], "targetpanel_" + name + "/" + controls[m], m == 3 ? 64.0f : 2.0f, tops[m],
                           [valueRow, unit, m] (auto& p)
                           {
                               return valueRow ? menuValue (p.getEngine().getRowState (unit + 1), m)
                                               : menuValue (p.getEngine().getLfoSettings (unit), m);
                           } });
    }

    c.push_back ({ "vardelo_snapshot", "Snapshot", 2.0f, 7.0f, [] (auto& p) { return p.getCurrentSnapshot(); } });
    return c;
}

// What a control shows, as a position in its list (-1: nothing): a menu's selected item, or
// the lit indicator of a selector (the buttons beside its hidden slider; -2: several).
int shownItem (juce::Component& control, int* numItems = nullptr)
{
    int n = 0, shown = -1;

    if (auto* menu = dynamic_cast<juce::ComboBox*> (&control))
    {
        n = menu->getNumItems();
        shown = menu->getSelectedItemIndex();
    }
    else if (auto* selector = control.getParentComponent())
    {
        for (auto* child : selector->getChildren())
            if (auto* indicator = dynamic_cast<juce::TextButton*> (child))
            {
                if (indicator->getToggleState())
                    shown = shown == -1 ? n : -2;
                ++n;
            }
    }

    if (numItems != nullptr)
        *numItems = n;

    return shown;
}
} // namespace

//==============================================================================
using MenusShowWhatPlaysTest = KoEditorFixture;

TEST_F (MenusShowWhatPlaysTest, EveryMenuAndSelectorShowsTheItemTheEngineTakesAHostValueAs)
{
    openEditor();

    for (const auto& row : boundControls())
    {
        SCOPED_TRACE (row.parameterId);
        auto& control = find (row.path);

        // Writes v as the host does; returns the item the engine plays for it (-1: one the
        // control does not list, which it shows as nothing).
        const auto write = [&] (float v)
        {
            setPlainAsHost (row.parameterId, v);
            int numItems = 0;
            shownItem (control, &numItems);
            const int played = row.played (*processor);
            return played >= 0 && played < numItems ? played : -1;
        };
        const auto waitUntilShown = [&] (int item) { return pumpUntil ([&] { return shownItem (control) == item; }); };

        for (const float v : { 0.0f, row.x, row.x + 0.4f, row.x + 0.5f, row.x + 0.6f, row.x + 0.99f, row.top })
        {
            // From a value that shows another item (0 shows the first, the top another), so
            // that the control has to follow the write.
            const int plays = write (v);
            waitUntilShown (write (plays == 0 ? row.top : 0.0f));
            write (v);
            EXPECT_TRUE (waitUntilShown (plays)) << "host value " << v << " plays item " << plays << ", shows " << shownItem (control);
        }

        // Choosing item k writes k, and k plays.
        if (auto* menu = dynamic_cast<juce::ComboBox*> (&control))
            for (int k = 0; k < menu->getNumItems(); ++k)
            {
                menu->setSelectedId (0, juce::dontSendNotification);
                menu->setSelectedItemIndex (k, juce::sendNotificationSync);
                const auto* parameter = processor->getValueTreeState().getParameter (row.parameterId);
                EXPECT_EQ (parameter->getValue(), parameter->convertTo0to1 ((float) k)) << "item " << k;
                EXPECT_EQ (row.played (*processor), k) << "item " << k;
            }
    }
}

TEST_F (MenusShowWhatPlaysTest, EveryWholeNumberAHostWritesPlaysAndShowsAsThatItem)
{
    // The value-tree state hands a whole number on normalised and back, which can land it a
    // step below itself (13 of the scale's 0 to 22, "Blues", arrives as 12.999999).
    openEditor();

    for (const auto& row : boundControls())
    {
        SCOPED_TRACE (row.parameterId);
        auto& control = find (row.path);
        auto* parameter = processor->getValueTreeState().getParameter (row.parameterId);
        int numItems = 0;
        shownItem (control, &numItems);

        // From the top, so that 0 too is a change the control has to follow.
        setPlainAsHost (row.parameterId, row.top);
        pumpUntil ([&] { return shownItem (control) != 0; });

        // Each item the control lists (what lies past the list is the other test's top).
        for (int k = 0; k < numItems && k <= (int) row.top; ++k)
        {
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) k));
            EXPECT_EQ (row.played (*processor), k) << "host wrote " << k;
            EXPECT_TRUE (pumpUntil ([&] { return shownItem (control) == k; })) << "host wrote " << k << ", shows " << shownItem (control);
        }
    }
}

//==============================================================================
// The processor played as a host plays it, with its editor open.
class PlayedWithEditor
{
public:
    PlayedWithEditor() : editor (dynamic_cast<KovardeloAudioProcessorEditor*> (harness.processor->createEditor())) {}
    ~PlayedWithEditor() { harness.processor->editorBeingDeleted (editor.get()); }

    KovardeloAudioProcessor& processor()                { return *harness.processor; }
    KovardeloAudioProcessorEditor& getEditor()          { return *editor; }

    juce::ComboBox* findMenu (const juce::String& path)  { return dynamic_cast<juce::ComboBox*> (koFindInEditor (*editor, path)); }

    // Just under two beats at 120 BPM.
    std::vector<OutEvent> play()
    {
        harness.play (0.0);
        return harness.run (86);
    }

private:
    ProcessorHarness harness;
    std::unique_ptr<KovardeloAudioProcessorEditor> editor;
};

TEST_F (MenusShowWhatPlaysTest, ScaleBetweenTwoScalesShowsAndLightsTheScaleThatPlays)
{
    // Pitch class 10 tells the two scales apart: scale 4 plays it as 11, scale 5 as 10.
    constexpr int scale = 4, pitchClass = 10;
    ASSERT_NE (kScaleDegreeTable[scale][pitchClass], kScaleDegreeTable[scale + 1][pitchClass]);

    PlayedWithEditor run;
    auto& p = run.processor();
    for (int step = 1; step <= 16; ++step)
        koSetPlainAsHost (p, "vardelo_row1_step" + juce::String (step) + "note", (pitchClass + 0.5f) / 12.0f);
    koSetPlainAsHost (p, "vardelo_row1_scale", scale + 0.6f);

    const auto notes = noteOns (run.play());
    ASSERT_FALSE (notes.empty());
    const int base = (int) p.getEngine().getSequence().noteSettings.baseNote;
    for (const auto& on : notes)
        ASSERT_EQ (on.bytes[1], base + kScaleDegreeTable[scale][pitchClass]) << "the engine plays scale " << scale;

    auto* menu = run.findMenu ("vardelo_row1_scale");
    ASSERT_NE (menu, nullptr);
    auto& keys = run.getEditor().getMainPanel().getModePanel().getSeqSettingsPanel().getUnit (0).getRootScalePanel()->getKeyboardState();
    auto& readout = run.getEditor().getMainPanel().getModePanel().getRow1Panel().getStepGrid().getColumn (0).getKnobUnit().getReadout();
    const std::set<int> scaleKeys (kScaleDegreeTable[scale], kScaleDegreeTable[scale] + 12);
    const auto lit = [&]
    {
        std::set<int> on;
        for (int k = 0; k < 12; ++k)
            if (keys.isNoteOn (1, k))
                on.insert (k);
        return on;
    };
    const auto playedReadout = juce::String (notes[0].bytes[1] - base);

    pumpUntil ([&] { return lit() == scaleKeys && readout.getText() == playedReadout; });
    EXPECT_EQ (menu->getText(), juce::String (kScaleNames[scale]));
    EXPECT_EQ (lit(), scaleKeys);
    EXPECT_EQ (readout.getText(), playedReadout);
}

TEST_F (MenusShowWhatPlaysTest, ControllerBetweenTwoNumbersShowsTheControllerThatIsSent)
{
    PlayedWithEditor run;
    auto& p = run.processor();
    for (int step = 1; step <= 16; ++step)
        koSetPlainAsHost (p, "vardelo_row2_step" + juce::String (step) + "val", 1.0f);
    koSetPlainAsHost (p, "vardelo_row2_targetmenu_main", 3.0f);
    koSetPlainAsHost (p, "vardelo_row2_targetmenu_cc", 64.6f);

    const auto events = run.play();
    const auto sent = [&] (int controller)
    {
        return std::count_if (events.begin(), events.end(), [controller] (const OutEvent& e) { return e.type() == 0xb0 && e.bytes[1] == controller; });
    };
    EXPECT_GE (sent (64), 8);   // one a step
    EXPECT_EQ (sent (65), 0);

    auto* menu = run.findMenu ("targetpanel_row2/panel menu[2]");
    ASSERT_NE (menu, nullptr);
    pumpUntil ([&] { return menu->isVisible(); });
    EXPECT_TRUE (menu->isVisible());
    EXPECT_EQ (menu->getText(), juce::String ("CC 64"));
}
