// The editor's own mouse handling, with the editor in a window of a private X server and the
// pointer events going through the framework's dispatch (KoDesktopMouse): clicks on every
// indicator of every hidden selector, drags across them, double clicks on each kind of
// control, the wheel, drags to the ends of the knobs' ranges, and right clicks in and out of
// MIDI-learn mode.

#include "KoDesktopMouse.h"
#include "KoEditorHarness.h"
#include "KoScriptedEditor.h"

#include "gui/panels/KoVARDELO_GeneralRowPanel.h"
#include "gui/panels/KoVARDELO_Row1PanelMain.h"
#include "gui/panels/KoVARDELO_TargetParamPanel.h"
#include "host/KoX11EditorWindow.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace
{
// One X server for the whole program, started before the framework's GUI (the harness's
// test environment) connects to a display.
KoXvfb xServer;
const bool xServerUp = xServer.start();

using Area = juce::Rectangle<float>;
using Point = juce::Point<int>;

// Records the learn popup instead of showing it.
struct LearnProbe : KovardeloAudioProcessor
{
    juce::StringArray shownFor;

    void showLearnMenu (juce::Component&, juce::Rectangle<int>, const juce::String& id) override { shownFor.add (id); }
};

// Counts a parameter's change gestures.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p)    { parameter.addListener (this); }
    ~GestureCounter() override                                                  { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override                 { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

// A hidden selector as the user sees it: what shows of its indicators in the editor, and the
// choice it has made (the parameter's value, or the processor's set-all target).
struct Selector
{
    juce::String name;
    juce::Slider& slider;
    std::vector<Area> indicators;
    std::function<float()> chosen;

    int size() const    { return (int) indicators.size(); }

    // An indicator partly covered by the next one (the set-all target's buttons overlap by a
    // pixel) shows only the rest.
    void add (Area indicator)
    {
        if (! indicators.empty() && indicators.back().getRight() > indicator.getX())
            indicators.back().setRight (indicator.getX());
        indicators.push_back (indicator);
    }

    // Sets another choice than indicator i directly on the slider (as a drag would).
    void chooseOtherThan (int i)
    {
        const int other = (i + 1) % size();
        slider.setValue (slider.snapValue ((double) other, juce::Slider::notDragging), juce::sendNotificationSync);
        EXPECT_EQ (chosen(), (float) other) << name;
    }
};

// Pointer positions on an indicator: one pixel inside its left edge, its centre, one pixel
// inside its right edge; vertically its centre.
Point leftOf (Area a)       { return { (int) std::ceil (a.getX() + 1.0f), (int) a.getCentreY() }; }
Point centreOf (Area a)     { return a.getCentre().toInt(); }
Point rightOf (Area a)      { return { (int) std::floor (a.getRight() - 1.0f), (int) a.getCentreY() }; }

// What a control shows.
juce::String shown (juce::Component& c)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        return juce::String (slider->getValue());
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getToggleState() ? "on" : "off";
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box->getText();
    return "?";
}
} // namespace

class EditorMouseTest : public KoEditorFixture
{
protected:
    EditorMouseTest()
    {
        processor = std::make_unique<LearnProbe>();
    }

    LearnProbe& probe()     { return static_cast<LearnProbe&> (*processor); }

    // The editor on the desktop, at its stored size or the given one; a scripted editor
    // records its menus, dialogs and messages instead of showing them.
    void openInWindow (int width = 0, int height = 0, bool scripted = false)
    {
        ASSERT_TRUE (xServerUp) << xServer.getError();

        if (scripted)
        {
            closeEditor();
            editor = std::make_unique<KoScriptedEditor> (*processor);
            if (width > 0)
                editor->setSize (width, height);
        }
        else
        {
            openEditor (width, height);
        }

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        mouse = std::make_unique<KoDesktopMouse> (*editor);
        pump (30);
    }

    void showTab (int index)
    {
        editor->getMainPanel().getModePanel().getTabView().setCurrentTabIndex (index);
        pump (10);
    }

    Area inEditor (juce::Component& c, Area area)   { return editor->getLocalArea (&c, area); }
    Area inEditor (juce::Component& c)              { return inEditor (c, c.getLocalBounds().toFloat()); }

    std::function<float()> parameter (const juce::String& id)
    {
        return [this, id] { return plainValue (id); };
    }

    Selector selectorOf (const juce::String& name, juce::Slider& slider, std::vector<juce::Component*> buttons, std::function<float()> chosen)
    {
        Selector s { name, slider, {}, std::move (chosen) };
        for (auto* b : buttons)
            s.add (inEditor (*b));
        return s;
    }

    Selector direction (int row)
    {
        auto& modePanel = editor->getMainPanel().getModePanel();
        auto& panel = (row == 1 ? modePanel.getRow1Panel().getRowControls() : modePanel.getValueRowPanel (row - 2).getRowControls())
                          .getDirectionPanel();
        const auto id = "vardelo_row" + juce::String (row) + "_seqdir";
        std::vector<juce::Component*> buttons;
        for (int i = 0; i < KoVARDELO_SeqDirPanel::numDirections; ++i)
            buttons.push_back (&panel.getButton (i));
        return selectorOf (id, panel.getSelector(), buttons, parameter (id));
    }

    Selector snapshot()
    {
        auto& panel = editor->getMainPanel().getSnapshotSelector();
        std::vector<juce::Component*> buttons;
        for (int i = 0; i < 8; ++i)
            buttons.push_back (&panel.getSnapshotButton (i));
        return selectorOf ("vardelo_snapshot", panel.getSelectorSlider(), buttons, parameter ("vardelo_snapshot"));
    }

    // The octave style draws its five cells at fixed places in the slider.
    Selector octave (int step)
    {
        auto& slider = editor->getMainPanel().getModePanel().getRow1Panel().getStepGrid().getColumn (step - 1)
                           .getStrip().getOctaveSelector().getSelector();
        const auto id = "vardelo_row1_step" + juce::String (step) + "oct";
        Selector s { id, slider, {}, parameter (id) };
        for (int i = 0; i < 5; ++i)
            s.add (inEditor (slider, KoVARDELO_CLAF_OctSlider::getCell (i).toFloat()));
        return s;
    }

    Selector setAllTarget()
    {
        auto& panel = editor->getMainPanel().getModePanel().getRow1Panel().getSetAllPanel().getTargetSelector();
        std::vector<juce::Component*> buttons;
        for (int i = 0; i < 4; ++i)
            buttons.push_back (&panel.getButton (i));
        return selectorOf ("setalltarget", panel.getSelectorSlider(), buttons, [this] { return (float) processor->getSetAllTarget(); });
    }

    // "targetpanel_row2", "targetpanel_row3" (SEQ settings tab), "targetpanel_lfo1",
    // "targetpanel_lfo2" (LFO tab).
    Selector mainTarget (const juce::String& panelId)
    {
        auto& panel = findAs<KoVARDELO_TargetParamPanel> (panelId).getMainSelector();
        std::vector<juce::Component*> buttons;
        for (int i = 0; i < 4; ++i)
            buttons.push_back (&panel.getIndicator (i));
        const auto id = "vardelo_" + panelId.fromFirstOccurrenceOf ("_", false, false) + "_targetmenu_main";
        return selectorOf (id, panel.getSelectorSlider(), buttons, parameter (id));
    }

    // Every hidden selector of the editor, with the tab each needs shown: its areas are
    // taken once that tab is shown.
    void forEachSelector (const std::function<void (Selector&)>& check)
    {
        showTab (0);
        std::vector<Selector> selectors { direction (1), direction (2), direction (3), snapshot(), setAllTarget(),
                                          mainTarget ("targetpanel_row2"), mainTarget ("targetpanel_row3") };
        for (int step = 1; step <= 16; ++step)
            selectors.push_back (octave (step));

        for (auto& s : selectors)
            check (s);

        showTab (1);
        for (auto panelId : { "targetpanel_lfo1", "targetpanel_lfo2" })
        {
            auto s = mainTarget (panelId);
            check (s);
        }
    }

    // A right click at p, then a right-button drag from p.
    void rightClickAndDrag (Point p)
    {
        mouse->click (p, KoDesktopMouse::right);
        mouse->press (p, KoDesktopMouse::right);
        mouse->dragTo (p + Point (12, -12));
        mouse->release (p + Point (12, -12));
        pump (250);    // longer than the selectors' polls
    }

    std::unique_ptr<KoDesktopMouse> mouse;
};

TEST_F (EditorMouseTest, AClickAnywhereOnAnIndicatorSelectsIt)
{
    for (const auto size : { Point (1126, 684), Point (500, 304) })
    {
        SCOPED_TRACE (size.toString());
        openInWindow (size.x, size.y);
        int selectors = 0, clicks = 0;

        forEachSelector ([&] (Selector& s)
        {
            ++selectors;

            for (int i = 0; i < s.size(); ++i)
            {
                for (const auto p : { leftOf (s.indicators[(size_t) i]), centreOf (s.indicators[(size_t) i]), rightOf (s.indicators[(size_t) i]) })
                {
                    ASSERT_TRUE (s.indicators[(size_t) i].contains (p.toFloat())) << s.name << " indicator " << i << " is too narrow";
                    s.chooseOtherThan (i);
                    mouse->click (p);
                    EXPECT_EQ (s.chosen(), (float) i) << s.name << ": click at x " << p.x << " on indicator " << i << " "
                                                      << s.indicators[(size_t) i].toString();
                    ++clicks;
                }
            }
        });

        // 3 directions, the snapshots, the set-all target, 4 main targets, 16 octaves.
        EXPECT_EQ (selectors, 25);
        EXPECT_EQ (clicks, 3 * (3 * 6 + 8 + 4 + 4 * 4 + 16 * 5));
    }
}

TEST_F (EditorMouseTest, ADragSelectsEachIndicatorThePointerPassesOver)
{
    openInWindow();
    showTab (0);

    for (auto s : { direction (1), snapshot(), octave (7), setAllTarget(), mainTarget ("targetpanel_row3") })
    {
        SCOPED_TRACE (s.name);
        s.chooseOtherThan (0);

        auto* param = processor->getValueTreeState().getParameter (s.name);
        std::unique_ptr<GestureCounter> gestures;
        if (param != nullptr)
            gestures = std::make_unique<GestureCounter> (*param);

        // Across the row and back, over each indicator's edges.
        mouse->press (leftOf (s.indicators[0]));
        EXPECT_EQ (s.chosen(), 0.0f);

        for (int i = 0; i < s.size(); ++i)
            for (const auto p : { leftOf (s.indicators[(size_t) i]), rightOf (s.indicators[(size_t) i]) })
            {
                mouse->dragTo (p);
                EXPECT_EQ (s.chosen(), (float) i) << "at x " << p.x;
            }

        for (int i = s.size(); --i >= 0;)
        {
            mouse->dragTo (rightOf (s.indicators[(size_t) i]));
            EXPECT_EQ (s.chosen(), (float) i);
        }

        // Beyond either end of the row, the indicator at that end.
        mouse->dragTo (rightOf (s.indicators.back()) + Point (40, 0));
        EXPECT_EQ (s.chosen(), (float) (s.size() - 1));
        mouse->dragTo (leftOf (s.indicators.front()) - Point (40, 0));
        EXPECT_EQ (s.chosen(), 0.0f);

        mouse->release (leftOf (s.indicators[0]));
        EXPECT_EQ (s.chosen(), 0.0f);

        // The whole drag is one change gesture, as a slider's drag is.
        if (gestures != nullptr)
        {
            EXPECT_EQ (gestures->begins, 1);
            EXPECT_EQ (gestures->ends, 1);
        }
    }
}

TEST_F (EditorMouseTest, ADoubleClickSelectsTheIndicatorUnderThePointerAndResetsAKnob)
{
    openInWindow();
    showTab (0);

    // A selector: a double click on one indicator, and two quick clicks a few pixels apart
    // on two neighbours, select the indicator clicked last, never the default.
    for (auto s : { direction (1), snapshot(), octave (3), setAllTarget(), mainTarget ("targetpanel_row2") })
    {
        SCOPED_TRACE (s.name);
        const int last = s.size() - 2;
        const auto target = centreOf (s.indicators[(size_t) last]);

        s.chooseOtherThan (last);
        mouse->doubleClick (target, target);
        EXPECT_EQ (s.chosen(), (float) last);

        const auto first = rightOf (s.indicators[(size_t) last - 1]);
        const auto second = leftOf (s.indicators[(size_t) last]);
        ASSERT_LT (second.x - first.x, 8) << "too far apart for a double click";
        s.chooseOtherThan (last);
        mouse->doubleClick (first, second);
        EXPECT_EQ (s.chosen(), (float) last);
    }

    // A knob and a number box return to their defaults.
    for (const juce::String id : { "vardelo_row1_step2note", "vardelo_row1_step2velo" })
    {
        SCOPED_TRACE (id);
        auto* param = processor->getValueTreeState().getParameter (id);
        const float defaultValue = param->convertFrom0to1 (param->getDefaultValue());
        setPlainAsHost (id, 0.2f);

        auto& knob = findAs<juce::Slider> (id);
        const auto centre = centreOf (inEditor (*knob.getParentComponent()));
        mouse->doubleClick (centre, centre);
        EXPECT_NEAR (plainValue (id), defaultValue, 1e-6f);
    }
}

TEST_F (EditorMouseTest, ARightClickInLearnModeOpensTheLearnMenuAndChangesNothing)
{
    openInWindow();
    showTab (0);

    auto& learn = findAs<juce::Button> ("midilearn");
    mouse->click (centreOf (inEditor (learn)));
    ASSERT_TRUE (editor->isMidiLearnMode());

    // Each kind of control, at a point where a right click would change it; each gets a
    // right click and then a right-button drag.
    const auto directionR1 = direction (1).indicators[4];
    const auto octaveTop = octave (2).indicators[4];
    const struct { const char* id; const char* kind; std::function<Point()> where; } controls[] = {
        { "vardelo_row1_step2note", "knob",       [&] { return centreOf (inEditor (find ("vardelo_row1_step2note"))); } },
        { "vardelo_row1_step2velo", "number box", [&] { return centreOf (inEditor (*find ("vardelo_row1_step2velo").getParentComponent())); } },
        { "vardelo_row1_step2tie",  "toggle",     [&] { return centreOf (inEditor (find ("vardelo_row1_step2tie"))); } },
        { "vardelo_row2_slave",     "toggle",     [&] { return centreOf (inEditor (find ("vardelo_row2_slave"))); } },
        { "vardelo_row1_seqspd",    "menu",       [&] { return centreOf (inEditor (find ("vardelo_row1_seqspd"))); } },
        { "vardelo_row1_seqdir",    "selector",   [&] { return centreOf (directionR1); } },
        { "vardelo_row1_step2oct",  "octave",     [&] { return centreOf (octaveTop); } },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + c.id);
        auto& control = find (c.id);
        const auto before = plainValue (c.id);
        const auto shownBefore = shown (control);
        probe().shownFor.clear();

        rightClickAndDrag (c.where());

        EXPECT_EQ (probe().shownFor, juce::StringArray (c.id, c.id));
        EXPECT_EQ (plainValue (c.id), before);
        EXPECT_EQ (shown (control), shownBefore);
    }

    // The snapshot selector carries no learnable identifier: no menu, and nothing moves.
    auto snapshots = snapshot();
    probe().shownFor.clear();
    mouse->click (centreOf (snapshots.indicators[5]), KoDesktopMouse::right);
    EXPECT_TRUE (probe().shownFor.isEmpty());
    EXPECT_EQ (snapshots.chosen(), 0.0f);
    EXPECT_EQ (snapshots.slider.getValue(), 0.0);

    // Left clicks still work the controls, once each.
    probe().shownFor.clear();
    mouse->click (leftOf (direction (1).indicators[3]));
    EXPECT_EQ (plainValue ("vardelo_row1_seqdir"), 3.0f);
    mouse->click (centreOf (inEditor (find ("vardelo_row1_step2tie"))));
    EXPECT_EQ (plainValue ("vardelo_row1_step2tie"), 1.0f);
    EXPECT_TRUE (probe().shownFor.isEmpty());

    // Out of learn mode a right click opens no learn menu (and changes nothing).
    mouse->click (centreOf (inEditor (learn)));
    ASSERT_FALSE (editor->isMidiLearnMode());
    mouse->click (centreOf (inEditor (find ("vardelo_row1_step2tie"))), KoDesktopMouse::right);
    EXPECT_EQ (plainValue ("vardelo_row1_step2tie"), 1.0f);
    EXPECT_TRUE (probe().shownFor.isEmpty());
}

