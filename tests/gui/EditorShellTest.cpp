// The editor window, the main panel, the mode panel and the snapshot selector: layout as a
// function of the size, actions of the header and the copy-and-paste bar, themes, the tab
// that survives reopening, and the look shared by several open editors.

#include "KoEditorHarness.h"
#include "gui/KoLearnClickCatcher.h"

#include "core/KoSettingsFiles.h"
#include "gui/KoVARDELO_Palette.h"

namespace
{
using Rect = juce::Rectangle<int>;

// One expected rectangle for the component whose ID is `path`, checked after the editor has been
// set to width x height.
struct LayoutCase
{
    int width, height;
    // Component ID handed to the fixture's find(), so it must match the ID the editor gives the
    // header or bottom-bar control.
    const char* path;
    Rect expected;
};

// 1252 x 760 from the design; 500 x 304 (the smallest window) worked out by hand from the
// same formulas.
const LayoutCase headerLayout[] =
{
    { 1252, 760, "button_preset",       { 583, 10, 250, 26 } },
    { 1252, 760, "plugin_menu",         { 492, 10, 85, 26 } },
    { 1252, 760, "button_preset_left",  { 839, 10, 25, 26 } },
    { 1252, 760, "button_preset_right", { 870, 10, 25, 26 } },
    { 1252, 760, "undo",                { 188, 9, 38, 32 } },
    { 1252, 760, "redo",                { 231, 9, 38, 32 } },
    { 1252, 760, "Mute",                { 920, 10, 53, 25 } },
    { 1252, 760, "midilearn",           { 985, 10, 74, 25 } },
    { 1252, 760, "midipanic",           { 1071, 10, 53, 25 } },
    { 1252, 760, "copypaste_copy",      { 643, 731, 44, 20 } },
    { 1252, 760, "copypaste_paste",     { 722, 731, 44, 20 } },
    { 1252, 760, "copypaste_push",      { 801, 731, 44, 20 } },

    { 500, 304, "button_preset",        { 232, 4, 100, 11 } },
    { 500, 304, "plugin_menu",          { 196, 4, 34, 11 } },
    { 500, 304, "button_preset_left",   { 334, 4, 10, 11 } },
    { 500, 304, "button_preset_right",  { 346, 4, 10, 11 } },
    { 500, 304, "undo",                 { 75, 4, 15, 13 } },
    { 500, 304, "redo",                 { 92, 4, 15, 13 } },
    { 500, 304, "Mute",                 { 368, 4, 21, 10 } },
    { 500, 304, "midilearn",            { 394, 4, 30, 10 } },
    { 500, 304, "midipanic",            { 429, 4, 21, 10 } },
    { 500, 304, "copypaste_copy",       { 256, 292, 18, 8 } },
    { 500, 304, "copypaste_paste",      { 287, 292, 18, 8 } },
    { 500, 304, "copypaste_push",       { 318, 292, 18, 8 } },
};

// Expected layout of the body at one editor size. The row and tab rectangles are relative to the
// mode panel, and the corner is relative to the editor.
struct BodyCase
{
    int width, height;
    Rect modePanel, row1, row2, row3, tabs, corner;
    int tabDepth;
};

// The rows stack with one-pixel gaps. At 1252 x 760, row1 ends at 5 + 281 = 286, row2 starts at
// 287, row3 at 431 and the tabs at 575, ending at 705 inside the 714-high mode panel. The mode
// panel starts below a header 46 high at this size, 41 at 1126 and 18 at 500.
const BodyCase bodyLayout[] =
{
    { 1252, 760, { 0, 46, 1252, 714 }, { 5, 5, 1242, 281 }, { 5, 287, 1242, 143 }, { 5, 431, 1242, 143 },
      { 5, 575, 1242, 130 }, { 1227, 735, 23, 23 }, 27 },
    { 1126, 684, { 0, 41, 1126, 643 }, { 5, 5, 1116, 252 }, { 5, 258, 1116, 129 }, { 5, 388, 1116, 129 },
      { 5, 518, 1116, 116 }, { 1104, 662, 20, 20 }, 24 },
    { 500, 304, { 0, 18, 500, 286 }, { 2, 2, 496, 112 }, { 2, 115, 496, 57 }, { 2, 173, 496, 57 },
      { 2, 231, 496, 46 }, { 489, 293, 9, 9 }, 11 },
};
} // namespace

