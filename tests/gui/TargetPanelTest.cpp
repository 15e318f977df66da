// Target panels: the main choice and its menus, and what a target chosen in the editor
// makes the playing engine send.

#include "KoEditorHarness.h"

#include "core/ProcessorHarness.h"
#include "engine/KoVARDE_TargetKinds.h"
#include "gui/panels/KoVARDELO_TargetParamPanel.h"

#include <functional>

// The row-2 target panel is found by component ID in the open editor, so openEditor must run
// first.
class TargetPanelTest : public KoEditorFixture
{
protected:
    KoVARDELO_TargetParamPanel& row2Target() { return findAs<KoVARDELO_TargetParamPanel> ("targetpanel_row2"); }
};

TEST_F (TargetPanelTest, MainChoiceLightsItsButtonAndShowsItsMenu)
{
    openEditor();
    auto& panel = row2Target();

    // main value -> lit button and shown menu (0: none); the range's 4 plays control change
    const std::pair<float, int> cases[] = { { 1.0f, 1 }, { 2.0f, 2 }, { 3.0f, 3 }, { 0.0f, 0 }, { 4.0f, 3 } };

    for (const auto& [main, shown] : cases)
    {
        SCOPED_TRACE (main);
        setPlainAsHost ("vardelo_row2_targetmenu_main", main);
        // In C++17 a lambda cannot capture a structured binding, so shown is copied through an
        // init-capture.
        pumpUntil ([&, shown = shown]
        {
            // Only indicator shown may be lit. Menu m belongs to choice m + 1, so choice 0 shows
            // no menu and choice 3 shows menu 2.
            for (int i = 0; i < 4; ++i)
                if (panel.getMainSelector().getIndicator (i).getToggleState() != (i == shown))
                    return false;

            for (int m = 0; m < 3; ++m)
                if (panel.getMenu ((KoVARDELO_TargetParamPanel::Menu) m).isVisible() != (m + 1 == shown))
                    return false;

            return true;
        });

        // The pumpUntil result is ignored. These checks name each wrong button or menu instead.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (panel.getMainSelector().getIndicator (i).getToggleState(), i == shown) << "button " << i;

        for (int m = 0; m < 3; ++m)
            EXPECT_EQ (panel.getMenu ((KoVARDELO_TargetParamPanel::Menu) m).isVisible(), m + 1 == shown) << "menu " << m;
    }
}

// The main-choice parameter is continuous: for a value between two choices (the host writes
// 2.6) the engine and the shown menu take the whole part (2, "Midi"), and so does the lit button.
TEST_F (TargetPanelTest, MainChoiceBetweenTwoChoicesLightsTheButtonOfTheShownMenu)
{
    openEditor();
    auto& panel = row2Target();
    setPlainAsHost ("vardelo_row2_targetmenu_main", 2.6f);

    const auto settled = [&]
    {
        return panel.getMenu (KoVARDELO_TargetParamPanel::midiMenu).isVisible()
            && panel.getMainSelector().getIndicator (2).getToggleState();
    };
    pumpUntil (settled);

    // Only indicator 2 may be lit. Lighting 2 along with 3, the next choice up, fails here.
    EXPECT_TRUE (panel.getMenu (KoVARDELO_TargetParamPanel::midiMenu).isVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getMainSelector().getIndicator (i).getToggleState(), i == 2) << "button " << i;
}

// A panel built with false and 1 takes the ID targetpanel_lfo2. All three menus show until the
// first update, which the pump waits for, hides them and lights choice 0.
TEST_F (TargetPanelTest, AllMenusShowUntilTheFirstUpdate)
{
    KoVARDELO_TargetParamPanel panel (processor->getValueTreeState(), false, 1);
    EXPECT_EQ (panel.getComponentID(), "targetpanel_lfo2");

    for (int m = 0; m < 3; ++m)
        EXPECT_TRUE (panel.getMenu ((KoVARDELO_TargetParamPanel::Menu) m).isVisible());

    pumpUntil ([&]
    {
        return panel.getMainSelector().getIndicator (0).getToggleState() && ! panel.getMenu (KoVARDELO_TargetParamPanel::seqMenu).isVisible()
            && ! panel.getMenu (KoVARDELO_TargetParamPanel::midiMenu).isVisible() && ! panel.getMenu (KoVARDELO_TargetParamPanel::ccMenu).isVisible();
    });
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE (panel.getMenu ((KoVARDELO_TargetParamPanel::Menu) m).isVisible());
    EXPECT_TRUE (panel.getMainSelector().getIndicator (0).getToggleState());
}