TEST_F (EditorMouseTest, OutOfLearnModeARightPressOrDragLeavesASliderShowingWhatPlays)
{
    // The slider attachment writes nothing for the right button; the slider must not move
    // either, or it shows a value that does not play.
    openInWindow();
    showTab (0);
    ASSERT_FALSE (editor->isMidiLearnMode());

    const auto directionR1 = direction (1).indicators[4];
    const auto octaveTop = octave (2).indicators[4];
    const struct { const char* id; bool selector; std::function<Point()> where; } sliders[] = {
        { "vardelo_row1_step2note", false, [&] { return centreOf (inEditor (find ("vardelo_row1_step2note"))); } },
        { "vardelo_row1_step2velo", false, [&] { return centreOf (inEditor (*find ("vardelo_row1_step2velo").getParentComponent())); } },
        { "vardelo_row1_seqdir",    true,  [&] { return centreOf (directionR1); } },
        { "vardelo_row1_step2oct",  true,  [&] { return centreOf (octaveTop); } },
    };

    for (const auto& c : sliders)
    {
        SCOPED_TRACE (c.id);
        auto& control = find (c.id);
        const auto before = plainValue (c.id);
        const auto shownBefore = shown (control);
        const GestureCounter gestures (*processor->getValueTreeState().getParameter (c.id));

        rightClickAndDrag (c.where());

        EXPECT_EQ (plainValue (c.id), before);
        EXPECT_EQ (shown (control), shownBefore);
        if (c.selector)
            EXPECT_EQ (gestures.begins, 0);   // a selector begins no change, so no undo step either
    }

    // The same controls still follow the left button.
    mouse->click (leftOf (directionR1));
    EXPECT_EQ (plainValue ("vardelo_row1_seqdir"), 4.0f);
}