// Uses the fixture's openEditor, closeEditor, find, findAs, pump and setPlainAsHost. Each test
// body starts from a fresh processor.
class EditorShellTest : public KoEditorFixture {};

// setSize runs before each lookup, so every row checks the layout the editor computed for that
// row's size, whatever the previous row left.
TEST_F (EditorShellTest, HeaderAndBottomBarFollowTheSize)
{
    openEditor();

    for (const auto& c : headerLayout)
    {
        // Names the control and width in a failure message, since all 24 rows share one loop.
        SCOPED_TRACE (juce::String (c.path) + " at " + juce::String (c.width));
        editor->setSize (c.width, c.height);
        EXPECT_EQ (find (c.path).getBounds(), c.expected);
    }
}

// All three sizes keep the tab bar at the bottom. Its depth shrinks with the size: 27, 24, 11.
TEST_F (EditorShellTest, BodyTabsAndResizeCornerFollowTheSize)
{
    openEditor();

    for (const auto& c : bodyLayout)
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, c.height);
        auto& mode = editor->getMainPanel().getModePanel();
        EXPECT_EQ (mode.getBounds(), c.modePanel);
        EXPECT_EQ (mode.getRow1Panel().getBounds(), c.row1);
        EXPECT_EQ (mode.getValueRowPanel (0).getBounds(), c.row2);
        EXPECT_EQ (mode.getValueRowPanel (1).getBounds(), c.row3);
        EXPECT_EQ (mode.getTabView().getBounds(), c.tabs);
        EXPECT_EQ (mode.getTabView().getTabBarDepth(), c.tabDepth);
        EXPECT_EQ (mode.getTabView().getOrientation(), juce::TabbedButtonBar::TabsAtBottom);
        EXPECT_EQ (editor->getResizeCorner().getBounds(), c.corner);

        // The snapshot selector keeps its design bounds and is scaled with the width.
        auto& selector = editor->getMainPanel().getSnapshotSelector();
        // The bounds stay at the design values at every size, and only the transform below carries
        // the size.
        EXPECT_EQ (selector.getBounds(), Rect (286, 730, 249, 22));
        // For example, at 500 wide the scale is 500 / 1252, about 0.399, and at 1126 it is about
        // 0.899.
        const float s = (float) c.width / 1252.0f;
        // Compared with ==, not within a tolerance, so the editor must compute the factor as this
        // float division does.
        EXPECT_TRUE (selector.getTransform() == juce::AffineTransform::scale (s));
    }
}