TEST_F (TargetPanelTest, MenusListTheirTargets)
{
    // Built with true the panel's SEQ menu has 4 items ending in Prob, and built with false it has
    // 7, with SEQ2 and SEQ3 at 5 and 6. In the CC menu the ids run one above the index, so item
    // 127 reads CC 127 with id 128.
    KoVARDELO_TargetParamPanel row (processor->getValueTreeState(), true, 2);
    KoVARDELO_TargetParamPanel lfo (processor->getValueTreeState(), false, 0);
    using M = KoVARDELO_TargetParamPanel;

    EXPECT_EQ (row.getMenu (M::seqMenu).getNumItems(), 4);
    EXPECT_EQ (row.getMenu (M::seqMenu).getItemText (3), "Prob");
    EXPECT_EQ (lfo.getMenu (M::seqMenu).getNumItems(), 7);
    EXPECT_EQ (lfo.getMenu (M::seqMenu).getItemText (5), "SEQ2");
    EXPECT_EQ (lfo.getMenu (M::seqMenu).getItemText (6), "SEQ3");
    EXPECT_EQ (row.getMenu (M::midiMenu).getNumItems(), 4);
    EXPECT_EQ (row.getMenu (M::midiMenu).getItemText (2), "PB");
    EXPECT_EQ (lfo.getMenu (M::ccMenu).getNumItems(), 128);
    EXPECT_EQ (lfo.getMenu (M::ccMenu).getItemText (127), "CC 127");
    EXPECT_EQ (lfo.getMenu (M::ccMenu).getItemId (127), 128);
}

namespace
{
// Where a target sends: its kind and, for control change, the controller number (else -1).
struct Target
{
    // kind is a target kind constant, and controller is -1 unless the kind is control change.
    int kind, controller;

    // EXPECT comparisons and pumpUntil use this equality to match shownTarget against sentTarget.
    // toString writes the two values joined by a slash for failure messages.
    bool operator== (const Target& o) const     { return kind == o.kind && controller == o.controller; }
    juce::String toString() const               { return juce::String (kind) + "/" + juce::String (controller); }
};

// This is returned when the panel's state names no single target.
constexpr Target nothingShown { -1, -1 };

// The target a panel shows: the lit main choice and the item selected in the one menu shown
// (nothing shown: none or several lit, a menu shown that the choice does not name, or no item
// selected in it).
Target shownTarget (KoVARDELO_TargetParamPanel& panel, bool valueRow)
{
    using M = KoVARDELO_TargetParamPanel;
    // -1 means nothing found and -2 means more than one.
    int lit = -1, shownMenu = -1;

    for (int i = 0; i < 4; ++i)
        if (panel.getMainSelector().getIndicator (i).getToggleState())
            lit = lit == -1 ? i : -2;

    for (int m = 0; m < 3; ++m)
        if (panel.getMenu ((M::Menu) m).isVisible())
            shownMenu = shownMenu == -1 ? m : -2;

    // Choice 0 with no menu shown is the none target, whose constant differs between value rows
    // and LFOs.
    if (lit == 0 && shownMenu == -1)
        return { valueRow ? (int) rowTargetNone : (int) lfoTargetNone, -1 };

    // Here the shown menu must be the one the lit choice names. Several lit (-2) fails on lit < 1,
    // and several shown (-2) never equals lit - 1.
    if (lit < 1 || shownMenu != lit - 1)
        return nothingShown;

    // getSelectedItemIndex gives -1 when no item is selected.
    const int item = panel.getMenu ((M::Menu) shownMenu).getSelectedItemIndex();

    if (item < 0)
        return nothingShown;

    // The MIDI menu items 0 to 3 map in order to none, mod wheel, pitch bend and aftertouch.
    static constexpr int rowMidiKinds[] = { rowTargetNone, rowTargetModWheel, rowTargetPitchBend, rowTargetAftertouch };
    static constexpr int lfoMidiKinds[] = { lfoTargetNone, lfoTargetModWheel, lfoTargetPitchBend, lfoTargetAftertouch };

    switch (shownMenu)
    {
        case M::seqMenu:    return { item, -1 };    // the SEQ menus list the kinds in order
        case M::midiMenu:   return { valueRow ? rowMidiKinds[item] : lfoMidiKinds[item], -1 };
        // Only the CC menu reaches here, and its item index is the controller number.
        default:            return { valueRow ? (int) rowTargetControlChange : (int) lfoTargetControlChange, item };
    }
}

// The target the engine sends to.
template <class Settings>
Target sentTarget (const Settings& s, int controlChangeKind)
{
    const int kind = s.targetKind;
    // The controller counts only for the control-change kind, so other kinds compare with -1
    // whatever menuCc holds.
    return { kind, kind == controlChangeKind ? (int) s.menuCc : -1 };
}
} // namespace

