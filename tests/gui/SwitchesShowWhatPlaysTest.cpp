// Switches and number read-outs show what plays: a host value between whole numbers (host
// automation and learned controllers write them all the time, a controller value c as c/127
// of the range) lights a switch exactly when the engine takes it as on, and a knob's
// read-out shows the octaves, semitones or channel that the engine plays. Checked against
// the engine's own state for every switch bound to a parameter (the randomize and reset
// triggers aside: their parameters step from 0 to 1 and hold no value between) and for the
// knob range, global octave, transpose and output channel read-outs.

#include "KoEditorHarness.h"

#include "gui/panels/KoVARDELO_LfoPanel.h"
#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"
#include "lookandfeel/KoCLAF_KnobStyles.h"

#include <functional>
#include <vector>

namespace
{
constexpr float fractions[] = { 0.0f, 0.01f, 0.3f, 0.5f, 0.6f, 0.99f, 1.0f };

// Whether the engine (or the processor, for the channel lock and the transposer) takes the
// switch as on.
using TakenAsOn = std::function<bool (KovardeloAudioProcessor&)>;

struct BoundSwitch
{
    juce::String parameterId;
    juce::String path;
    TakenAsOn on;
};

// Row-1 step s as the engine evaluates it (probability 1, no LFO), from 0.
KoVARDE_SeqUnit::StepResult evaluated (KovardeloAudioProcessor& p, int s)
{
    return p.getEngine().getSequence().evaluateStep (s, 4800.0f, 0.5f, 1.0f, 0.0f, 0.0f);
}

std::vector<BoundSwitch> boundSwitches()
{
    using juce::String;
    std::vector<BoundSwitch> c;

    c.push_back ({ "vardelo_midimute", "Mute", [] (auto& p) { return p.getEngine().isMidiMuted(); } });
    c.push_back ({ "vardelo_customscale", "Custom Scale", [] (auto& p) { return p.getEngine().getSequence().isCustomScaleOn(); } });
    // The swing amount is set above 0 by the test, so the polarity shows in the offset's sign.
    c.push_back ({ "vardelo_swing_polarity", "Swing Polarity", [] (auto& p) { return p.getEngine().getRowClock (0).getSwingOffset() < 0.0f; } });
    c.push_back ({ "vardelo_midichlock", "Lock", [] (auto& p) { return p.isChannelLocked(); } });
    c.push_back ({ "vardelo_midi_miditransp", "Midi Transp OnOff", [] (auto& p) { return p.isMidiTransposeOn(); } });

    // A key plays as itself in the custom map when on; with the other keys on, an off key
    // plays as a neighbour.
    for (int k = 0; k < 12; ++k)
        c.push_back ({ "customkey" + String (k + 1), "KeyButtons[" + String (k) + "]", [k] (auto& p)
                       {
                           auto& scale = p.getEngine().getSequence();
                           scale.rebuildCustomScaleMap();
                           const auto map = scale.getMapSnapshot();
                           return map.valid && map.map[(size_t) k] == k;
                       } });

    for (int lfo = 0; lfo < 2; ++lfo)
    {
        const auto id = "vardelo_lfo" + String (lfo + 1) + "_ratesync";
        c.push_back ({ id, id, [lfo] (auto& p) { return p.getEngine().getLfoSettings (lfo).rateSync.get(); } });
    }

    for (int row = 2; row <= 3; ++row)
    {
        const auto id = "vardelo_row" + String (row) + "_slave";
        c.push_back ({ id, id, [row] (auto& p) { return p.getEngine().getRowState (row - 1).slave.get(); } });
    }

    for (int s = 0; s < 16; ++s)
    {
        const auto step = "vardelo_row1_step" + String (s + 1);
        c.push_back ({ step + "tie", step + "tie", [s] (auto& p) { return evaluated (p, s).tie; } });
        c.push_back ({ step + "mute", step + "mute", [s] (auto& p) { return evaluated (p, s).note < 0; } });

        for (int row = 2; row <= 3; ++row)
        {
            const auto id = "vardelo_row" + String (row) + "_step" + String (s + 1) + "onoff";
            c.push_back ({ id, id, [row, s] (auto& p) { return p.getEngine().getSequence().getValueRowStepOn (row - 2, s); } });
        }
    }

    return c;
}
} // namespace

//==============================================================================
using SwitchesShowWhatPlaysTest = KoEditorFixture;

