// The set-all and randomize/reset panels, built standalone with the real editor as their
// listener and the real processor's parameters: layout at two sizes, identifiers the editor
// dispatches, and what their controls do.

#include "KoEditorHarness.h"

#include "gui/panels/GuiElement_SetAllNumbBox.h"
#include "gui/panels/KoVARDELO_GeneralRow_RndRstButtonsPanel.h"
#include "gui/panels/KoVARDELO_Row1_RndRstPanel.h"
#include "gui/panels/KoVARDELO_SetAllKnobsButtons.h"
#include "gui/panels/KoVARDELO_SetAllVeloGateProbPanel.h"

namespace
{
using juce::Rectangle;
using TargetSelector = KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton;

// Fixture for panels built outside the editor window. Each panel gets the editor that SetUp opens
// as its listener, so a click runs the same dispatch code as the placed controls. Parameter reads
// go to the real processor.
class EditingPanelsTest : public KoEditorFixture
{
protected:
    void SetUp() override { openEditor(); }

    // Passes only when the component's identifier is among those the editor's button dispatch
    // reports. A control whose ID is missing there is not reached through the editor's dispatch.
    void expectDispatched (const juce::Component& c)
    {
        EXPECT_TRUE (editor->getButtonIdentifiers().contains (c.getComponentID())) << c.getComponentID();
    }

    void click (juce::Button& b)
    {
        // The pump after the click lets pending messages run, so work posted by the click reaches
        // the processor before the test reads values back.
        b.triggerClick();
        pump (20);
    }

    // Paints the panel once into an image; painting must not fail.
    static bool paints (juce::Component& c)
    {
        // Taking a snapshot of the local bounds runs the panel's paint code once; the check wants
        // a valid image back.
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        return image.isValid();
    }
};
} // namespace

TEST_F (EditingPanelsTest, SetAllButtonsLayOutAndReachTheEditor)
{
    KoVARDELO_SetAllKnobsButtons panel (editor.get(), 1);

    // Expected layouts: the seven buttons sit at a pitch of width/7 (20 px at 140, 10 px at 70).
    // Each button is narrower than the pitch (17 and 9 px) and as tall as the panel.
    const struct { int w, h; int width; int xs[7]; } sizes[] = {
        { 140, 20, 17, { 0, 20, 40, 60, 80, 100, 120 } },
        {  70, 11,  9, { 0, 10, 20, 30, 40, 50, 60 } },
    };

    for (const auto& s : sizes)
    {
        panel.setSize (s.w, s.h);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (panel.getButton (i).getBounds(), Rectangle<int> (s.xs[i], 0, s.width, s.h)) << s.w << " " << i;
    }

    // Names follow button order: min, down, left, centre, right, up, max. The panel built with 1
    // gives its buttons the row-2 identifier prefix.
    const char* names[] = { "min", "down", "left", "c", "right", "up", "max" };
    for (int i = 0; i < 7; ++i)
    {
        auto& b = panel.getButton (i);
        EXPECT_EQ (b.getName(), names[i]);
        EXPECT_EQ (b.getComponentID(), "setall_row2_button" + juce::String (i));
        EXPECT_TRUE (b.getButtonText().isEmpty());
        EXPECT_FALSE (b.getTooltip().isEmpty());
        expectDispatched (b);
    }
    EXPECT_EQ (panel.getButton (1).getTooltip(), "Set All Knob Values -10%");

    // Button 6 (max) sets every row-2 value slot, every second parameter from firstRow2Step, to
    // 1.0 for all 16 steps.
    click (panel.getButton (6));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (processor->getParameterValue (KoParamIndex::firstRow2Step + 2 * s), 1.0f);

    // Theme 1 gives button 0 palette entry 28, and the panel must still paint after the change.
    panel.setColourTheme (1);
    EXPECT_EQ (panel.getButton (0).findColour (juce::TextButton::buttonColourId), panel.getPaletteColour (28));
    EXPECT_TRUE (paints (panel));
}