// Every value a host can write to any of a panel's four target parameters shows the target
// the engine sends to: swept up and down over each parameter's range (so that what played
// before is different each time), the others set so that the swept menu decides.
TEST_F (TargetPanelTest, EveryHostValueShowsTheTargetTheEngineSends)
{
    openEditor();
    // The suffixes are indexed by m: 0 main, 1 SEQ, 2 MIDI, 3 CC.
    const char* const suffixes[] = { "_targetmenu_main", "_targetmenu_seq", "_targetmenu_midi", "_targetmenu_cc" };

    for (const bool valueRow : { true, false })
        for (const int index : { 1, 2 })
        {
            // Value rows use units 1 and 2 and LFOs use units 0 and 1, and the name adds one. So
            // valueRow with index 2 is unit 2, named row3.
            const int unit = valueRow ? index : index - 1;
            const auto name = (valueRow ? "row" : "lfo") + juce::String (unit + 1);
            auto& panel = findAs<KoVARDELO_TargetParamPanel> ("targetpanel_" + name);
            const auto sent = [&]
            {
                return valueRow ? sentTarget (processor->getEngine().getRowState (unit), (int) rowTargetControlChange)
                                : sentTarget (processor->getEngine().getLfoSettings (unit), (int) lfoTargetControlChange);
            };

            for (int m = 0; m < 4; ++m)
            {
                const auto id = "vardelo_" + name + suffixes[m];
                SCOPED_TRACE (id);

                // The main choice picks the swept menu; a sweep of the main choice meets the
                // others at items that differ from their first.
                setPlainAsHost ("vardelo_" + name + suffixes[1], 2.0f);
                setPlainAsHost ("vardelo_" + name + suffixes[2], 1.0f);
                setPlainAsHost ("vardelo_" + name + suffixes[3], 5.0f);
                // When a menu is swept (m from 1 to 3), the main choice is set to m so that this
                // menu decides the target.
                if (m > 0)
                    setPlainAsHost ("vardelo_" + name + suffixes[0], (float) m);

                const float top = processor->getValueTreeState().getParameter (id)->getNormalisableRange().end;
                // The CC parameter steps by 0.5 and the others by 0.25. A top of 3 gives 0, 0.25,
                // ..., 3.
                const float step = m == 3 ? 0.5f : 0.25f;
                std::vector<float> values;
                for (float v = 0.0f; v <= top; v += step)
                    values.push_back (v);
                values.insert (values.end(), values.rbegin(), values.rend());

                for (const float v : values)
                {
                    setPlainAsHost (id, v);
                    const auto settled = [&] { return shownTarget (panel, valueRow) == sent(); };

                    // One failure is reported with both targets, and the rest of this parameter's
                    // values are skipped.
                    if (! pumpUntil (settled))
                    {
                        ADD_FAILURE() << "host value " << v << ": the engine sends to " << sent().toString() << ", the panel shows "
                                      << shownTarget (panel, valueRow).toString();
                        break;
                    }
                }
            }
        }
}