TEST_F (EditorMouseTest, OutOfLearnModeARightPressOrDragOnAKnobOrNumberBoxBeginsNoChange)
{
    // A right press writes nothing, so it opens no change gesture (and no undo step) either;
    // a left drag afterwards is one gesture as before.
    openInWindow();
    showTab (0);

    // The knob, and the number box, whose slider lies in the box it draws.
    const struct { const char* id; bool inParent; } controls[] = { { "vardelo_row1_step3note", false }, { "vardelo_row1_step3velo", true } };

    for (const auto& [id, inParent] : controls)
    {
        SCOPED_TRACE (id);
        auto& control = find (id);
        const auto at = centreOf (inEditor (inParent ? *control.getParentComponent() : control));
        const GestureCounter gestures (*processor->getValueTreeState().getParameter (id));

        rightClickAndDrag (at);
        EXPECT_EQ (gestures.begins, 0);
        EXPECT_EQ (gestures.ends, 0);

        mouse->press (at);
        mouse->dragTo (at + Point (0, -30));
        mouse->release (at + Point (0, -30));
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

namespace
{
// A control that stands for a row of positions: a selector (its indicators) or a knob that
// stops on whole steps. at: where the wheel turns over it.
struct Stepped
{
    juce::String name;
    Point at;
    int positions;
    std::function<void (int)> set;
    std::function<float()> chosen;
};

// Counts a button's clicks.
struct ClickCounter : juce::Button::Listener
{
    explicit ClickCounter (juce::Button& b) : button (b)    { button.addListener (this); }
    ~ClickCounter() override                                { button.removeListener (this); }
    void buttonClicked (juce::Button*) override             { ++clicks; }

    juce::Button& button;
    int clicks = 0;
};

juce::String nameOf (juce::Component& c)
{
    const auto text = dynamic_cast<juce::Button*> (&c) != nullptr ? static_cast<juce::Button&> (c).getButtonText() : juce::String();
    return (c.getComponentID().isNotEmpty() ? c.getComponentID() : c.getName()) + " \"" + text + "\"";
}
} // namespace

TEST_F (EditorMouseTest, EachWheelNotchMovesASelectorOrASteppedKnobOnePositionUpOrDown)
{
    for (const auto size : { Point (1126, 684), Point (500, 304) })
    {
        SCOPED_TRACE (size.toString());
        openInWindow (size.x, size.y);
        int checked = 0;

        // Up through every position and one notch past the top, then down likewise.
        const auto check = [&] (const Stepped& c)
        {
            SCOPED_TRACE (c.name);
            ++checked;
            c.set (0);

            for (int i = 1; i < c.positions; ++i)
            {
                mouse->wheel (c.at, 1);
                ASSERT_EQ (c.chosen(), (float) i) << "a notch up to position " << i;
            }
            mouse->wheel (c.at, 1);
            EXPECT_EQ (c.chosen(), (float) (c.positions - 1)) << "a notch up at the top";

            for (int i = c.positions - 1; --i >= 0;)
            {
                mouse->wheel (c.at, -1);
                ASSERT_EQ (c.chosen(), (float) i) << "a notch down to position " << i;
            }
            mouse->wheel (c.at, -1);
            EXPECT_EQ (c.chosen(), 0.0f) << "a notch down at the bottom";
        };

        forEachSelector ([&] (Selector& s)
        {
            check ({ s.name, centreOf (s.indicators[(size_t) s.size() / 2]), s.size(),
                     [&s] (int i) { s.slider.setValue (s.slider.snapValue ((double) i, juce::Slider::notDragging), juce::sendNotificationSync); },
                     s.chosen });
        });

        showTab (0);
        const struct { const char* id; int positions; } knobs[] = { { "vardelo_row1_knobrange", 5 }, { "vardelo_row1_goct", 5 }, { "vardelo_row1_tp", 25 } };
        for (const auto& k : knobs)
            check ({ k.id, centreOf (inEditor (find (k.id))), k.positions, [this, id = juce::String (k.id)] (int i) { setPlainAsHost (id, (float) i); },
                     parameter (k.id) });

        EXPECT_EQ (checked, 25 + 3);
    }
}

TEST_F (EditorMouseTest, KnobsAndNumberBoxesStopAtTheEndsOfTheirRanges)
{
    openInWindow();

    // The control (the number boxes' hidden knobs lie in the boxes they draw), and its tab.
    const struct { const char* id; const char* path; int tab; bool inParent; } controls[] = {
        { "vardelo_row1_step8note", "vardelo_row1_step8note", 0, false },
        { "vardelo_row1_step8velo", "vardelo_row1_step8velo", 0, true },
        { "vardelo_row1_step8gate", "vardelo_row1_step8gate", 0, true },
        { "vardelo_row1_step8prob", "vardelo_row1_step8prob", 0, true },
        { "vardelo_row2_step8val", "vardelo_row2_step8val", 0, false },
        { "vardelo_swing_amount", "vardelo_swing_amount", 0, false },
        { "vardelo_row2_outputmin", "vardelo_row2_outputmin", 0, false },
        { "vardelo_row2_outputrange", "vardelo_row2_outputrange", 0, false },
        { "vardelo_row3_rndrange", "vardelo_row3_rndrange", 0, false },
        { "vardelo_row1_knobrange", "vardelo_row1_knobrange", 0, false },
        { "vardelo_row1_goct", "vardelo_row1_goct", 0, false },
        { "vardelo_row1_tp", "vardelo_row1_tp", 0, false },
        { "vardelo_lfo1_rate", "vardelo_lfo1_rate", 1, false },
        { "vardelo_lfo2_phase", "vardelo_lfo2_phase", 1, false },
        { "vardelo_lfo1_shape", "vardelo_lfo1_shape", 1, false },
        { "vardelo_lfo2_depth", "vardelo_lfo2_depth", 1, false },
        { "vardelo_midi_midich", "ch", 2, false },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.id);
        showTab (c.tab);
        const auto& range = processor->getValueTreeState().getParameter (c.id)->getNormalisableRange();
        auto& knob = find (c.path);
        const auto at = centreOf (inEditor (c.inParent ? *knob.getParentComponent() : knob));

        // A wheel notch past either end.
        setPlainAsHost (c.id, range.start);
        mouse->wheel (at, -1);
        EXPECT_EQ (plainValue (c.id), range.start) << "a notch down at the bottom";
        setPlainAsHost (c.id, range.end);
        mouse->wheel (at, 1);
        EXPECT_EQ (plainValue (c.id), range.end) << "a notch up at the top";

        // Drags to the right push the value up and drags downwards pull it down, each in
        // three moves of 90 pixels; the value follows the way the pointer goes, up to the end.
        const auto drag = [&] (Point step)
        {
            const int way = step.x > 0 ? 1 : -1;
            auto p = at;
            mouse->press (p);

            for (int i = 0; i < 3; ++i)
            {
                const float before = plainValue (c.id);
                mouse->dragTo (p += step);
                EXPECT_GE ((float) way * (plainValue (c.id) - before), 0.0f) << "from " << before << " the wrong way at " << p.toString();
            }
            mouse->release (p);
        };

        setPlainAsHost (c.id, range.start);
        for (int i = 0; i < 3; ++i)
            drag ({ 90, 0 });
        EXPECT_EQ (plainValue (c.id), range.end) << "dragged past the top";

        for (int i = 0; i < 3; ++i)
            drag ({ 0, 90 });
        EXPECT_EQ (plainValue (c.id), range.start) << "dragged past the bottom";
    }

    // The drags the wrap was first seen with: the velocity box up 60 pixels from 114, the
    // transposition knob up 200 pixels from no transposition (12).
    showTab (0);
    const struct { const char* id; bool inParent; float from; int pixels; } upwards[] = {
        { "vardelo_row1_step1velo", true, 114.0f / 127.0f, 60 },
        { "vardelo_row1_tp", false, 12.0f, 200 },
    };

    for (const auto& u : upwards)
    {
        SCOPED_TRACE (u.id);
        auto& knob = find (u.id);
        const auto at = centreOf (inEditor (u.inParent ? *knob.getParentComponent() : knob));
        ASSERT_GE (at.y - u.pixels, 0);
        setPlainAsHost (u.id, u.from);
        mouse->press (at);
        mouse->dragTo (at - Point (0, u.pixels));
        mouse->release (at - Point (0, u.pixels));
        EXPECT_EQ (plainValue (u.id), processor->getValueTreeState().getParameter (u.id)->getNormalisableRange().end);
    }
}

TEST_F (EditorMouseTest, OutOfLearnModeARightClickOnAButtonOrSwitchChangesNothing)
{
    openInWindow (0, 0, true);
    auto& scripted = static_cast<KoScriptedEditor&> (*editor);
    auto& tabs = editor->getMainPanel().getModePanel().getTabView();
    showTab (0);

    // Something to undo and something to redo, so that both buttons are enabled: two clicks,
    // each its own undo step (the next click waits until the grouping has closed the step
    // before it), then one undone.
    const auto& undoManager = processor->getUndoManager();
    int steps = 0;

    for (const auto* id : { "vardelo_row1_step3tie", "vardelo_row1_step4tie" })
    {
        mouse->click (centreOf (inEditor (find (id))));
        ++steps;
        ASSERT_TRUE (pumpUntil ([&] { return undoManager.getUndoDescriptions().size() == steps; })) << id;
    }

    ASSERT_TRUE (pumpUntil ([&] { return find ("undo").isEnabled(); }));
    mouse->click (centreOf (inEditor (find ("undo"))));
    ASSERT_TRUE (pumpUntil ([&] { return find ("undo").isEnabled() && find ("redo").isEnabled(); }));

    // All that a button's click can change, by name: the parameters, every switch and lit
    // button, the processor's set-all target and undo history, the menus, dialogs and
    // messages the editor asked for, learn mode, the tab shown, and the MIDI the next block
    // sends (the panic's CC 123).
    std::vector<juce::Button*> allButtons;
    const auto state = [&]
    {
        std::map<juce::String, juce::String> s;
        for (auto* p : processor->getParameters())
            s[dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID] = juce::String (p->getValue());
        for (size_t i = 0; i < allButtons.size(); ++i)
            s["button " + juce::String ((int) i) + " " + nameOf (*allButtons[i])] = allButtons[i]->getToggleState() ? "on" : "off";
        s["set-all target"] = juce::String (processor->getSetAllTarget());
        s["undo"] = find ("undo").isEnabled() ? "enabled" : "disabled";
        s["redo"] = find ("redo").isEnabled() ? "enabled" : "disabled";
        s["menus"] = juce::String ((int) scripted.menus.size());
        s["dialogs"] = juce::String ((int) scripted.dialogs.size());
        s["messages"] = juce::String ((int) scripted.messages.size());
        s["opened"] = juce::String ((int) scripted.opened.size());
        s["learn mode"] = editor->isMidiLearnMode() ? "on" : "off";
        s["tab"] = juce::String (tabs.getCurrentTabIndex());
        juce::MidiBuffer midi;
        processor->getEngine().processSamples (midi, 1, false, false);
        s["MIDI events"] = juce::String (midi.getNumEvents());
        return s;
    };
    const auto changes = [] (const std::map<juce::String, juce::String>& before, const std::map<juce::String, juce::String>& after)
    {
        juce::StringArray changed;
        for (const auto& [name, value] : after)
            if (before.at (name) != value)
                changed.add (name + ": " + before.at (name) + " -> " + value);
        return changed.joinIntoString (", ");
    };

    juce::StringArray clicked;

    for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
    {
        showTab (tab);

        // Every button on show that the pointer reaches at its centre.
        allButtons.clear();
        std::vector<juce::Button*> reachable;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->isShowing())
                {
                    allButtons.push_back (b);
                    auto* hit = editor->getComponentAt (centreOf (inEditor (*b)));
                    if (b->isEnabled() && (hit == b || b->isParentOf (hit)))
                        reachable.push_back (b);
                }
                collect (*child);
            }
        };
        collect (*editor);

        // Learn mode last: a right click that turned it on would leave the rest to the learn
        // menu.
        std::stable_partition (reachable.begin(), reachable.end(), [] (auto* b) { return b->getComponentID() != "midilearn"; });

        for (auto* b : reachable)
        {
            SCOPED_TRACE ("tab " + juce::String (tab) + " " + nameOf (*b));
            const auto before = state();
            const ClickCounter counter (*b);
            mouse->click (centreOf (inEditor (*b)), KoDesktopMouse::right);
            pump (10);
            EXPECT_EQ (counter.clicks, 0);
            EXPECT_EQ (changes (before, state()), "");
            clicked.add (b->getComponentID());
        }
    }

    // Among them the ones a right click was seen to work: randomize the notes, the panic,
    // the set-all minimum and maximum, undo and redo.
    for (const auto* id : { "rnd_seq1_note", "midipanic", "setall_row1_button0", "setall_row1_button6", "undo", "redo" })
        EXPECT_TRUE (clicked.contains (id)) << id;
}