TEST_F (EditingPanelsTest, TargetSelectorSnapsReportsAndLights)
{
    KoVARDELO_SetAllVeloGateProbPanel bar (editor.get());
    auto& selector = bar.getTargetSelector();
    auto& slider = selector.getSelectorSlider();

    // A drag value in [n, n+1) for n from 1 to 3 snaps to n + 0.01; below 1 it snaps to 0, and
    // 4.01 falls back to 3.01. The comparison is exact, so expected values are float constants
    // widened to double, because 1.01 written as a double differs from (double) 1.01f.
    const struct { double attempted, snapped; } snaps[] = {
        { 0.0, 0.0 }, { 0.99, 0.0 }, { 1.0, (double) 1.01f }, { 1.99, (double) 1.01f },
        { 2.5, (double) 2.01f }, { 3.0, (double) 3.01f }, { 4.01, (double) 3.01f },
    };
    for (const auto& s : snaps)
        EXPECT_EQ (slider.snapValue (s.attempted, juce::Slider::absoluteDrag), s.snapped) << s.attempted;

    EXPECT_EQ (slider.getComponentID(), "setalltarget");
    EXPECT_EQ (slider.getName(), "multiButtonSlider");
    EXPECT_EQ (slider.getMaximum(), (double) 4.01f);

    // The selector lights its buttons from the processor's target only after its update has run,
    // hence the wait. Target 0 lights button 0.
    EXPECT_TRUE (pumpUntil ([&] { return selector.getButton (0).getToggleState(); }));   // "-" after the first update

    // A move in the second quarter: "V", and the processor's target becomes velocity.
    slider.setValue (slider.snapValue (1.5, juce::Slider::absoluteDrag), juce::sendNotificationSync);
    // 1.5 snaps to 1.01, which the processor keeps as target 1. The synchronous notification makes
    // this readable without pumping.
    EXPECT_EQ (processor->getSetAllTarget(), 1);
    EXPECT_TRUE (pumpUntil ([&] { return selector.getButton (1).getToggleState(); }));
    EXPECT_FALSE (selector.getButton (0).getToggleState());
    EXPECT_EQ (selector.getButton (1).getButtonText(), "V");

    // 0.0 is target 0, which the tools test shows changes no parameter when the set-all knob
    // moves.
    slider.setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (processor->getSetAllTarget(), 0);
}

TEST_F (EditingPanelsTest, ANewEditorShowsTheTargetTheProcessorKept)
{
    // The target is stored before the editor exists, so the new editor must take it from the
    // processor. 3.01 is kept as 3.
    processor->setSetAllTarget (3.01f);
    openEditor();
    // The selector is reached as the parent of the slider with ID setalltarget; a failed cast
    // means that slider sits in some other component.
    auto* selector = dynamic_cast<TargetSelector*> (find ("setalltarget").getParentComponent());
    ASSERT_NE (selector, nullptr);
    pumpUntil ([&] { return selector->getButton (3).getToggleState(); });
    // The int cast truncates the slider's 3.01 to 3.
    EXPECT_EQ ((int) selector->getSelectorSlider().getValue(), 3);
    EXPECT_TRUE (selector->getButton (3).getToggleState());
    EXPECT_EQ (processor->getSetAllTarget(), 3);
}

// Here the controls are found by ID inside the open editor rather than built standalone, so their
// placement is checked along with their wiring.
TEST_F (EditingPanelsTest, PlacedControlsActThroughTheEditor)
{
    // Set-all buttons of row 2 and the value-row column of row 3, in the editor.
    findAs<juce::Button> ("setall_row2_button6").triggerClick();
    pump (20);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (processor->getParameterValue (KoParamIndex::firstRow2Step + 2 * s), 1.0f);

    // row3_onoff_rst puts the switch slots of row 3 (offset +1 from each value slot) back to 1.0.
    findAs<juce::Button> ("row3_onoff_rst").triggerClick();
    pump (20);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (processor->getParameterValue (KoParamIndex::firstRow3Step + 2 * s + 1), 1.0f);

    // The row-1 bar's trigger buttons: the toggle is off again after the processor acted.
    processor->setTriggerRandomSeed (3);
    // The mute randomize button is a momentary trigger. Once the processor has acted, both the
    // button and its parameter read off again.
    auto& muteRandom = findAs<juce::Button> ("rnd_seq1_mute");
    muteRandom.triggerClick();
    pump (20);
    EXPECT_FALSE (muteRandom.getToggleState());
    EXPECT_EQ (plainValue ("rnd_seq1_mute"), 0.0f);

    // The set-all bar: target gate, then a value.
    findAs<juce::Slider> ("setalltarget").setValue ((double) 2.01f, juce::sendNotificationSync);
    // Target 2.01 selects gate, field 3 of each row-1 step, so the knob's 0.4 lands at
    // firstRow1Step + 7·s + 3 for every step.
    findAs<juce::Slider> ("setallknob").setValue (0.4, juce::sendNotificationSync);
    for (int s = 0; s < 16; ++s)
        EXPECT_FLOAT_EQ (processor->getParameterValue (KoParamIndex::firstRow1Step + 7 * s + 3), 0.4f);
}

