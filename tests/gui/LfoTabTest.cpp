// The "LFO" tab: the depth detent, the Free/Sync switch of the rate read-out, and layout.

#include "KoChildLabel.h"
#include "KoEditorHarness.h"

#include "gui/KoVARDELO_Palette.h"
#include "gui/panels/KoVARDELO_LfoPanel.h"

class LfoTabTest : public KoEditorFixture
{
protected:
    // The i-th unit, from 0, of the open editor's LFO panel; openEditor must have run.
    KoVARDELO_LfoUnit& lfo (int i)    { return editor->getMainPanel().getModePanel().getLfoPanel().getUnit (i); }
};

TEST (LfoDepthKnob, SnapsToTheCentreNearIt)
{
    // A slider of its own, with no parameter attached, so only snapValue is exercised.
    KoVARDELO_LfoUnit::SnapSlider depth;
    // Pairs of attempted and expected values: 0.4901 to 0.505 snap to 0.5 while 0.49 and 0.51
    // stay, so only values less than 0.01 from the centre snap.
    const std::pair<double, double> cases[] = { { 0.495, 0.5 }, { 0.505, 0.5 }, { 0.4901, 0.5 }, { 0.49, 0.49 },
                                                { 0.51, 0.51 }, { 0.2, 0.2 }, { 1.0, 1.0 } };

    for (const auto& [attempted, snapped] : cases)
        EXPECT_EQ (depth.snapValue (attempted, juce::Slider::absoluteDrag), snapped) << attempted;
}

TEST_F (LfoTabTest, SyncSwitchChangesOnlyTheRateReadOut)
{
    openEditor();
    // Unit 1 is bound to the lfo2 parameters; its first knob unit holds the rate.
    auto& rate = lfo (1).getKnobUnit (0).getKnob();
    // pumpUntil also returns on timeout; the check below then reports the failure.
    pumpUntil ([&] { return rate.getTextValueSuffix() == "rate"; });
    EXPECT_EQ (rate.getTextValueSuffix(), "rate");

    const float rateBefore = plainValue ("vardelo_lfo2_rate");
    findAs<juce::Button> ("vardelo_lfo2_ratesync").setToggleState (true, juce::sendNotificationSync);
    pumpUntil ([&] { return rate.getTextValueSuffix() == "ratesync"; });
    EXPECT_EQ (rate.getTextValueSuffix(), "ratesync");
    // The switch must change the read-out only, never the stored rate.
    EXPECT_EQ (plainValue ("vardelo_lfo2_rate"), rateBefore);
    EXPECT_EQ (lfo (1).getKnobUnit (1).getKnob().getTextValueSuffix(), "") << "phase";
    EXPECT_EQ (lfo (1).getKnobUnit (2).getKnob().getTextValueSuffix(), "") << "shape";
    // Phase, shape and the other unit's rate must keep their suffixes.
    EXPECT_EQ (lfo (0).getKnobUnit (0).getKnob().getTextValueSuffix(), "rate") << "the other LFO";

    // Turning sync off through the parameter shows that the read-out follows the parameter, not
    // only the button.
    setPlainAsHost ("vardelo_lfo2_ratesync", 0.0f);
    pumpUntil ([&] { return rate.getTextValueSuffix() == "rate"; });
    EXPECT_EQ (rate.getTextValueSuffix(), "rate");
}

TEST_F (LfoTabTest, LayoutFollowsTheUnitSize)
{
    // A panel of its own on the processor's state: 1004 pixels give two units of 500 with a
    // 4-pixel gap.
    KoVARDELO_LfoPanel panel (processor->getValueTreeState());
    panel.setSize (1004, 200);
    EXPECT_EQ (panel.getUnit (0).getBounds(), juce::Rectangle<int> (0, 0, 500, 200));
    EXPECT_EQ (panel.getUnit (1).getBounds(), juce::Rectangle<int> (504, 0, 500, 200));

    struct Expected { int W, H; juce::Rectangle<int> knob0, knob1, knob2, toggle, target, depth, depthCaption; };
    // Most x positions and widths at 1000 wide are double those at 500, e.g. knob 0 moves from x
    // 80 to 160.
    const Expected sizes[] =
    {
        { 500, 120, { 80, 10, 50, 100 }, { 145, 10, 50, 100 }, { 210, 10, 50, 100 }, { 7, 53, 55, 50 },
          { 305, 2, 134, 117 }, { 446, 11, 64, 64 }, { 446, 79, 64, 25 } },
        { 1000, 200, { 160, 16, 100, 168 }, { 290, 16, 100, 168 }, { 420, 16, 100, 168 }, { 14, 88, 110, 84 },
          { 610, 4, 268, 194 }, { 892, 18, 107, 107 }, { 892, 131, 107, 42 } },
    };

    // Unit 0 is bound to the lfo1 parameters, hence the lfo1 identifiers below.
    KoVARDELO_LfoUnit unit (processor->getValueTreeState(), 0);

    for (const auto& e : sizes)
    {
        SCOPED_TRACE (e.W);
        unit.setSize (e.W, e.H);
        EXPECT_EQ (unit.getKnobUnit (0).getBounds(), e.knob0);
        EXPECT_EQ (unit.getKnobUnit (1).getBounds(), e.knob1);
        EXPECT_EQ (unit.getKnobUnit (2).getBounds(), e.knob2);
        EXPECT_EQ (koFindDescendant (unit, "vardelo_lfo1_ratesync")->getBounds(), e.toggle);
        EXPECT_EQ (unit.getTargetPanel().getBounds(), e.target);
        EXPECT_EQ (koFindDescendant (unit, "vardelo_lfo1_depth")->getBounds(), e.depth);

        // The caption has no identifier, so it is found as the one child label showing "Depth".
        auto* depthCaption = koChildLabelShowing (unit, "Depth");
        ASSERT_NE (depthCaption, nullptr);
        EXPECT_EQ (depthCaption->getBounds(), e.depthCaption);
    }
}

// The knob tiles fill with slot 70 alone and are opaque, so it must be opaque in every theme.
TEST (LfoKnobTile, ColourIsOpaqueInEveryTheme)
{
    // The loop starts one below firstThemeId, so that id is checked as well as every theme.
    for (int theme = KoVARDELO_Palette::firstThemeId - 1; theme < KoVARDELO_Palette::firstThemeId + KoVARDELO_Palette::numThemes; ++theme)
        EXPECT_EQ (KoVARDELO_Palette::colourFor (theme, 70) >> 24, 0xffu) << theme;

    // The constructed palette gets its own check, since fillConstructed fills it and not a theme
    // id.
    KoVARDELO_Palette::Slots constructed {};
    KoVARDELO_Palette::fillConstructed (constructed);
    EXPECT_EQ (constructed[70] >> 24, 0xffu);
}
