/*
 * Builds the table that editor tests walk to check each listed control against its parameter: a
 * literal list for the header, settings, target panels, LFO and MIDI controls, then rows made by
 * loops for the custom-scale keys, the per-step controls of rows 1 to 3 and the per-row sequencer
 * controls. Each row pairs a path, resolved as KoEditorFixture::find resolves it, with a parameter
 * identifier, a probe to put on the control and the plain value the parameter should then hold.
 * The function keeps no state and builds a new vector on each call.
 */
#include "KoEditorBindings.h"

std::vector<KoBinding> koEditorBindings()
{
    using juce::String;

    // Where probe and expected plain value differ by one, the control is a combo box whose item
    // identifiers count from 1 while the parameter counts from 0, e.g. root item 3 gives plain 2;
    // where they match, the probe is taken over unchanged.
    std::vector<KoBinding> rows =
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
    };

    // The custom-scale keys C to B (all on by default).
    for (int k = 0; k < 12; ++k)
        rows.push_back ({ "KeyButtons[" + String (k) + "]", "customkey" + String (k + 1), 0.0, 0.0f });

    // The twelve key rows above use the "[k]" form, the k-th component with that identifier or
    // name in depth-first order, and number their parameters from 1, so KeyButtons[0] is
    // customkey1. Paths with a slash search inside one target panel first, since every panel holds
    // controls named "panel menu" and "Lfo Target Param Select".
    rows.insert (rows.end(),
    {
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
    });

    // Row 1: step knobs, octave selectors, velocity/gate/probability boxes, tie and mute.
    const struct { const char* field; double probe; } row1Fields[] =
        { { "note", 0.5 }, { "oct", 4.0 }, { "velo", 0.25 }, { "gate", 0.25 }, { "prob", 0.25 }, { "tie", 1.0 }, { "mute", 1.0 } };

    // Seven fields for each of 16 steps give 112 rows.
    for (int step = 1; step <= 16; ++step)
        for (const auto& f : row1Fields)
        {
            // E.g. step 3 and "velo" give vardelo_row1_step3velo, used both as the component
            // identifier to find and as the parameter identifier.
            const auto id = "vardelo_row1_step" + String (step) + f.field;
            // The expected plain value is the probe itself, cast to float.
            rows.push_back ({ id, id, f.probe, (float) f.probe });
        }

    // Rows 2 and 3: step value knobs and on/off toggles.
    for (int row = 2; row <= 3; ++row)
        for (int step = 1; step <= 16; ++step)
        {
            // E.g. row 2, step 16 gives vardelo_row2_step16, then suffixed with val and onoff: 2
            // rows × 16 steps × 2 fields give 64 rows.
            const auto prefix = "vardelo_row" + String (row) + "_step" + String (step);
            rows.push_back ({ prefix + "val", prefix + "val", 0.5, 0.5f });
            // The step toggles are probed with 0, so the table takes them to default to on.
            rows.push_back ({ prefix + "onoff", prefix + "onoff", 0.0, 0.0f });
        }

    // Row controls: direction, speed (item 7 is "1/8T"), step size, start step; slave from row 2.
    const struct { const char* control; double probe; float expectedPlain; int firstRow; } rowControls[] =
        { { "seqdir", 3.0, 3.0f, 1 }, { "seqspd", 7.0, 6.0f, 1 }, { "seqstepsize", 3.0, 2.0f, 1 },
          { "seqstartstep", 5.0, 4.0f, 1 }, { "slave", 1.0, 1.0f, 2 } };

    // firstRow leaves slave out of row 1, so rows 1 to 3 give 4 + 5 + 5 = 14 rows; speed, step
    // size and start step probe an item one above their plain value.
    for (int row = 1; row <= 3; ++row)
        for (const auto& c : rowControls)
            if (row >= c.firstRow)
            {
                // E.g. row 2 and seqspd give vardelo_row2_seqspd, probed with item 7 for plain 6.
                const auto id = "vardelo_row" + String (row) + "_" + c.control;
                rows.push_back ({ id, id, c.probe, c.expectedPlain });
            }

    return rows;
}