TEST_F (EditingPanelsTest, SetAllBarAndValueBoxLayOutAndShowThePercentage)
{
    KoVARDELO_SetAllVeloGateProbPanel bar (editor.get());
    auto& box = bar.getValueBox();

    // At 200×20 the selector takes 124 px and the value box takes the last 70, and four 31 px
    // target buttons split the 124. The knob is twice the box size and centred on it: x =
    // -(140-70)/2 = -35, y = -(40-20)/2 = -10. At 101×15 the half pixels give -17 and -7.
    const struct { int w, h; Rectangle<int> selector, valueBox, button1, label, knob; } sizes[] = {
        { 200, 20, { 0, 0, 124, 20 }, { 130, 0, 70, 20 }, { 31, 0, 31, 20 }, { 0, 0, 70, 20 }, { -35, -10, 140, 40 } },
        { 101, 15, { 0, 0, 63, 15 },  { 66, 0, 35, 15 },  { 16, 0, 16, 15 }, { 0, 0, 35, 15 }, { -17, -7, 70, 30 } },
    };

    for (const auto& s : sizes)
    {
        SCOPED_TRACE (s.w);
        bar.setSize (s.w, s.h);
        EXPECT_EQ (bar.getTargetSelector().getBounds(), s.selector);
        EXPECT_EQ (box.getBounds(), s.valueBox);
        EXPECT_EQ (bar.getTargetSelector().getButton (1).getBounds(), s.button1);
        EXPECT_EQ (bar.getTargetSelector().getSelectorSlider().getBounds(), s.selector.withZeroOrigin());
        EXPECT_EQ (box.getLabel().getBounds(), s.label);
        EXPECT_EQ (box.getKnob().getBounds(), s.knob);
    }

    // The label shows SetAll- followed by the knob value as a three-digit percentage, so 0.07
    // gives 007 and 1.0 gives 100. The waits allow for a label that updates after the
    // notification.
    pumpUntil ([&] { return box.getLabel().getText() == "SetAll-000"; });
    EXPECT_EQ (box.getLabel().getText(), "SetAll-000");
    EXPECT_EQ (box.getKnob().getComponentID(), "setallknob");

    for (const auto& c : { std::pair<double, const char*> { 0.5, "SetAll-050" }, { 1.0, "SetAll-100" }, { 0.07, "SetAll-007" } })
    {
        box.getKnob().setValue (c.first, juce::sendNotificationSync);
        pumpUntil ([&] { return box.getLabel().getText() == c.second; });
        EXPECT_EQ (box.getLabel().getText(), c.second);
    }

    // With gate as the target, the value reaches every row-1 gate.
    processor->setSetAllTarget (2.01f);
    box.getKnob().setValue (0.33, juce::sendNotificationSync);
    for (int s = 0; s < 16; ++s)
        EXPECT_FLOAT_EQ (processor->getParameterValue (KoParamIndex::firstRow1Step + 7 * s + 3), 0.33f);

    // Theme 2 gives the box theme id 3002 and gives its label background palette entry 20.
    bar.setColourTheme (2);
    EXPECT_EQ (box.getThemeId(), 3002);
    EXPECT_EQ (box.getLabel().findColour (juce::Label::backgroundColourId), box.getPaletteColour (20));
    EXPECT_TRUE (paints (bar));
}