TEST_F (EditorShellTest, OpensAtTheStoredSizeAndResizesWithinTheLimitsAtTheAspectRatio)
{
    // Stored before the editor is created, so the editor must read it while opening.
    processor->setWindowSize (1252, 760);
    openEditor();
    EXPECT_EQ (editor->getWidth(), 1252);
    EXPECT_EQ (editor->getHeight(), 760);

    auto& limits = editor->getSizeConstrainer();
    EXPECT_EQ (limits.getMinimumWidth(), 500);
    EXPECT_EQ (limits.getMinimumHeight(), 304);
    // The maxima are five times the design size: 5 x 1252 = 6260 and 5 x 760 = 3800.
    EXPECT_EQ (limits.getMaximumWidth(), 6260);
    EXPECT_EQ (limits.getMaximumHeight(), 3800);
    // The smallest size keeps nearly the same ratio: 500 / 304 is about 1.645, against 1252 / 760,
    // about 1.647. That is why the loop below allows 0.01.
    EXPECT_NEAR (limits.getFixedAspectRatio(), 1252.0 / 760.0, 1e-9);

    // A drag of the corner far below the minimum or above the maximum stays inside.
    for (auto wanted : { Rect (0, 0, 200, 100), Rect (0, 0, 9000, 9000), Rect (0, 0, 900, 300) })
    {
        auto bounds = wanted;
        // The flags say only the bottom and right edges move, as a drag of the resize corner does.
        // 200 x 100 and 900 x 300 are each below a minimum, and 9000 x 9000 is above both maxima.
        limits.checkBounds (bounds, editor->getBounds(), juce::Desktop::getInstance().getDisplays().getTotalBounds (true),
                            false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 500);
        EXPECT_LE (bounds.getWidth(), 6260);
        EXPECT_GE (bounds.getHeight(), 304);
        EXPECT_LE (bounds.getHeight(), 3800);
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 1252.0 / 760.0, 0.01);
    }
}

TEST_F (EditorShellTest, WindowSizeIsWrittenWhenItChangesOnly)
{
    openEditor (1126, 684);
    const auto file = processor->getSettingsFile();

    // Unchanged: the timer writes nothing.
    ASSERT_TRUE (file.deleteFile());
    // The timer callback is called directly with the window-size id, so the test needs no real
    // timer to fire.
    editor->timerCallback (KovardeloAudioProcessorEditor::kWindowSizeTimerId);
    EXPECT_FALSE (file.existsAsFile());

    editor->setSize (1252, 760);
    editor->timerCallback (KovardeloAudioProcessorEditor::kWindowSizeTimerId);
    ASSERT_TRUE (file.existsAsFile());
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1252);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 760);

    // A new processor (and editor) opens at that size.
    KovardeloAudioProcessor other;
    // The size written by the old editor comes back through the shared settings file.
    EXPECT_EQ (other.getWindowSize(), (KoWindowSize { 1252, 760 }));
}

TEST_F (EditorShellTest, SkinColourSelectsTheThemeAndOutOfRangeGivesDefault)
{
    // Skins 0 to 4 map to 3000 plus the skin, for example 2 to 3002 and 4 to 3004. Skin 5 and -1
    // fall outside and give 3000.
    for (auto [skin, theme] : { std::pair { 2, 3002 }, { 4, 3004 }, { 5, 3000 }, { -1, 3000 }, { 0, 3000 } })
    {
        SCOPED_TRACE (skin);
        // Set before openEditor, so each iteration's editor reads the skin as it opens.
        processor->setSkinColor (skin);
        openEditor();
        auto& main = editor->getMainPanel();
        EXPECT_EQ (main.getThemeId(), theme);
        // The theme reaches every panel below the main panel.
        EXPECT_EQ (main.getModePanel().getThemeId(), theme);
        EXPECT_EQ (main.getModePanel().getMidiPanel().getThemeId(), theme);
        EXPECT_EQ (main.getSnapshotSelector().getThemeId(), theme);
        // The tab view colours tab 2 with palette entry 1 of the active theme.
        EXPECT_EQ (main.getModePanel().getTabView().getTabBackgroundColour (2),
                   juce::Colour (KoVARDELO_Palette::colourFor (theme, 1)));
    }
}