TEST (TargetSelector, SnapsToTheFourChoices)
{
    // The slider drops the fraction and clamps to 0 to 3: -1 gives 0, 2.5 gives 2 and 3.9 gives 3.
    KoVARDELO_LfoTargetParamSelectButton::SnapSlider s;
    const std::pair<double, double> cases[] = { { -1.0, 0.0 }, { 0.99, 0.0 }, { 1.0, 1.0 }, { 1.99, 1.0 }, { 2.5, 2.0 },
                                                { 3.0, 3.0 }, { 3.9, 3.0 } };

    for (const auto& [attempted, snapped] : cases)
        EXPECT_EQ (s.snapValue (attempted, juce::Slider::absoluteDrag), snapped) << attempted;
}

//==============================================================================
namespace
{
using Events = std::vector<OutEvent>;

struct TargetCase
{
    const char* what;
    const char* panel;                                  // the target panel's identifier
    std::vector<std::pair<const char*, int>> picks;     // control below the panel, slider value or item id
    std::vector<std::pair<const char*, float>> plain;   // the same choice as the host writes it
    float stepValue;                                    // all sixteen row-2 values
    // This receives the events of the run driven through the editor and of the baseline run.
    std::function<void (const Events& run, const Events& baseline)> check;
    std::vector<std::pair<const char*, float>> setting {}; // written by the host in both runs
};

// The target panel, also on a tab that is not shown.
juce::Component* findTargetPanel (KovardeloAudioProcessorEditor& editor, const char* id)
{
    if (auto* c = koFindDescendant (editor, id))
        return c;

    // When the editor's descendants do not hold the panel, each tab's content component is
    // searched in turn. The first match wins, and null means it was found nowhere.
    auto& tabs = editor.getMainPanel().getModePanel().getTabView();
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (auto* c = koFindDescendant (*tabs.getTabContentComponent (i), id))
            return c;

    return nullptr;
}

Events play (const std::function<void (ProcessorHarness&)>& setUp)
{
    // Each call builds its own harness, so runs share no state. setUp writes parameters, and may
    // open an editor, before playback starts at position 0.
    ProcessorHarness h;
    setUp (h);
    h.play (0.0);
    return h.run (86);   // just under two beats at 120 bpm
}

void setPlain (KovardeloAudioProcessor& p, const juce::String& id, float plain)
{
    auto* param = p.getValueTreeState().getParameter (id);
    // ASSERT_NE returns from this function, so an unknown id records a failure and writes nothing.
    ASSERT_NE (param, nullptr) << id;
    // The plain value goes through the parameter's own range into 0 to 1, as a host write would.
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

void setRow2Steps (KovardeloAudioProcessor& p, float value)
{
    for (int step = 1; step <= 16; ++step)
        setPlain (p, "vardelo_row2_step" + juce::String (step) + "val", value);
}

// A slider gets the value itself and a menu gets it as an item id. Both notify synchronously, so
// the panel's listeners run inside the call.
void pick (juce::Component& control, int value)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&control))
        s->setValue (value, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
        box->setSelectedId (value, juce::sendNotificationSync);
    else
        ADD_FAILURE() << "not a slider or menu";
}

int count (const Events& e, const std::function<bool (const OutEvent&)>& f)
{
    return (int) std::count_if (e.begin(), e.end(), f);
}

// This is the first note-on that has a later note-off with the same note number in bytes[1]. The
// result is the distance in positions between them, or -1 if no such pair exists.
long long firstNoteLength (const Events& e)
{
    for (const auto& on : e)
        if (on.isNoteOn())
            for (const auto& off : e)
                if (off.isNoteOff() && off.pos > on.pos && off.bytes[1] == on.bytes[1])
                    return off.pos - on.pos;
    return -1;
}

// A control change (type 0xb0) whose controller number, bytes[1], equals number.
bool isController (const OutEvent& e, int number)    { return e.type() == 0xb0 && e.bytes[1] == number; }
} // namespace