TEST_F (EditingPanelsTest, Row1RandomizeResetBarDrivesTheTriggers)
{
    // A fixed seed keeps the tie randomize below repeatable.
    processor->setTriggerRandomSeed (5);
    // Built from the processor's value-tree state, with the editor as listener.
    KoVARDELO_Row1_RndRstPanel bar (processor->getValueTreeState(), editor.get());

    // At width 400 the pairs start at x 6 and 62 (3 and 31 at width 200). Each pair holds its R
    // button above its C button.
    const struct { int w, h; int xs[2]; Rectangle<int> pairSize; Rectangle<int> r, c; } sizes[] = {
        { 400, 100, { 6, 62 }, { 0, 0, 50, 90 }, { 1, 32, 48, 25 }, { 1, 62, 48, 25 } },
        { 200, 50,  { 3, 31 }, { 0, 0, 25, 45 }, { 1, 16, 23, 13 }, { 1, 32, 23, 13 } },
    };

    for (const auto& s : sizes)
    {
        SCOPED_TRACE (s.w);
        bar.setSize (s.w, s.h);
        EXPECT_EQ (bar.getPair (0).getX(), s.xs[0]);
        EXPECT_EQ (bar.getPair (1).getX(), s.xs[1]);
        EXPECT_EQ (bar.getPair (1).getY(), juce::roundToInt (0.05f * (float) s.h));
        EXPECT_EQ (bar.getPair (1).getLocalBounds(), s.pairSize);
        EXPECT_EQ (bar.getPair (1).getButton (0).getBounds(), s.r);
        EXPECT_EQ (bar.getPair (1).getButton (1).getBounds(), s.c);
    }

    // The seven pairs follow the row-1 step fields in order. Pair f carries rnd_seq1_ and
    // rst_seq1_ identifiers with the field's word.
    const char* words[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };
    for (int f = 0; f < 7; ++f)
    {
        EXPECT_EQ (bar.getPair (f).getButton (0).getComponentID(), juce::String ("rnd_seq1_") + words[f]);
        EXPECT_EQ (bar.getPair (f).getButton (1).getComponentID(), juce::String ("rst_seq1_") + words[f]);
        EXPECT_EQ (bar.getPair (f).getButton (0).getButtonText(), "R");
        EXPECT_EQ (bar.getPair (f).getButton (1).getButtonText(), "C");
    }

    // "R" of the tie pair: every tie becomes 0 or 1, and the button is off again.
    auto& tieRandom = bar.getPair (5).getButton (0);
    // Ties are switch fields, so randomizing may only draw 0 or 1 for each step.
    click (tieRandom);
    EXPECT_FALSE (tieRandom.getToggleState());
    EXPECT_EQ (plainValue ("rnd_seq1_tie"), 0.0f);
    for (int s = 0; s < 16; ++s)
    {
        const float tie = processor->getParameterValue (KoParamIndex::firstRow1Step + 7 * s + 5);
        EXPECT_TRUE (tie == 0.0f || tie == 1.0f);
    }

    // "C" of the velocity pair resets every velocity; a host's trigger shows the same way.
    processor->setParameterValue (KoParamIndex::firstRow1Step + 2, 0.1f);
    // Step 1's velocity was set to 0.1; C of pair 2 brings it to 0.79 in plain units, and that
    // button also falls back off.
    click (bar.getPair (2).getButton (1));
    EXPECT_FLOAT_EQ (plainValue ("vardelo_row1_step1velo"), 0.79f);
    EXPECT_FALSE (bar.getPair (2).getButton (1).getToggleState());

    // Theme 4 gives pair 6 theme id 3004 and gives its buttons palette entry 11.
    bar.setColourTheme (4);
    EXPECT_EQ (bar.getPair (6).getThemeId(), 3004);
    EXPECT_EQ (bar.getPair (6).getButton (0).findColour (juce::TextButton::buttonColourId), bar.getPaletteColour (11));
    EXPECT_TRUE (paints (bar));
}

TEST_F (EditingPanelsTest, ValueRowButtonsLayOutInTheirColumnAndReachTheEditor)
{
    // Built for row 3: four small buttons, knob randomize/reset and switch randomize/reset,
    // stacked in one column.
    KoVARDELO_GeneralRow_RndRstButtonsPanel panel (3, editor.get());

    // The buttons are wider than the column (30 px in 20, 16 in 11), so they start left of it. The
    // knob pair and the switch pair form two groups with a wider gap between them (74 to 144 at
    // height 200).
    const struct { int w, h; int x, width, height; int ys[4]; } sizes[] = {
        { 20, 200, -7, 30, 24, { 46, 74, 144, 172 } },
        { 11, 120, -3, 16, 14, { 28, 44, 86, 102 } },
    };

    for (const auto& s : sizes)
    {
        panel.setSize (s.w, s.h);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (panel.getButton (i).getBounds(), Rectangle<int> (s.x, s.ys[i], s.width, s.height)) << s.w << " " << i;
    }

    const char* ids[] = { "row3_knob_rnd", "row3_knob_rst", "row3_onoff_rnd", "row3_onoff_rst" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel.getButton (i).getComponentID(), ids[i]);
        EXPECT_EQ (panel.getButton (i).getName(), "RndRst Button Small");
        expectDispatched (panel.getButton (i));
    }

    // The row-3 values are first set to 0.4, so that button 1 (knob reset) visibly clears them to
    // 0.0.
    for (int s = 0; s < 16; ++s)
        processor->setParameterValue (KoParamIndex::firstRow3Step + 2 * s, 0.4f);
    click (panel.getButton (1));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (processor->getParameterValue (KoParamIndex::firstRow3Step + 2 * s), 0.0f);

    panel.setColourTheme (3);
    // Theme 3 sets the on colour from palette entry 35.
    EXPECT_EQ (panel.getButton (0).findColour (juce::TextButton::buttonOnColourId), panel.getPaletteColour (35));
    EXPECT_TRUE (paints (panel));
}