TEST_F (EditorShellTest, UndoRedoPanicAndMidiLearnActFromTheHeader)
{
    openEditor();
    auto& undo = findAs<juce::Button> ("undo");
    auto& redo = findAs<juce::Button> ("redo");

    // Until the first refresh both buttons show the disabled text colour.
    EXPECT_EQ (undo.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff282828));

    // A transaction is begun on both sides of the change, so the swing edit is closed as one step
    // that undo can reverse.
    processor->beginNewUndoTransaction();
    setPlainAsHost ("vardelo_swing_amount", 0.4f);
    processor->beginNewUndoTransaction();
    // The buttons' enabled state follows the processor's undo state only when this timer refreshes
    // them.
    editor->timerCallback (KovardeloAudioProcessorEditor::kUndoRedoTimerId);
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_EQ (undo.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffcccccc));
    EXPECT_FALSE (redo.isEnabled());

    const float before = plainValue ("vardelo_swing_amount");
    editor->buttonClicked (&undo);
    EXPECT_NE (plainValue ("vardelo_swing_amount"), before);
    // The redo button is enabled only after a refresh, so undo alone does not turn it on.
    editor->timerCallback (KovardeloAudioProcessorEditor::kUndoRedoTimerId);
    EXPECT_TRUE (redo.isEnabled());
    editor->buttonClicked (&redo);
    EXPECT_FLOAT_EQ (plainValue ("vardelo_swing_amount"), before);

    auto& learn = findAs<juce::Button> ("midilearn");
    EXPECT_FALSE (editor->isMidiLearnMode());
    // The synchronous notification runs the editor's listener before the check on the next line.
    learn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (editor->isMidiLearnMode());
    learn.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (editor->isMidiLearnMode());

    // Panic: the next block sends all notes off.
    processor->prepareToPlay (44100.0, 256);
    auto runBlock = [this]
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        int allNotesOff = 0;
        for (const auto m : midi)
            allNotesOff += m.getMessage().isAllNotesOff() ? 1 : 0;
        return allNotesOff;
    };
    // The first block runs whatever is already pending, so the zero count next shows that nothing
    // stray remains before panic.
    runBlock();
    EXPECT_EQ (runBlock(), 0);
    editor->buttonClicked (&findAs<juce::Button> ("midipanic"));
    EXPECT_GT (runBlock(), 0);
}

TEST_F (EditorShellTest, CopyAndPasteCopiesOnlyBetweenTwoChosenSnapshots)
{
    openEditor();
    // Until the combos' initial "--" selection has been delivered, the copy and paste targets are
    // not yet reset to -1.
    pump (30);   // the combos' "--" reaches the editor asynchronously
    EXPECT_EQ (editor->getCopyFromSnapshot(), -1);
    EXPECT_EQ (editor->getPasteToSnapshot(), -1);

    auto& copy = findAs<juce::ComboBox> ("copypaste_copy");
    auto& paste = findAs<juce::ComboBox> ("copypaste_paste");
    auto& push = findAs<juce::Button> ("copypaste_push");

    // Snapshot 1 (index 0, current) gets a different first note than snapshot 3.
    setPlainAsHost ("vardelo_row1_step1note", 7.0f);
    // The value of snapshot index 0 for the first parameter, used below to tell whether a copy
    // reached index 2.
    const float inSnapshot0 = processor->getSnapshotValue (0, 0);
    ASSERT_NE (inSnapshot0, processor->getSnapshotValue (2, 0));

    // Item 1 is "--", and item n picks snapshot index n - 2. So { 2, 4 } copies index 0 to index
    // 2. A "--" on either side, or the same snapshot on both, must copy nothing.
    struct Case { int copyId, pasteId; bool copies; };
    for (const auto& c : { Case { 1, 4, false }, Case { 2, 1, false }, Case { 4, 4, false }, Case { 2, 4, true } })
    {
        SCOPED_TRACE (juce::String (c.copyId) + " -> " + juce::String (c.pasteId));
        copy.setSelectedId (c.copyId, juce::sendNotificationSync);
        paste.setSelectedId (c.pasteId, juce::sendNotificationSync);
        editor->buttonClicked (&push);
        EXPECT_EQ (processor->getSnapshotValue (2, 0) == inSnapshot0, c.copies);
        // The main panel's timer, which clears the choices later, starts only on an effective
        // push.
        EXPECT_EQ (editor->getMainPanel().isTimerRunning(), c.copies);
        // Without an effective push the choices stay.
        EXPECT_EQ (copy.getSelectedId(), c.copyId);
    }

    // 100 ms after the push both choices return to "--".
    pumpUntil ([&] { return ! editor->getMainPanel().isTimerRunning() && copy.getSelectedId() == 1 && paste.getSelectedId() == 1; });
    EXPECT_EQ (copy.getSelectedId(), 1);
    EXPECT_EQ (paste.getSelectedId(), 1);
    EXPECT_EQ (editor->getCopyFromSnapshot(), -1);
    EXPECT_EQ (editor->getPasteToSnapshot(), -1);
    EXPECT_FALSE (editor->getMainPanel().isTimerRunning());
}