TEST_F (EditorMouseTest, InLearnModeALeftPressIsOneChangeGesture)
{
    openInWindow();
    showTab (0);
    mouse->click (centreOf (inEditor (find ("midilearn"))));
    ASSERT_TRUE (editor->isMidiLearnMode());

    // Two knobs and a number box dragged up from their bottoms, a switch clicked, two
    // selectors clicked at their middles from their first positions.
    const struct { const char* id; bool inParent; bool drag; } controls[] = {
        { "vardelo_row1_step5note", false, true },
        { "vardelo_row1_step5velo", true, true },
        { "vardelo_row2_outputmin", false, true },
        { "vardelo_row1_step5tie", false, false },
        { "vardelo_row1_seqdir", false, false },
        { "vardelo_row1_step5oct", false, false },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.id);
        auto& control = find (c.id);
        const auto at = centreOf (inEditor (c.inParent ? *control.getParentComponent() : control));
        const GestureCounter gestures (*processor->getValueTreeState().getParameter (c.id));
        setPlainAsHost (c.id, 0.0f);
        const auto before = plainValue (c.id);

        mouse->press (at);
        if (c.drag)
            mouse->dragTo (at + Point (0, -30));
        mouse->release (c.drag ? at + Point (0, -30) : at);

        EXPECT_NE (plainValue (c.id), before) << "the press worked the control";
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
    EXPECT_TRUE (probe().shownFor.isEmpty());
}
