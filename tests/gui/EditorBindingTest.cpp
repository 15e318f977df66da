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

    // Row 1: step knobs, octave selectors, velocity/gate/probability boxes, tie and mute.
    { "vardelo_row1_step1note", "vardelo_row1_step1note", 0.5, 0.5f }, { "vardelo_row1_step1oct", "vardelo_row1_step1oct", 4.0, 4.0f }, { "vardelo_row1_step1velo", "vardelo_row1_step1velo", 0.25, 0.25f },
    { "vardelo_row1_step1gate", "vardelo_row1_step1gate", 0.25, 0.25f }, { "vardelo_row1_step1prob", "vardelo_row1_step1prob", 0.25, 0.25f }, { "vardelo_row1_step1tie", "vardelo_row1_step1tie", 1.0, 1.0f }, { "vardelo_row1_step1mute", "vardelo_row1_step1mute", 1.0, 1.0f },
    { "vardelo_row1_step2note", "vardelo_row1_step2note", 0.5, 0.5f }, { "vardelo_row1_step2oct", "vardelo_row1_step2oct", 4.0, 4.0f }, { "vardelo_row1_step2velo", "vardelo_row1_step2velo", 0.25, 0.25f },
    { "vardelo_row1_step2gate", "vardelo_row1_step2gate", 0.25, 0.25f }, { "vardelo_row1_step2prob", "vardelo_row1_step2prob", 0.25, 0.25f }, { "vardelo_row1_step2tie", "vardelo_row1_step2tie", 1.0, 1.0f }, { "vardelo_row1_step2mute", "vardelo_row1_step2mute", 1.0, 1.0f },
    { "vardelo_row1_step3note", "vardelo_row1_step3note", 0.5, 0.5f }, { "vardelo_row1_step3oct", "vardelo_row1_step3oct", 4.0, 4.0f }, { "vardelo_row1_step3velo", "vardelo_row1_step3velo", 0.25, 0.25f },
    { "vardelo_row1_step3gate", "vardelo_row1_step3gate", 0.25, 0.25f }, { "vardelo_row1_step3prob", "vardelo_row1_step3prob", 0.25, 0.25f }, { "vardelo_row1_step3tie", "vardelo_row1_step3tie", 1.0, 1.0f }, { "vardelo_row1_step3mute", "vardelo_row1_step3mute", 1.0, 1.0f },
    { "vardelo_row1_step4note", "vardelo_row1_step4note", 0.5, 0.5f }, { "vardelo_row1_step4oct", "vardelo_row1_step4oct", 4.0, 4.0f }, { "vardelo_row1_step4velo", "vardelo_row1_step4velo", 0.25, 0.25f },
    { "vardelo_row1_step4gate", "vardelo_row1_step4gate", 0.25, 0.25f }, { "vardelo_row1_step4prob", "vardelo_row1_step4prob", 0.25, 0.25f }, { "vardelo_row1_step4tie", "vardelo_row1_step4tie", 1.0, 1.0f }, { "vardelo_row1_step4mute", "vardelo_row1_step4mute", 1.0, 1.0f },
    { "vardelo_row1_step5note", "vardelo_row1_step5note", 0.5, 0.5f }, { "vardelo_row1_step5oct", "vardelo_row1_step5oct", 4.0, 4.0f }, { "vardelo_row1_step5velo", "vardelo_row1_step5velo", 0.25, 0.25f },
    { "vardelo_row1_step5gate", "vardelo_row1_step5gate", 0.25, 0.25f }, { "vardelo_row1_step5prob", "vardelo_row1_step5prob", 0.25, 0.25f }, { "vardelo_row1_step5tie", "vardelo_row1_step5tie", 1.0, 1.0f }, { "vardelo_row1_step5mute", "vardelo_row1_step5mute", 1.0, 1.0f },
    { "vardelo_row1_step6note", "vardelo_row1_step6note", 0.5, 0.5f }, { "vardelo_row1_step6oct", "vardelo_row1_step6oct", 4.0, 4.0f }, { "vardelo_row1_step6velo", "vardelo_row1_step6velo", 0.25, 0.25f },
    { "vardelo_row1_step6gate", "vardelo_row1_step6gate", 0.25, 0.25f }, { "vardelo_row1_step6prob", "vardelo_row1_step6prob", 0.25, 0.25f }, { "vardelo_row1_step6tie", "vardelo_row1_step6tie", 1.0, 1.0f }, { "vardelo_row1_step6mute", "vardelo_row1_step6mute", 1.0, 1.0f },
    { "vardelo_row1_step7note", "vardelo_row1_step7note", 0.5, 0.5f }, { "vardelo_row1_step7oct", "vardelo_row1_step7oct", 4.0, 4.0f }, { "vardelo_row1_step7velo", "vardelo_row1_step7velo", 0.25, 0.25f },
    { "vardelo_row1_step7gate", "vardelo_row1_step7gate", 0.25, 0.25f }, { "vardelo_row1_step7prob", "vardelo_row1_step7prob", 0.25, 0.25f }, { "vardelo_row1_step7tie", "vardelo_row1_step7tie", 1.0, 1.0f }, { "vardelo_row1_step7mute", "vardelo_row1_step7mute", 1.0, 1.0f },
    { "vardelo_row1_step8note", "vardelo_row1_step8note", 0.5, 0.5f }, { "vardelo_row1_step8oct", "vardelo_row1_step8oct", 4.0, 4.0f }, { "vardelo_row1_step8velo", "vardelo_row1_step8velo", 0.25, 0.25f },
    { "vardelo_row1_step8gate", "vardelo_row1_step8gate", 0.25, 0.25f }, { "vardelo_row1_step8prob", "vardelo_row1_step8prob", 0.25, 0.25f }, { "vardelo_row1_step8tie", "vardelo_row1_step8tie", 1.0, 1.0f }, { "vardelo_row1_step8mute", "vardelo_row1_step8mute", 1.0, 1.0f },
    { "vardelo_row1_step9note", "vardelo_row1_step9note", 0.5, 0.5f }, { "vardelo_row1_step9oct", "vardelo_row1_step9oct", 4.0, 4.0f }, { "vardelo_row1_step9velo", "vardelo_row1_step9velo", 0.25, 0.25f },
    { "vardelo_row1_step9gate", "vardelo_row1_step9gate", 0.25, 0.25f }, { "vardelo_row1_step9prob", "vardelo_row1_step9prob", 0.25, 0.25f }, { "vardelo_row1_step9tie", "vardelo_row1_step9tie", 1.0, 1.0f }, { "vardelo_row1_step9mute", "vardelo_row1_step9mute", 1.0, 1.0f },
    { "vardelo_row1_step10note", "vardelo_row1_step10note", 0.5, 0.5f }, { "vardelo_row1_step10oct", "vardelo_row1_step10oct", 4.0, 4.0f }, { "vardelo_row1_step10velo", "vardelo_row1_step10velo", 0.25, 0.25f },
    { "vardelo_row1_step10gate", "vardelo_row1_step10gate", 0.25, 0.25f }, { "vardelo_row1_step10prob", "vardelo_row1_step10prob", 0.25, 0.25f }, { "vardelo_row1_step10tie", "vardelo_row1_step10tie", 1.0, 1.0f }, { "vardelo_row1_step10mute", "vardelo_row1_step10mute", 1.0, 1.0f },
    { "vardelo_row1_step11note", "vardelo_row1_step11note", 0.5, 0.5f }, { "vardelo_row1_step11oct", "vardelo_row1_step11oct", 4.0, 4.0f }, { "vardelo_row1_step11velo", "vardelo_row1_step11velo", 0.25, 0.25f },
    { "vardelo_row1_step11gate", "vardelo_row1_step11gate", 0.25, 0.25f }, { "vardelo_row1_step11prob", "vardelo_row1_step11prob", 0.25, 0.25f }, { "vardelo_row1_step11tie", "vardelo_row1_step11tie", 1.0, 1.0f }, { "vardelo_row1_step11mute", "vardelo_row1_step11mute", 1.0, 1.0f },
    { "vardelo_row1_step12note", "vardelo_row1_step12note", 0.5, 0.5f }, { "vardelo_row1_step12oct", "vardelo_row1_step12oct", 4.0, 4.0f }, { "vardelo_row1_step12velo", "vardelo_row1_step12velo", 0.25, 0.25f },
    { "vardelo_row1_step12gate", "vardelo_row1_step12gate", 0.25, 0.25f }, { "vardelo_row1_step12prob", "vardelo_row1_step12prob", 0.25, 0.25f }, { "vardelo_row1_step12tie", "vardelo_row1_step12tie", 1.0, 1.0f }, { "vardelo_row1_step12mute", "vardelo_row1_step12mute", 1.0, 1.0f },
    { "vardelo_row1_step13note", "vardelo_row1_step13note", 0.5, 0.5f }, { "vardelo_row1_step13oct", "vardelo_row1_step13oct", 4.0, 4.0f }, { "vardelo_row1_step13velo", "vardelo_row1_step13velo", 0.25, 0.25f },
    { "vardelo_row1_step13gate", "vardelo_row1_step13gate", 0.25, 0.25f }, { "vardelo_row1_step13prob", "vardelo_row1_step13prob", 0.25, 0.25f }, { "vardelo_row1_step13tie", "vardelo_row1_step13tie", 1.0, 1.0f }, { "vardelo_row1_step13mute", "vardelo_row1_step13mute", 1.0, 1.0f },
    { "vardelo_row1_step14note", "vardelo_row1_step14note", 0.5, 0.5f }, { "vardelo_row1_step14oct", "vardelo_row1_step14oct", 4.0, 4.0f }, { "vardelo_row1_step14velo", "vardelo_row1_step14velo", 0.25, 0.25f },
    { "vardelo_row1_step14gate", "vardelo_row1_step14gate", 0.25, 0.25f }, { "vardelo_row1_step14prob", "vardelo_row1_step14prob", 0.25, 0.25f }, { "vardelo_row1_step14tie", "vardelo_row1_step14tie", 1.0, 1.0f }, { "vardelo_row1_step14mute", "vardelo_row1_step14mute", 1.0, 1.0f },
    { "vardelo_row1_step15note", "vardelo_row1_step15note", 0.5, 0.5f }, { "vardelo_row1_step15oct", "vardelo_row1_step15oct", 4.0, 4.0f }, { "vardelo_row1_step15velo", "vardelo_row1_step15velo", 0.25, 0.25f },
    { "vardelo_row1_step15gate", "vardelo_row1_step15gate", 0.25, 0.25f }, { "vardelo_row1_step15prob", "vardelo_row1_step15prob", 0.25, 0.25f }, { "vardelo_row1_step15tie", "vardelo_row1_step15tie", 1.0, 1.0f }, { "vardelo_row1_step15mute", "vardelo_row1_step15mute", 1.0, 1.0f },
    { "vardelo_row1_step16note", "vardelo_row1_step16note", 0.5, 0.5f }, { "vardelo_row1_step16oct", "vardelo_row1_step16oct", 4.0, 4.0f }, { "vardelo_row1_step16velo", "vardelo_row1_step16velo", 0.25, 0.25f },
    { "vardelo_row1_step16gate", "vardelo_row1_step16gate", 0.25, 0.25f }, { "vardelo_row1_step16prob", "vardelo_row1_step16prob", 0.25, 0.25f }, { "vardelo_row1_step16tie", "vardelo_row1_step16tie", 1.0, 1.0f }, { "vardelo_row1_step16mute", "vardelo_row1_step16mute", 1.0, 1.0f },
    // Rows 2 and 3: step value knobs and on/off toggles.
    { "vardelo_row2_step1val", "vardelo_row2_step1val", 0.5, 0.5f }, { "vardelo_row2_step1onoff", "vardelo_row2_step1onoff", 0.0, 0.0f },
    { "vardelo_row2_step2val", "vardelo_row2_step2val", 0.5, 0.5f }, { "vardelo_row2_step2onoff", "vardelo_row2_step2onoff", 0.0, 0.0f },
    { "vardelo_row2_step3val", "vardelo_row2_step3val", 0.5, 0.5f }, { "vardelo_row2_step3onoff", "vardelo_row2_step3onoff", 0.0, 0.0f },
    { "vardelo_row2_step4val", "vardelo_row2_step4val", 0.5, 0.5f }, { "vardelo_row2_step4onoff", "vardelo_row2_step4onoff", 0.0, 0.0f },
    { "vardelo_row2_step5val", "vardelo_row2_step5val", 0.5, 0.5f }, { "vardelo_row2_step5onoff", "vardelo_row2_step5onoff", 0.0, 0.0f },
    { "vardelo_row2_step6val", "vardelo_row2_step6val", 0.5, 0.5f }, { "vardelo_row2_step6onoff", "vardelo_row2_step6onoff", 0.0, 0.0f },
    { "vardelo_row2_step7val", "vardelo_row2_step7val", 0.5, 0.5f }, { "vardelo_row2_step7onoff", "vardelo_row2_step7onoff", 0.0, 0.0f },
    { "vardelo_row2_step8val", "vardelo_row2_step8val", 0.5, 0.5f }, { "vardelo_row2_step8onoff", "vardelo_row2_step8onoff", 0.0, 0.0f },
    { "vardelo_row2_step9val", "vardelo_row2_step9val", 0.5, 0.5f }, { "vardelo_row2_step9onoff", "vardelo_row2_step9onoff", 0.0, 0.0f },
    { "vardelo_row2_step10val", "vardelo_row2_step10val", 0.5, 0.5f }, { "vardelo_row2_step10onoff", "vardelo_row2_step10onoff", 0.0, 0.0f },
    { "vardelo_row2_step11val", "vardelo_row2_step11val", 0.5, 0.5f }, { "vardelo_row2_step11onoff", "vardelo_row2_step11onoff", 0.0, 0.0f },
    { "vardelo_row2_step12val", "vardelo_row2_step12val", 0.5, 0.5f }, { "vardelo_row2_step12onoff", "vardelo_row2_step12onoff", 0.0, 0.0f },
    { "vardelo_row2_step13val", "vardelo_row2_step13val", 0.5, 0.5f }, { "vardelo_row2_step13onoff", "vardelo_row2_step13onoff", 0.0, 0.0f },
    { "vardelo_row2_step14val", "vardelo_row2_step14val", 0.5, 0.5f }, { "vardelo_row2_step14onoff", "vardelo_row2_step14onoff", 0.0, 0.0f },
    { "vardelo_row2_step15val", "vardelo_row2_step15val", 0.5, 0.5f }, { "vardelo_row2_step15onoff", "vardelo_row2_step15onoff", 0.0, 0.0f },
    { "vardelo_row2_step16val", "vardelo_row2_step16val", 0.5, 0.5f }, { "vardelo_row2_step16onoff", "vardelo_row2_step16onoff", 0.0, 0.0f },
    { "vardelo_row3_step1val", "vardelo_row3_step1val", 0.5, 0.5f }, { "vardelo_row3_step1onoff", "vardelo_row3_step1onoff", 0.0, 0.0f },
    { "vardelo_row3_step2val", "vardelo_row3_step2val", 0.5, 0.5f }, { "vardelo_row3_step2onoff", "vardelo_row3_step2onoff", 0.0, 0.0f },
    { "vardelo_row3_step3val", "vardelo_row3_step3val", 0.5, 0.5f }, { "vardelo_row3_step3onoff", "vardelo_row3_step3onoff", 0.0, 0.0f },
    { "vardelo_row3_step4val", "vardelo_row3_step4val", 0.5, 0.5f }, { "vardelo_row3_step4onoff", "vardelo_row3_step4onoff", 0.0, 0.0f },
    { "vardelo_row3_step5val", "vardelo_row3_step5val", 0.5, 0.5f }, { "vardelo_row3_step5onoff", "vardelo_row3_step5onoff", 0.0, 0.0f },
    { "vardelo_row3_step6val", "vardelo_row3_step6val", 0.5, 0.5f }, { "vardelo_row3_step6onoff", "vardelo_row3_step6onoff", 0.0, 0.0f },
    { "vardelo_row3_step7val", "vardelo_row3_step7val", 0.5, 0.5f }, { "vardelo_row3_step7onoff", "vardelo_row3_step7onoff", 0.0, 0.0f },
    { "vardelo_row3_step8val", "vardelo_row3_step8val", 0.5, 0.5f }, { "vardelo_row3_step8onoff", "vardelo_row3_step8onoff", 0.0, 0.0f },
    { "vardelo_row3_step9val", "vardelo_row3_step9val", 0.5, 0.5f }, { "vardelo_row3_step9onoff", "vardelo_row3_step9onoff", 0.0, 0.0f },
    { "vardelo_row3_step10val", "vardelo_row3_step10val", 0.5, 0.5f }, { "vardelo_row3_step10onoff", "vardelo_row3_step10onoff", 0.0, 0.0f },
    { "vardelo_row3_step11val", "vardelo_row3_step11val", 0.5, 0.5f }, { "vardelo_row3_step11onoff", "vardelo_row3_step11onoff", 0.0, 0.0f },
    { "vardelo_row3_step12val", "vardelo_row3_step12val", 0.5, 0.5f }, { "vardelo_row3_step12onoff", "vardelo_row3_step12onoff", 0.0, 0.0f },
    { "vardelo_row3_step13val", "vardelo_row3_step13val", 0.5, 0.5f }, { "vardelo_row3_step13onoff", "vardelo_row3_step13onoff", 0.0, 0.0f },
    { "vardelo_row3_step14val", "vardelo_row3_step14val", 0.5, 0.5f }, { "vardelo_row3_step14onoff", "vardelo_row3_step14onoff", 0.0, 0.0f },
    { "vardelo_row3_step15val", "vardelo_row3_step15val", 0.5, 0.5f }, { "vardelo_row3_step15onoff", "vardelo_row3_step15onoff", 0.0, 0.0f },
    { "vardelo_row3_step16val", "vardelo_row3_step16val", 0.5, 0.5f }, { "vardelo_row3_step16onoff", "vardelo_row3_step16onoff", 0.0, 0.0f },
    // Row controls: direction, speed (item 7 is "1/8T"), step size, start step, slave.
    { "vardelo_row1_seqdir", "vardelo_row1_seqdir", 3.0, 3.0f }, { "vardelo_row1_seqspd", "vardelo_row1_seqspd", 7.0, 6.0f },
    { "vardelo_row1_seqstepsize", "vardelo_row1_seqstepsize", 3.0, 2.0f }, { "vardelo_row1_seqstartstep", "vardelo_row1_seqstartstep", 5.0, 4.0f },
    { "vardelo_row2_seqdir", "vardelo_row2_seqdir", 3.0, 3.0f }, { "vardelo_row2_seqspd", "vardelo_row2_seqspd", 7.0, 6.0f },
    { "vardelo_row2_seqstepsize", "vardelo_row2_seqstepsize", 3.0, 2.0f }, { "vardelo_row2_seqstartstep", "vardelo_row2_seqstartstep", 5.0, 4.0f },
    { "vardelo_row2_slave", "vardelo_row2_slave", 1.0, 1.0f },
    { "vardelo_row3_seqdir", "vardelo_row3_seqdir", 3.0, 3.0f }, { "vardelo_row3_seqspd", "vardelo_row3_seqspd", 7.0, 6.0f },
    { "vardelo_row3_seqstepsize", "vardelo_row3_seqstepsize", 3.0, 2.0f }, { "vardelo_row3_seqstartstep", "vardelo_row3_seqstartstep", 5.0, 4.0f },
    { "vardelo_row3_slave", "vardelo_row3_slave", 1.0, 1.0f },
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