TEST_F (EditorShellTest, SnapshotSelectorLightsTheCurrentSnapshotAndTakesEveryPress)
{
    openEditor (1252, 760);
    auto& selector = editor->getMainPanel().getSnapshotSelector();
    auto& slider = selector.getSelectorSlider();

    // The indicator buttons lie under the slider, which is the top-most child.
    EXPECT_EQ (selector.getChildren().getLast(), &slider);
    // A point over an indicator button still hits the slider, which is why the slider alone
    // receives the presses.
    EXPECT_EQ (selector.getComponentAt (110, 10), &slider);

    // Presses at the left end, on the middle of "4" and at the right end.
    auto press = [&] (float x)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> p (x, 10.0f);
        const auto now = juce::Time::getCurrentTime();
        juce::MouseEvent e (source, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0, 0, 0, 0,
                            &slider, &slider, now, p, now, 1, false);
        slider.mouseDown (e);
        slider.mouseUp (e.withNewPosition (p));
        // Gives the parameter change made by the press time to arrive before it is read.
        pump (5);
        return plainValue ("vardelo_snapshot");
    };

    // 0.5 lies at the far left, in the first of the eight snapshots.
    EXPECT_FLOAT_EQ (press (0.5f), 0.0f);
    // 2 + 3 x 31 + 14 - 2 = 107, the middle of the fourth indicator, which gives snapshot index 3.
    EXPECT_FLOAT_EQ (press (2.0f + 3 * 31.0f + 14.0f - 2.0f), 3.0f);   // "4": 2 + 31 * 3 in the panel
    // 246.5 lies just inside the 249-wide selector, in the last snapshot, index 7.
    EXPECT_FLOAT_EQ (press (246.5f), 7.0f);

    // Host automation to 5 lights "6" and only it.
    setPlainAsHost ("vardelo_snapshot", 5.0f);
    pump (20);
    // Exactly one button is lit: index 5, labelled "6", and the other seven are off.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (selector.getSnapshotButton (i).getToggleState(), i == 5) << i;
}

TEST_F (EditorShellTest, SelectedTabSurvivesReopeningTheEditor)
{
    openEditor();
    auto tabs = [this]() -> juce::TabbedComponent& { return editor->getMainPanel().getModePanel().getTabView(); };
    EXPECT_EQ (tabs().getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs().getTabNames(), juce::StringArray ({ "SEQ Settings", "LFO", "Midi" }));

    // A tab chosen (as its button does) and the editor closed at once, before any message
    // or poll has run: the new editor opens on it.
    tabs().getTabbedButtonBar().setCurrentTabIndex (2);
    EXPECT_EQ (processor->selectedEditorTab, 2);
    closeEditor();
    EXPECT_EQ (processor->selectedEditorTab, 2);
    openEditor();
    EXPECT_EQ (tabs().getCurrentTabIndex(), 2);

    tabs().getTabbedButtonBar().setCurrentTabIndex (1);
    closeEditor();
    openEditor();
    EXPECT_EQ (tabs().getCurrentTabIndex(), 1);

    // A remembered index outside the tabs opens with none current, and -1 is written back.
    closeEditor();
    // Index 7 is past the three tabs. The editor leaves no tab current and writes -1 back to the
    // processor.
    processor->selectedEditorTab = 7;
    openEditor();
    EXPECT_EQ (tabs().getCurrentTabIndex(), -1);
    EXPECT_EQ (processor->selectedEditorTab, -1);
}

