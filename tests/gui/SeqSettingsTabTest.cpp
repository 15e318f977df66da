// The "SEQ Settings" tab: the custom-scale switch, the scale keyboard, the whole-step
// knobs, the custom-scale panel, and layout.

#include "KoEditorHarness.h"

#include "gui/KoVARDELO_SnapKnobs.h"
#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"

// The tests build on KoEditorFixture's openEditor, setPlainAsHost, plainValue, pump, pumpUntil and
// findAs. The helpers below read the first SEQ settings unit of the open editor.
class SeqSettingsTabTest : public KoEditorFixture
{
protected:
    // This goes through the open editor's main, mode and SEQ settings panels to unit index 0, so
    // it needs openEditor to have run. Tests that build their own units do not use it.
    KoVARDELO_SeqRowSettingPanelUnit& row1()
    {
        return editor->getMainPanel().getModePanel().getSeqSettingsPanel().getUnit (0);
    }

    // Which of the two panels shows: 0 root and scale, 1 custom scale, -1 neither or both.
    int shownScalePanel()
    {
        const bool rootScale = row1().getRootScalePanel()->isVisible();
        const bool custom = row1().getCustomScalePanel()->isVisible();
        // A clear answer needs exactly one panel visible. With custom shown and root hidden it
        // gives 1. Both shown, as while switching, or both hidden gives -1.
        return rootScale != custom ? (custom ? 1 : 0) : -1;
    }

    static constexpr int poll = 300; // more than the 200 ms poll, to see that nothing changes
};

// Both directions are checked. A host write of 1 switches the shown panel after a poll. Turning
// the editor's button off writes 0 to the parameter, and the panel then follows.
TEST_F (SeqSettingsTabTest, CustomScaleSwitchFollowsHostAndToggleBothWays)
{
    openEditor();
    EXPECT_EQ (shownScalePanel(), 0);

    setPlainAsHost ("vardelo_customscale", 1.0f);
    EXPECT_TRUE (pumpUntil ([this] { return shownScalePanel() == 1; }));

    // sendNotificationSync runs the button's listeners inside this call, so the parameter can be
    // read on the next line without pumping.
    findAs<juce::Button> ("Custom Scale").setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (plainValue ("vardelo_customscale"), 0.0f);
    EXPECT_TRUE (pumpUntil ([this] { return shownScalePanel() == 0; }));
}

// The parameter is on before the editor exists, yet the first layout shows root and scale. Only
// the poll switches the panel, so this waits rather than checking at once.
TEST_F (SeqSettingsTabTest, CustomScaleOnAtOpenShowsAfterTheFirstPoll)
{
    setPlainAsHost ("vardelo_customscale", 1.0f);
    openEditor();
    EXPECT_EQ (shownScalePanel(), 0) << "the first layout shows root and scale";
    EXPECT_TRUE (pumpUntil ([this] { return shownScalePanel() == 1; }));
}

TEST_F (SeqSettingsTabTest, PresetWithCustomScaleSwitchesThePanel)
{
    // The state is saved with the custom scale on, then the parameter is turned off, so the editor
    // opens showing root and scale.
    setPlainAsHost ("vardelo_customscale", 1.0f);
    juce::MemoryBlock preset;
    processor->getStateInformation (preset);
    setPlainAsHost ("vardelo_customscale", 0.0f);

    openEditor();
    // A full poll passes first, so the 0 checked below is the settled state and not just the first
    // layout.
    pump (poll);
    ASSERT_EQ (shownScalePanel(), 0);

    // Loading the state turns the custom scale on without any setPlainAsHost write, and the panel
    // must still follow it.
    processor->setStateInformation (preset.getData(), (int) preset.getSize());
    EXPECT_TRUE (pumpUntil ([this] { return shownScalePanel() == 1; }));
}

TEST_F (SeqSettingsTabTest, KeyboardLightsTheScale)
{
    // Each case holds the plain root and scale values and the pitch classes, 0 to 11, that must be
    // lit on channel 1 of the keyboard state.
    struct Case { float root, scale; std::vector<int> keys; };
    const Case cases[] =
    {
        { 2.0f, 1.0f, { 1, 2, 4, 6, 7, 9, 11 } },                       // D major
        { 0.0f, 0.0f, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },       // chromatic
        { 12.0f, 1.0f, { 1, 3, 4, 6, 8, 10, 11 } },                     // the range's top plays B: B major
    };

    openEditor();
    const auto& keys = row1().getRootScalePanel()->getKeyboardState();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.root);
        setPlainAsHost ("vardelo_row1_root", c.root);
        setPlainAsHost ("vardelo_row1_scale", c.scale);
        const auto lit = [&] (int k) { return std::find (c.keys.begin(), c.keys.end(), k) != c.keys.end(); };
        // The result of pumpUntil is ignored. The loop below reports each wrong key by its number,
        // which a single false could not.
        pumpUntil ([&]
        {
            for (int k = 0; k < 12; ++k)
                if (keys.isNoteOn (1, k) != lit (k))
                    return false;

            return true;
        });

        for (int k = 0; k < 12; ++k)
            EXPECT_EQ (keys.isNoteOn (1, k), lit (k)) << "key " << k;
    }
}