// Each case plays twice, once after picking controls in an editor's target panel and once after
// the host writes the same plain values. The two outputs must match event for event, and the
// editor run must also pass the case's own check.
TEST (TargetChosenInTheEditor, ReachesTheEngineAsTheHostsWriteDoes)
{
    // The menu ids run one above the host value. Id 2 in menu 0 is SEQ value 1, and id 75 in menu
    // 2 is controller 74.
    const TargetCase cases[] =
    {
        { "velocity", "targetpanel_row2", { { "Lfo Target Param Select", 1 }, { "panel menu[0]", 2 } },
          { { "vardelo_row2_targetmenu_main", 1.0f }, { "vardelo_row2_targetmenu_seq", 1.0f } }, 1.0f,
          [] (const Events& e, const Events&)
          {
              EXPECT_GT (count (e, [] (auto& m) { return m.isNoteOn(); }), 0);
              EXPECT_EQ (count (e, [] (auto& m) { return m.isNoteOn() && m.bytes[2] != 127; }), 0);
          } },
        { "gate", "targetpanel_row2", { { "Lfo Target Param Select", 1 }, { "panel menu[0]", 3 } },
          { { "vardelo_row2_targetmenu_main", 1.0f }, { "vardelo_row2_targetmenu_seq", 2.0f } }, 1.0f,
          [] (const Events& e, const Events& baseline) { EXPECT_GT (firstNoteLength (e), firstNoteLength (baseline)); } },
        { "probability", "targetpanel_row2", { { "Lfo Target Param Select", 1 }, { "panel menu[0]", 4 } },
          { { "vardelo_row2_targetmenu_main", 1.0f }, { "vardelo_row2_targetmenu_seq", 3.0f } }, 0.0f,
          [] (const Events& e, const Events&) { EXPECT_EQ (count (e, [] (auto& m) { return m.isNoteOn(); }), 0); } },
        { "mod wheel", "targetpanel_row2", { { "Lfo Target Param Select", 2 }, { "panel menu[1]", 2 } },
          { { "vardelo_row2_targetmenu_main", 2.0f }, { "vardelo_row2_targetmenu_midi", 1.0f } }, 1.0f,
          [] (const Events& e, const Events&)
          {
              const int notes = count (e, [] (auto& m) { return m.isNoteOn(); });
              EXPECT_GT (notes, 0);
              EXPECT_EQ (count (e, [] (auto& m) { return isController (m, 1) && m.bytes[2] == 127; }), notes);
          } },
        { "pitch bend", "targetpanel_row2", { { "Lfo Target Param Select", 2 }, { "panel menu[1]", 3 } },
          { { "vardelo_row2_targetmenu_main", 2.0f }, { "vardelo_row2_targetmenu_midi", 2.0f } }, 1.0f,
          [] (const Events& e, const Events&)
          {
              const int notes = count (e, [] (auto& m) { return m.isNoteOn(); });
              EXPECT_GT (notes, 0);
              EXPECT_EQ (count (e, [] (auto& m) { return m.type() == 0xe0; }), notes);
              EXPECT_EQ (count (e, [] (auto& m) { return isController (m, 1); }), 0);
          } },
        { "controller 74", "targetpanel_row2", { { "Lfo Target Param Select", 3 }, { "panel menu[2]", 75 } },
          { { "vardelo_row2_targetmenu_main", 3.0f }, { "vardelo_row2_targetmenu_cc", 74.0f } }, 1.0f,
          [] (const Events& e, const Events&)
          {
              EXPECT_GE (count (e, [] (auto& m) { return isController (m, 74) && m.bytes[2] == 127; }), 8);   // one a step
              EXPECT_EQ (count (e, [] (auto& m) { return m.type() == 0xe0; }), 0);
          } },
        { "the ranges' tops, controller 127", "targetpanel_row2", { { "Lfo Target Param Select", 3 }, { "panel menu[2]", 128 } },
          { { "vardelo_row2_targetmenu_main", 4.0f }, { "vardelo_row2_targetmenu_cc", 128.0f } }, 1.0f,
          [] (const Events& e, const Events&) { EXPECT_GE (count (e, [] (auto& m) { return isController (m, 127); }), 8); } },
        { "LFO 1 controller 20", "targetpanel_lfo1", { { "Lfo Target Param Select", 3 }, { "panel menu[2]", 21 } },
          { { "vardelo_lfo1_targetmenu_main", 3.0f }, { "vardelo_lfo1_targetmenu_cc", 20.0f } }, 0.0f,
          [] (const Events& e, const Events&)
          {
              EXPECT_GE (count (e, [] (auto& m) { return isController (m, 20); }), 80);   // every 256 samples
          },
          { { "vardelo_lfo1_depth", 1.0f } } },
    };

    // The baseline has row-2 steps at 1 and no target choice. It must play notes and none of them
    // at velocity 127, so the velocity case's check actually tells the two apart.
    const auto baseline = play ([] (ProcessorHarness& h) { setRow2Steps (*h.processor, 1.0f); });
    ASSERT_GT (count (baseline, [] (auto& m) { return m.isNoteOn(); }), 0);
    EXPECT_EQ (count (baseline, [] (auto& m) { return m.isNoteOn() && m.bytes[2] == 127; }), 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        const auto fromEditor = play ([&c] (ProcessorHarness& h)
        {
            setRow2Steps (*h.processor, c.stepValue);
            for (const auto& [id, plain] : c.setting)
                setPlain (*h.processor, id, plain);

            // createEditor's result is cast to the plugin's editor and owned here, so it is
            // destroyed when this lambda returns.
            std::unique_ptr<KovardeloAudioProcessorEditor> editor (
                dynamic_cast<KovardeloAudioProcessorEditor*> (h.processor->createEditor()));
            auto* panel = findTargetPanel (*editor, c.panel);
            ASSERT_NE (panel, nullptr);

            for (const auto& [path, value] : c.picks)
            {
                auto* control = koFindDescendant (*panel, path);
                ASSERT_NE (control, nullptr) << path;
                pick (*control, value);
            }

            // Pending work runs before the editor goes, and the processor is told about the
            // deletion before unique_ptr destroys it.
            koRunPendingWork (20);
            h.processor->editorBeingDeleted (editor.get());
        });

        const auto fromHost = play ([&c] (ProcessorHarness& h)
        {
            setRow2Steps (*h.processor, c.stepValue);
            for (const auto& [id, plain] : c.setting)
                setPlain (*h.processor, id, plain);
            for (const auto& [id, plain] : c.plain)
                setPlain (*h.processor, id, plain);
        });

        c.check (fromEditor, baseline);

        // Equal sizes are required first, so the loop below never indexes past the host run's end.
        ASSERT_EQ (fromEditor.size(), fromHost.size());
        for (size_t i = 0; i < fromEditor.size(); ++i)
        {
            EXPECT_EQ (fromEditor[i].pos, fromHost[i].pos) << "event " << i;
            EXPECT_EQ (fromEditor[i].bytes, fromHost[i].bytes) << "event " << i;
        }
    }
}