TEST_F (EditorShellTest, RetriggerAndNoteCombosStoreTheirSettings)
{
    openEditor();

    // Each case gives the combo ID, the item chosen, how to read the stored value back, and the
    // value expected. For the retrigger notes, item 1 stores -1, item 2 stores 0 and item 62
    // stores 60.
    struct Case { const char* id; int itemId; std::function<int()> stored; int expected; };
    const Case cases[] =
    {
        { "midiReTrigger_assignedNote1", 1,  [this] { return processor->getRetriggerNote (0); }, -1 },
        { "midiReTrigger_assignedNote2", 62, [this] { return processor->getRetriggerNote (1); }, 60 },
        { "midiReTrigger_assignedNote3", 2,  [this] { return processor->getRetriggerNote (2); }, 0 },
        { "basemidinote",                4,  [this] { return processor->getBaseMidiNote(); }, 48 },
        { "miditransp_assignmenu",       6,  [this] { return processor->getTransposeAssignedNote(); }, 72 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A stand-alone box carrying only the matching component ID. The editor's handling
        // therefore goes by that ID and the selected item, not by which combo instance changed.
        juce::ComboBox box;
        box.setComponentID (c.id);
        for (int id = 1; id <= 129; ++id)
            box.addItem (juce::String (id), id);
        box.setSelectedId (c.itemId, juce::dontSendNotification);
        editor->comboBoxChanged (&box);
        EXPECT_EQ (c.stored(), c.expected);
    }

    // Stored in the settings file: a new instance reads them back.
    KovardeloAudioProcessor other;
    EXPECT_EQ (other.getRetriggerNote (1), 60);
    EXPECT_EQ (other.getBaseMidiNote(), 48);
}

TEST_F (EditorShellTest, EveryDispatchedIdentifierIsKnown)
{
    openEditor();
    const auto ids = editor->getButtonIdentifiers();

    for (auto id : { "midilearn", "copypaste_push", "undo", "redo", "midipanic", "retrig_seq1", "retrig_seq3",
                     "customScale_save", "customScale_load", "seqmode2_rndrststep_step1_rnd",
                     "seqmode2_rndrststep_step16_rst", "row2_knob_rnd", "row3_onoff_rst", "setall_row1_button0",
                     "setall_row3_button6", "plugin_menu", "button_preset", "button_preset_left", "button_preset_right" })
        EXPECT_TRUE (ids.contains (id)) << id;

    // 75 identifiers in all. The two absent names below mark the edges of the numbered families:
    // rows 1 to 3 and steps 1 to 16.
    EXPECT_EQ (ids.size(), 5 + 3 + 2 + 32 + 8 + 21 + 4);
    EXPECT_FALSE (ids.contains ("setall_row4_button0"));
    EXPECT_FALSE (ids.contains ("seqmode2_rndrststep_step17_rnd"));
}

//==============================================================================
class TwoEditorsTest : public ::testing::TestWithParam<bool> {};

TEST_P (TwoEditorsTest, DefaultLookStaysOursWhileAnyEditorIsOpen)
{
    const bool firstClosesFirst = GetParam();
    // True only while the process-wide default LookAndFeel is the plugin's custom class.
    auto isOurs = [] { return dynamic_cast<KOVARDELO_CustomLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };

    // Before any editor exists the default look is the framework's own.
    EXPECT_FALSE (isOurs());
    {
        KovardeloAudioProcessor p1, p2;
        std::unique_ptr<juce::AudioProcessorEditor> e1 (p1.createEditor());
        std::unique_ptr<juce::AudioProcessorEditor> e2 (p2.createEditor());
        EXPECT_TRUE (isOurs());

        auto& first = firstClosesFirst ? e1 : e2;
        auto& second = firstClosesFirst ? e2 : e1;
        (first.get() == e1.get() ? p1 : p2).editorBeingDeleted (first.get());
        first = nullptr;
        EXPECT_TRUE (isOurs());

        (second.get() == e1.get() ? p1 : p2).editorBeingDeleted (second.get());
        second = nullptr;
        // The default returns only after the last open editor has closed, whichever order the two
        // close in.
        EXPECT_FALSE (isOurs());
    }
}

// Runs the test with each editor closing first.
INSTANTIATE_TEST_SUITE_P (BothOrders, TwoEditorsTest, ::testing::Bool());

//==============================================================================
namespace
{
// Records the learn popup instead of showing it.
struct LearnProbeProcessor : KovardeloAudioProcessor
{
    // IDs of the controls a learn menu was asked for, in order.
    juce::StringArray shownFor;

    // Replaces the popup with a record, so the test needs no menu on screen.
    void showLearnMenu (juce::Component&, juce::Rectangle<int>, const juce::String& id) override { shownFor.add (id); }
};
} // namespace

TEST (EditorMidiLearnTest, RightPressesNeverReachAControlAndOpenTheLearnMenuInLearnMode)
{
    LearnProbeProcessor processor;
    std::unique_ptr<KovardeloAudioProcessorEditor> editor (
        dynamic_cast<KovardeloAudioProcessorEditor*> (processor.createEditor()));
    // The editor is made visible because getComponentAt finds nothing inside a hidden component.
    editor->setVisible (true);

    // A control carrying a parameter identifier, inside the main panel.
    juce::Slider swing;
    swing.setComponentID ("vardelo_swing_amount");
    editor->getMainPanel().addAndMakeVisible (swing);
    swing.setBounds (10, 100, 50, 50);

    // The catcher is expected among the editor's direct children, above the main panel.
    KoLearnClickCatcher* catcher = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* c = dynamic_cast<KoLearnClickCatcher*> (child))
            catcher = c;
    ASSERT_NE (catcher, nullptr);

    // A right press at the control, as the framework dispatches it: to the component the
    // editor finds under the pointer, with the right button recorded as down.
    const juce::ScopedValueSetter<juce::ModifierKeys> rightDown (juce::ModifierKeys::currentModifiers,
                                                                juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    const auto at = editor->getLocalPoint (&swing, juce::Point<int> (20, 20));
    const auto rightPress = [&]
    {
        // Hit-tests the way the framework picks a mouse target, so the catcher wins only where its
        // own hit test claims the point.
        auto* target = editor->getComponentAt (at);
        const auto p = target->getLocalPoint (editor.get(), at).toFloat();
        const auto now = juce::Time::getCurrentTime();
        target->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::currentModifiers,
                                             1.0f, 0, 0, 0, 0, target, target, now, p, now, 1, false));
        return target;
    };

    // Out of learn mode the press is taken from the control, and goes nowhere.
    EXPECT_EQ (rightPress(), catcher);
    EXPECT_TRUE (processor.shownFor.isEmpty());

    auto* learn = koFindDescendant (*editor, "midilearn");
    ASSERT_NE (learn, nullptr);
    dynamic_cast<juce::Button*> (learn)->setToggleState (true, juce::sendNotificationSync);
    // In learn mode the same press records the ID of the control under the pointer.
    EXPECT_EQ (rightPress(), catcher);
    EXPECT_EQ (processor.shownFor, juce::StringArray ({ "vardelo_swing_amount" }));

    // Any other press reaches the control.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // With only the left button down, the catcher lets the point through to the control.
    EXPECT_EQ (editor->getComponentAt (at), &swing);

    // The slider is detached and the processor told about the editor before either is destroyed at
    // the end of the scope.
    editor->getMainPanel().removeChildComponent (&swing);
    processor.editorBeingDeleted (editor.get());
}