// Each knob drops the fraction and clamps to its range. For example, tp turns 11.7 into 11 and 30
// into 24, goct turns 7 into 4, and the knob range turns 9 into 4.
TEST (SeqSettingsKnobs, SnapToWholeSteps)
{
    KoVARDELO_GuiCommon::SnapKnobTp tp ("tp");
    KoVARDELO_GuiCommon::SnapKnobGoct goct ("goct");
    KoVARDELO_GuiCommon::SnapKnobKnobRange range ("knobRange");
    const auto drag = juce::Slider::DragMode::absoluteDrag;

    struct Case { juce::Slider* knob; double attempted, snapped; };
    const Case cases[] =
    {
        { &tp, 11.7, 11.0 }, { &tp, 0.99, 0.0 }, { &tp, -3.0, 0.0 }, { &tp, 2.0, 2.0 }, { &tp, 23.99, 23.0 }, { &tp, 30.0, 24.0 },
        { &goct, 3.99, 3.0 }, { &goct, 4.0, 4.0 }, { &goct, 7.0, 4.0 }, { &goct, 0.5, 0.0 },
        { &range, 1.0, 1.0 }, { &range, 9.0, 4.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.knob->snapValue (c.attempted, drag), c.snapped) << c.knob->getName() << " " << c.attempted;
}

// The twelve key bounds are recorded before the root changes, and every key must keep its
// rectangle afterwards.
TEST_F (SeqSettingsTabTest, CustomRootChangeMovesNoKey)
{
    openEditor();
    auto& panel = *row1().getCustomScalePanel();
    std::vector<juce::Rectangle<int>> before;
    for (int i = 0; i < 12; ++i)
        before.push_back (panel.getKey (i).getBounds());

    // ComboBox ids start at 1, so item id 8 writes root value 7.
    findAs<juce::ComboBox> ("custom_root").setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (plainValue ("vardelo_customscaleroot"), 7.0f);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (panel.getKey (i).getBounds(), before[(size_t) i]) << "key " << i;
}

// The custom-scale panel must pass save and load clicks to the listener given at construction, by
// component ID and in click order. The editor must also list both identifiers.
TEST_F (SeqSettingsTabTest, SaveAndLoadReportToTheButtonListener)
{
    struct Recorder : juce::Button::Listener
    {
        juce::StringArray clicked;
        void buttonClicked (juce::Button* b) override    { clicked.add (b->getComponentID()); }
    } recorder;

    KoVARDELO_CustomScalePanel panel (processor->getValueTreeState(), &recorder);
    // triggerClick delivers the click asynchronously, so pump runs before the recorder is read.
    dynamic_cast<juce::Button*> (koFindDescendant (panel, "customScale_save"))->triggerClick();
    dynamic_cast<juce::Button*> (koFindDescendant (panel, "customScale_load"))->triggerClick();
    pump (20);
    EXPECT_EQ (recorder.clicked, juce::StringArray ({ "customScale_save", "customScale_load" }));

    openEditor();
    EXPECT_TRUE (editor->getButtonIdentifiers().contains ("customScale_save"));
    EXPECT_TRUE (editor->getButtonIdentifiers().contains ("customScale_load"));
}

// The units are built directly with a null listener and indices 0 and 1, and they lay out on
// setSize. The tables give the expected bounds at two sizes for each.
TEST_F (SeqSettingsTabTest, LayoutFollowsTheUnitSize)
{
    KoVARDELO_SeqRowSettingPanelUnit row1Unit (processor->getValueTreeState(), nullptr, 0);
    KoVARDELO_SeqRowSettingPanelUnit row2Unit (processor->getValueTreeState(), nullptr, 1);

    struct Row1 { int W, H; juce::Rectangle<int> swing, polarity, rootScale, toggle; };
    const Row1 row1Sizes[] =
    {
        { 600, 150, { 303, 27, 62, 62 }, { 312, 5, 44, 15 }, { 391, 41, 190, 101 }, { 510, 6, 72, 27 } },
        { 300, 80, { 150, 14, 31, 31 }, { 154, 3, 23, 7 }, { 196, 22, 99, 54 }, { 255, 3, 36, 14 } },
    };

    for (const auto& e : row1Sizes)
    {
        SCOPED_TRACE (e.W);
        row1Unit.setSize (e.W, e.H);
        EXPECT_EQ (koFindDescendant (row1Unit, "vardelo_swing_amount")->getBounds(), e.swing);
        EXPECT_EQ (koFindDescendant (row1Unit, "Swing Polarity")->getBounds(), e.polarity);
        EXPECT_EQ (row1Unit.getRootScalePanel()->getBounds(), e.rootScale);
        // The custom-scale panel must take exactly the root-scale panel's rectangle, so switching
        // between them moves nothing around them.
        EXPECT_EQ (row1Unit.getCustomScalePanel()->getBounds(), e.rootScale);
        EXPECT_EQ (koFindDescendant (row1Unit, "Custom Scale")->getBounds(), e.toggle);
    }

    struct Row2 { int W, H; juce::Rectangle<int> random, minimum, range, target; };
    const Row2 row2Sizes[] =
    {
        { 300, 150, { 46, 46, 36, 36 }, { 92, 46, 36, 36 }, { 132, 46, 36, 36 }, { 177, 3, 122, 144 } },
        { 200, 100, { 30, 31, 24, 24 }, { 62, 31, 24, 24 }, { 89, 31, 24, 24 }, { 118, 2, 81, 96 } },
    };

    for (const auto& e : row2Sizes)
    {
        SCOPED_TRACE (e.W);
        row2Unit.setSize (e.W, e.H);
        EXPECT_EQ (koFindDescendant (row2Unit, "vardelo_row2_rndrange")->getBounds(), e.random);
        EXPECT_EQ (koFindDescendant (row2Unit, "vardelo_row2_outputmin")->getBounds(), e.minimum);
        EXPECT_EQ (koFindDescendant (row2Unit, "vardelo_row2_outputrange")->getBounds(), e.range);
        EXPECT_EQ (row2Unit.getTargetPanel()->getBounds(), e.target);
    }
}

TEST_F (SeqSettingsTabTest, CustomScaleKeysAndButtonsFollowThePanelSize)
{
    KoVARDELO_CustomScalePanel panel (processor->getValueTreeState(), nullptr);
    panel.setSize (200, 100);

    // r = (2, 34, 196, 30): 0.355 x 100 is 35.5 in single precision, trimmed as 36. White keys
    // 28 wide in a row along r; black keys above them, from the middles of C and F.
    const std::pair<int, juce::Rectangle<int>> keys[] =
    {
        { 0, { 2, 34, 28, 30 } }, { 2, { 30, 34, 28, 30 } }, { 4, { 58, 34, 28, 30 } }, { 5, { 86, 34, 28, 30 } },
        { 11, { 170, 34, 28, 30 } }, { 1, { 16, 1, 28, 31 } }, { 3, { 44, 1, 28, 31 } }, { 6, { 100, 1, 28, 31 } },
        { 10, { 156, 1, 28, 31 } },
    };

    // A black key starts half a white key past its white neighbour's start. Key 1 starts at 2 + 14
    // = 16, the middle of C. Key 3 starts 28 later, at 44. Key 10 is two black keys after key 6,
    // at 100 + 56 = 156.
    for (const auto& [pitchClass, bounds] : keys)
        EXPECT_EQ (panel.getKey (pitchClass).getBounds(), bounds) << "key " << pitchClass;

    EXPECT_EQ (koFindDescendant (panel, "custom_root")->getBounds(), juce::Rectangle<int> (5, 69, 56, 29));
    EXPECT_EQ (koFindDescendant (panel, "customScale_save")->getBounds(), juce::Rectangle<int> (72, 69, 57, 29));
    EXPECT_EQ (koFindDescendant (panel, "customScale_load")->getBounds(), juce::Rectangle<int> (136, 69, 57, 29));
}

TEST_F (SeqSettingsTabTest, CustomScaleKeysTakeTheKeyboardColours)
{
    KoVARDELO_CustomScalePanel panel (processor->getValueTreeState(), nullptr);

    for (int i = 0; i < 12; ++i)
    {
        const bool black = i == 1 || i == 3 || i == 6 || i == 8 || i == 10;
        // Pitch classes 1, 3, 6, 8 and 10 take palette colour 54 when off, the others take 53, and
        // every key takes 56 when on.
        EXPECT_EQ (panel.getKey (i).findColour (juce::TextButton::buttonColourId), panel.getPaletteColour (black ? 54 : 53)) << "key " << i;
        EXPECT_EQ (panel.getKey (i).findColour (juce::TextButton::buttonOnColourId), panel.getPaletteColour (56)) << "key " << i;
    }
}
