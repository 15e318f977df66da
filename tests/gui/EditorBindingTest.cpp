// Every control bound to a parameter, driven both ways through the real editor: set the
// control and read the parameter; set the parameter as a host does and read the control.

#include "KoEditorHarness.h"

namespace
{
struct Binding
{
    const char* path;          // see KoEditorFixture::find
    const char* parameterId;
    double probe;              // slider value, toggle 0/1, or combo item identifier
    float expectedPlain;       // the parameter's plain value for that probe
};

// One row per bound control; each editor panel adds its own.
const Binding bindings[] =
{
    // Header and snapshot selector.
    { "Mute",                 "vardelo_midimute", 1.0, 1.0f },
    { "ctrlslider",           "vardelo_snapshot", 5.0, 5.0f },

    // --- Tabs: SEQ settings ---
    { "vardelo_row1_knobrange",  "vardelo_row1_knobrange", 2.0, 2.0f },
    { "vardelo_row1_goct",       "vardelo_row1_goct", 3.0, 3.0f },
    { "vardelo_row1_tp",         "vardelo_row1_tp", 5.0, 5.0f },
    { "vardelo_swing_amount",    "vardelo_swing_amount", 0.5, 0.5f },
    { "Swing Polarity",          "vardelo_swing_polarity", 1.0, 1.0f },
    { "Custom Scale",            "vardelo_customscale", 1.0, 1.0f },
    { "vardelo_row1_root",       "vardelo_row1_root", 3.0, 2.0f },
    { "vardelo_row1_scale",      "vardelo_row1_scale", 5.0, 4.0f },
    // The custom-scale keys C to B (all on by default).
    { "KeyButtons[0]",           "customkey1", 0.0, 0.0f },
    { "KeyButtons[1]",           "customkey2", 0.0, 0.0f },
    { "KeyButtons[2]",           "customkey3", 0.0, 0.0f },
    { "KeyButtons[3]",           "customkey4", 0.0, 0.0f },
    { "KeyButtons[4]",           "customkey5", 0.0, 0.0f },
    { "KeyButtons[5]",           "customkey6", 0.0, 0.0f },
    { "KeyButtons[6]",           "customkey7", 0.0, 0.0f },
    { "KeyButtons[7]",           "customkey8", 0.0, 0.0f },
    { "KeyButtons[8]",           "customkey9", 0.0, 0.0f },
    { "KeyButtons[9]",           "customkey10", 0.0, 0.0f },
    { "KeyButtons[10]",          "customkey11", 0.0, 0.0f },
    { "KeyButtons[11]",          "customkey12", 0.0, 0.0f },
    { "custom_root",             "vardelo_customscaleroot", 4.0, 3.0f },
    { "vardelo_row2_outputmin",  "vardelo_row2_outputmin", 0.25, 0.25f },
    { "vardelo_row2_outputrange", "vardelo_row2_outputrange", 0.5, 0.5f },
    { "vardelo_row2_rndrange",   "vardelo_row2_rndrange", 0.25, 0.25f },
    { "vardelo_row3_outputmin",  "vardelo_row3_outputmin", 0.75, 0.75f },
    { "vardelo_row3_outputrange", "vardelo_row3_outputrange", 0.125, 0.125f },
    { "vardelo_row3_rndrange",   "vardelo_row3_rndrange", 0.5, 0.5f },

    // --- Tabs: target panels (menu items k stand for k - 1) ---
    { "targetpanel_row2/Lfo Target Param Select", "vardelo_row2_targetmenu_main", 2.0, 2.0f },
    { "targetpanel_row2/panel menu[0]", "vardelo_row2_targetmenu_seq", 3.0, 2.0f },
    { "targetpanel_row2/panel menu[1]", "vardelo_row2_targetmenu_midi", 3.0, 2.0f },
    { "targetpanel_row2/panel menu[2]", "vardelo_row2_targetmenu_cc", 75.0, 74.0f },
    { "targetpanel_row3/Lfo Target Param Select", "vardelo_row3_targetmenu_main", 3.0, 3.0f },
    { "targetpanel_row3/panel menu[0]", "vardelo_row3_targetmenu_seq", 4.0, 3.0f },
    { "targetpanel_row3/panel menu[1]", "vardelo_row3_targetmenu_midi", 4.0, 3.0f },
    { "targetpanel_row3/panel menu[2]", "vardelo_row3_targetmenu_cc", 128.0, 127.0f },

    // --- Tabs: LFO ---
    { "vardelo_lfo1_rate",       "vardelo_lfo1_rate", 0.75, 0.75f },
    { "vardelo_lfo1_phase",      "vardelo_lfo1_phase", 0.5, 0.5f },
    { "vardelo_lfo1_shape",      "vardelo_lfo1_shape", 0.375, 0.375f },
    { "vardelo_lfo1_ratesync",   "vardelo_lfo1_ratesync", 1.0, 1.0f },
    { "vardelo_lfo1_depth",      "vardelo_lfo1_depth", 0.625, 0.625f },
    { "targetpanel_lfo1/Lfo Target Param Select", "vardelo_lfo1_targetmenu_main", 1.0, 1.0f },
    { "targetpanel_lfo1/panel menu[0]", "vardelo_lfo1_targetmenu_seq", 7.0, 6.0f },
    { "targetpanel_lfo1/panel menu[1]", "vardelo_lfo1_targetmenu_midi", 4.0, 3.0f },
    { "targetpanel_lfo1/panel menu[2]", "vardelo_lfo1_targetmenu_cc", 2.0, 1.0f },
    { "vardelo_lfo2_rate",       "vardelo_lfo2_rate", 0.125, 0.125f },
    { "vardelo_lfo2_phase",      "vardelo_lfo2_phase", 0.25, 0.25f },
    { "vardelo_lfo2_shape",      "vardelo_lfo2_shape", 1.0, 1.0f },
    { "vardelo_lfo2_ratesync",   "vardelo_lfo2_ratesync", 1.0, 1.0f },
    { "vardelo_lfo2_depth",      "vardelo_lfo2_depth", 0.125, 0.125f },
    { "targetpanel_lfo2/Lfo Target Param Select", "vardelo_lfo2_targetmenu_main", 3.0, 3.0f },
    { "targetpanel_lfo2/panel menu[0]", "vardelo_lfo2_targetmenu_seq", 2.0, 1.0f },
    { "targetpanel_lfo2/panel menu[1]", "vardelo_lfo2_targetmenu_midi", 2.0, 1.0f },
    { "targetpanel_lfo2/panel menu[2]", "vardelo_lfo2_targetmenu_cc", 65.0, 64.0f },

    // --- Tabs: MIDI ---
    { "ch",                   "vardelo_midi_midich", 5.0, 5.0f },
    { "Lock",                 "vardelo_midichlock", 0.0, 0.0f },
    { "Midi Transp OnOff",    "vardelo_midi_miditransp", 1.0, 1.0f },
    // --- end of tabs ---
};

void driveControl (juce::Component& c, double probe)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        s->setValue (probe, juce::sendNotificationSync);
    else if (auto* b = dynamic_cast<juce::Button*> (&c))
        b->setToggleState (probe > 0.5, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        box->setSelectedId ((int) probe, juce::sendNotificationSync);
    else
        ADD_FAILURE() << "not a control: " << c.getComponentID();
}

double shownValue (juce::Component& c)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        return s->getValue();
    if (auto* b = dynamic_cast<juce::Button*> (&c))
        return b->getToggleState() ? 1.0 : 0.0;
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box->getSelectedId();
    return -12345.0;
}
} // namespace

class EditorBindingTest : public KoEditorFixture {};

TEST_F (EditorBindingTest, ControlsWriteTheirParameters)
{
    openEditor();

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.path);
        ASSERT_NE (plainValue (b.parameterId), b.expectedPlain) << "the probe must differ from the default";
        driveControl (find (b.path), b.probe);
        pump (5);
        EXPECT_FLOAT_EQ (plainValue (b.parameterId), b.expectedPlain);
    }
}

TEST_F (EditorBindingTest, ParametersSetByTheHostShowOnTheControls)
{
    openEditor();

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.path);
        auto& control = find (b.path);
        ASSERT_NE (shownValue (control), b.probe);
        setPlainAsHost (b.parameterId, b.expectedPlain);
        pump (5);
        EXPECT_DOUBLE_EQ (shownValue (control), b.probe);
    }
}

TEST_F (EditorBindingTest, ParametersSetOnTheAudioThreadReachTheControls)
{
    openEditor();
    auto& control = find ("ctrlslider");

    std::thread ([this] { setPlainAsHost ("vardelo_snapshot", 3.0f); }).join();
    pump (60);
    EXPECT_DOUBLE_EQ (shownValue (control), 3.0);
}