TEST_F (TargetPanelTest, SelectorButtonsFillTheRowAndTheSliderCoversThem)
{
    KoVARDELO_LfoTargetParamSelectButton selector (processor->getValueTreeState(), true, 1);
    selector.setSize (206, 30);

    // e = round (204 / 4.04) = 50; the last button takes the rest of the row.
    EXPECT_EQ (selector.getIndicator (0).getBounds(), juce::Rectangle<int> (1, 1, 50, 28));
    // Buttons start at 1 + i × 50, so index 2 starts at 101 and index 3 at 151. The last ends one
    // pixel short of 206, making it 206 - 1 - 151 = 54 wide, and all are 30 - 2 = 28 high.
    EXPECT_EQ (selector.getIndicator (2).getBounds(), juce::Rectangle<int> (101, 1, 50, 28));
    EXPECT_EQ (selector.getIndicator (3).getBounds(), juce::Rectangle<int> (151, 1, 54, 28));
    EXPECT_EQ (selector.getSelectorSlider().getBounds(), selector.getLocalBounds());
    bool clicks = true, childClicks = true;
    selector.getIndicator (3).getInterceptsMouseClicks (clicks, childClicks);
    // Button 3 ignores mouse clicks, so a click on it goes to the slider that covers the whole
    // selector.
    EXPECT_FALSE (clicks);
}