TEST_F (SwitchesShowWhatPlaysTest, EverySwitchLightsExactlyWhenTheEngineTakesTheHostValueAsOn)
{
    openEditor();
    setPlainAsHost ("vardelo_swing_amount", 0.5f);

    for (const auto& row : boundSwitches())
    {
        SCOPED_TRACE (row.parameterId);
        auto& toggle = findAs<juce::Button> (row.path);

        for (const float v : fractions)
        {
            setPlainAsHost (row.parameterId, v);
            const bool on = row.on (*processor);

            // From the other state, so that the switch has to follow the write (a host
            // write on the message thread reaches the switch at once).
            setPlainAsHost (row.parameterId, on ? 0.0f : 1.0f);
            ASSERT_EQ (toggle.getToggleState(), ! on) << "host value " << v;
            setPlainAsHost (row.parameterId, v);
            EXPECT_EQ (toggle.getToggleState(), on) << "host value " << v << (on ? " plays on" : " plays off");
        }

        auto* p = processor->getValueTreeState().getParameter (row.parameterId);
        p->setValueNotifyingHost (p->getDefaultValue());
    }
}

TEST_F (SwitchesShowWhatPlaysTest, WhatFollowsASwitchShowsTheModeThatPlays)
{
    // The LFO rate knob reads out a note length while its LFO runs in tempo, and the SEQ
    // settings show the custom-scale panel while the custom scale plays.
    openEditor();
    auto& modes = editor->getMainPanel().getModePanel();
    auto& settings = modes.getSeqSettingsPanel().getUnit (0);

    for (const float v : fractions)
    {
        SCOPED_TRACE (v);

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            const auto id = "vardelo_lfo" + juce::String (lfo + 1) + "_ratesync";
            setPlainAsHost (id, v);
            const juce::String expected = processor->getEngine().getLfoSettings (lfo).rateSync.get() ? "ratesync" : "rate";
            auto& rate = modes.getLfoPanel().getUnit (lfo).getKnobUnit (0).getKnob();
            EXPECT_TRUE (pumpUntil ([&] { return rate.getTextValueSuffix() == expected; })) << id << " shows " << rate.getTextValueSuffix();
        }

        setPlainAsHost ("vardelo_customscale", v);
        const bool custom = processor->getEngine().getSequence().isCustomScaleOn();
        const auto showsCustom = [&]
        {
            return settings.getCustomScalePanel()->isVisible() == custom && settings.getRootScalePanel()->isVisible() == ! custom;
        };
        EXPECT_TRUE (pumpUntil (showsCustom)) << (custom ? "the custom scale plays" : "the custom scale does not play");
    }
}

//==============================================================================
namespace
{
struct ReadOut
{
    juce::String parameterId;
    juce::String path;
    int top;
    std::function<int (KovardeloAudioProcessor&)> played;
    bool flatKnob;      // drawn by the flat knob style, else by the bipolar one
};

// The number in a read-out: "3Oct", "+2Oct", "-1st", "16"; "----" is 0.
int readOutNumber (const juce::String& text)
{
    return text == "----" ? 0 : text.trimCharactersAtStart ("+").getIntValue();
}
} // namespace

TEST_F (SwitchesShowWhatPlaysTest, KnobReadOutsShowTheOctavesSemitonesAndChannelThatPlay)
{
    openEditor();
    const ReadOut readOuts[] =
    {
        { "vardelo_row1_knobrange", "vardelo_row1_knobrange", 4,
          [] (auto& p) { return (int) p.getEngine().getSequence().noteSettings.knobRange.get() / 12; }, true },
        { "vardelo_row1_goct", "vardelo_row1_goct", 4,
          [] (auto& p) { return p.getEngine().getSequence().noteSettings.globalOctave.get() / 12; }, false },
        { "vardelo_row1_tp", "vardelo_row1_tp", 24,
          [] (auto& p) { return p.getEngine().getSequence().noteSettings.transpose.get(); }, false },
        { "vardelo_midi_midich", "ch", 15, [] (auto& p) { return p.getEngine().getMidiChannel(); }, true },
    };

    for (const auto& r : readOuts)
    {
        SCOPED_TRACE (r.parameterId);
        auto& knob = findAs<juce::Slider> (r.path);
        const auto shown = [&]
        {
            const auto text = r.flatKnob ? KoVARDELO_CLAF_FlatNormalKnob::getValueText (knob.getName(), knob.getValue())
                                         : KoVARDELO_CLAF_LfoDepthKnob::getValueText (knob.getName(), knob.getValue());
            return readOutNumber (text);
        };

        for (int k = 0; k <= r.top; ++k)
            for (const float f : fractions)
            {
                const float v = (float) k + f;
                if (v > (float) r.top)
                    continue;

                // A host write on the message thread reaches the knob at once.
                setPlainAsHost (r.parameterId, v);
                EXPECT_EQ (shown(), r.played (*processor)) << "host value " << v;
            }
    }
}
