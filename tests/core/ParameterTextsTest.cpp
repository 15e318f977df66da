// The texts a host shows for the parameters and the values it writes for typed text, on
// the real processor: every text reads back as itself, whole-number choices read back
// exactly, and the texts that depend on other settings follow the engine.

#include <gtest/gtest.h>

#include "core/KovardeloAudioProcessor.h"
#include "engine/KoValueTexts.h"

#include <set>

namespace
{
class ParameterTexts : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    KovardeloAudioProcessor processor;

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    void set (const juce::String& id, float plain)     { auto& p = param (id); p.setValueNotifyingHost (p.convertTo0to1 (plain)); }
    juce::String text (const juce::String& id)          { return param (id).getCurrentValueAsText(); }
    juce::String text (const juce::String& id, float plain)
    {
        auto& p = param (id);
        return p.getText (p.convertTo0to1 (plain), 1024);
    }

    // What a host writes for typed text: the parameter's value after it, in plain units.
    float typed (const juce::String& id, const juce::String& t)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.getValueForText (t));
        return p.convertFrom0to1 (p.getValue());
    }

    // Every parameter, over its whole range: each text is short, reads back as a value that
    // shows the same text, and a whole number reads back as itself unless a smaller one
    // already shows that text (a list's last item standing for the values past it).
    void expectEveryTextReadsBack()
    {
        const auto& texts = processor.getTexts();

        for (auto* parameter : processor.getParameters())
        {
            auto& p = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const int index = p.getParameterIndex();
            const auto& range = p.getNormalisableRange();
            SCOPED_TRACE (p.paramID);

            std::set<juce::String> shown;

            for (float k = range.start; k <= range.end; k += 1.0f)
            {
                const auto t = texts.getText (index, k);

                if (shown.insert (t).second)
                    EXPECT_EQ (texts.getPlainValue (index, t, -1.0f), k) << t;
            }

            for (int i = 0; i <= 200; ++i)
            {
                const auto normalised = (float) i / 200.0f;
                const auto t = p.getText (normalised, 1024);

                ASSERT_TRUE (t.isNotEmpty());
                EXPECT_LE (t.length(), KoParamTexts::maximumLength) << t;
                EXPECT_EQ (p.getText (p.getValueForText (t), 1024), t) << "at " << p.convertFrom0to1 (normalised);
            }
        }
    }
};
} // namespace

TEST_F (ParameterTexts, EveryTextReadsBackUnderTheDefaultsAndUnderOtherSettings)
{
    expectEveryTextReadsBack();

    // Notes under a scale, a root and three octaves; rates in tempo; targets chosen.
    set ("vardelo_row1_scale", 5.0f);
    set ("vardelo_row1_root", 2.0f);
    set ("vardelo_row1_knobrange", 2.0f);
    set ("vardelo_lfo1_ratesync", 1.0f);
    set ("vardelo_lfo2_ratesync", 1.0f);
    set ("vardelo_row2_targetmenu_main", 1.0f);
    set ("vardelo_row2_targetmenu_seq", 2.0f);
    set ("vardelo_lfo1_targetmenu_main", 3.0f);
    set ("vardelo_lfo1_targetmenu_cc", 74.0f);
    expectEveryTextReadsBack();

    // Notes under a custom scale.
    set ("vardelo_customscale", 1.0f);
    processor.setCustomScaleKeysFromString ("1_0_0_1_0_0_0_1_0_0_0_0");
    expectEveryTextReadsBack();
}

TEST_F (ParameterTexts, ValuesShowAsTheEditorShowsThem)
{
    const struct { const char* id; float plain; const char* shows; } cases[] = {
        { "vardelo_midi_midich", 3.0f, "4" },            { "vardelo_midi_midich", 15.0f, "16" },
        { "vardelo_row1_step1velo", 0.79f, "100" },      { "vardelo_row1_step1gate", 0.5f, "50%" },
        { "vardelo_row1_step1oct", 3.0f, "+1Oct" },      { "vardelo_row1_step1oct", 2.0f, "----" },
        { "vardelo_row1_step1tie", 1.0f, "On" },         { "vardelo_row1_step1mute", 0.0f, "Off" },
        { "vardelo_row1_seqdir", 6.0f, "R2" },           { "vardelo_row1_seqspd", 1.0f, "1/16" },
        { "vardelo_row1_seqstepsize", 14.0f, "16 Step" }, { "vardelo_row2_seqstepsize", 3.4f, "5" },
        { "vardelo_row3_seqstartstep", 15.0f, "16" },    { "vardelo_row1_root", 12.0f, "B" },
        { "vardelo_row1_scale", 5.0f, "Dorian" },        { "vardelo_row1_knobrange", 4.0f, "5Oct" },
        { "vardelo_row1_goct", 0.0f, "-2Oct" },          { "vardelo_row1_tp", 0.0f, "-12st" },
        { "vardelo_row2_step3val", 0.5f, "63" },         { "vardelo_row2_outputmin", 0.5f, "63" },
        { "vardelo_row2_outputrange", 0.5f, "50%" },     { "vardelo_row3_rndrange", 0.25f, "25%" },
        { "vardelo_row2_targetmenu_main", 4.0f, "CC" },  { "vardelo_row2_targetmenu_cc", 128.0f, "CC 127" },
        { "vardelo_lfo1_targetmenu_seq", 6.0f, "SEQ3" }, { "vardelo_lfo2_targetmenu_midi", 2.0f, "PB" },
        { "vardelo_lfo1_rate", 0.3f, "0.49Hz" },         { "vardelo_lfo1_ratesync", 1.0f, "Sync" },
        { "vardelo_lfo1_shape", 0.99f, "Square" },       { "vardelo_lfo1_shape", 1.0f, "S&H" },
        { "vardelo_lfo2_depth", 0.0f, "-100%" },         { "vardelo_lfo2_depth", 0.625f, "+25%" },
        { "vardelo_lfo2_phase", 0.5f, "50%" },           { "vardelo_swing_polarity", 1.0f, "-" },
        { "vardelo_swing_amount", 0.5f, "50%" },         { "vardelo_snapshot", 7.0f, "8" },
        { "vardelo_customscaleroot", 3.0f, "D#" },       { "customkey3", 0.99f, "Off" },
        { "rnd_seq1_note", 1.0f, "On" },                 { "dummy1", 0.25f, "0.25" },
        { "vardelo_row1_step1note", 1.0f, "C1" },        { "vardelo_row1_step1note", 0.1f, "C#0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (text (c.id, c.plain), c.shows) << c.id << " at " << c.plain;
}

TEST_F (ParameterTexts, TypedTextIsReadAsTheEditorShowsIt)
{
    // In order: the note first, while scale, root and knob range are the defaults.
    const struct { const char* id; const char* typed; float plain; } cases[] = {
        { "vardelo_row1_step1note", "c#", 1.0f / 12.0f },
        { "vardelo_midi_midich", "4", 3.0f },            { "vardelo_midi_midich", " 12 ", 11.0f },
        { "vardelo_midi_midich", "0", 0.0f },            { "vardelo_midi_midich", "40", 15.0f },
        { "vardelo_row1_step1velo", "127", 1.0f },       { "vardelo_row1_step1velo", "300", 1.0f },
        { "vardelo_row1_step1gate", "25%", 0.25f },      { "vardelo_row1_step1gate", "-5", 0.0f },
        { "vardelo_row1_step1oct", "+1Oct", 3.0f },      { "vardelo_row1_step1oct", "-2", 0.0f },
        { "vardelo_row1_step1oct", "----", 2.0f },       { "vardelo_row1_step1tie", "ON", 1.0f },
        { "vardelo_row1_seqdir", "r1", 4.0f },           { "vardelo_row1_seqdir", "><2", 3.0f },
        { "vardelo_row1_seqdir", "2", 2.0f },            { "vardelo_row1_seqspd", "1 / 4t", 7.0f },
        { "vardelo_row1_seqstepsize", "7", 5.0f },       { "vardelo_row1_seqstepsize", "7 step", 5.0f },
        { "vardelo_row1_seqstartstep", "1", 0.0f },      { "vardelo_row1_root", "a#", 10.0f },
        { "vardelo_row1_scale", "major pentatonic", 9.0f }, { "vardelo_row1_knobrange", "3Oct", 2.0f },
        { "vardelo_row1_tp", "+7", 19.0f },              { "vardelo_row1_tp", "----", 12.0f },
        { "vardelo_row2_targetmenu_main", "midi", 2.0f }, { "vardelo_row2_targetmenu_seq", "gate", 2.0f },
        { "vardelo_row2_targetmenu_cc", "cc74", 74.0f }, { "vardelo_row2_targetmenu_cc", "11", 11.0f },
        { "vardelo_lfo1_targetmenu_midi", "at", 3.0f },  { "vardelo_lfo1_shape", "ramp down", 0.6f },
        { "vardelo_lfo1_depth", "+25", 0.625f },         { "vardelo_lfo1_depth", "-100%", 0.0f },
        { "vardelo_lfo1_rate", "20Hz", 1.0f },           { "vardelo_lfo1_rate", "0", 0.0f },
        { "vardelo_lfo1_ratesync", "sync", 1.0f },       { "vardelo_swing_polarity", "-", 1.0f },
        { "vardelo_snapshot", "3", 2.0f },               { "vardelo_customscaleroot", "F#", 6.0f },
        { "mainmode_vardelo", "0,75", 0.75f },
        // Numbers far beyond any range give its end.
        { "vardelo_row1_step1velo", "1e300", 1.0f },     { "vardelo_midi_midich", "-1e300", 0.0f },
        { "vardelo_row1_tp", "99999999999", 24.0f },     { "vardelo_row1_step1note", "C#99999999999", 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (typed (c.id, c.typed), c.plain) << c.id << " typed " << c.typed;

    // Text that reads as no value leaves the value where it is.
    for (const auto& [id, t] : { std::pair<const char*, const char*> { "vardelo_midi_midich", "" }, { "vardelo_row1_scale", "Dorain" },
                                 { "vardelo_row1_step1velo", "V-100" }, { "vardelo_lfo1_rate", "fast" },
                                 { "vardelo_row1_step1note", "H2" }, { "vardelo_midimute", "maybe" } })
    {
        const auto before = param (id).getValue();
        EXPECT_FLOAT_EQ (param (id).getValueForText (t), before) << id << " typed " << t;
    }
}

TEST_F (ParameterTexts, StepNotesShowTheNoteUnderTheScaleRootAndKnobRangeThatPlay)
{
    // Major, root D, one octave: 0.5 is semitone 6, played as degree 5 of the scale plus 2.
    set ("vardelo_row1_scale", 1.0f);
    set ("vardelo_row1_root", 2.0f);
    EXPECT_EQ (text ("vardelo_row1_step1note", 0.5f), "G0");
    EXPECT_FLOAT_EQ (typed ("vardelo_row1_step1note", "G0"), 5.0f / 12.0f);   // semitone 5 is the first to show G
    EXPECT_EQ (text ("vardelo_row1_step1note"), "G0");
    EXPECT_EQ (text ("vardelo_row1_step1note", 1.0f), "D1");

    // Five octaves reach C#5 ... D5.
    set ("vardelo_row1_knobrange", 4.0f);
    EXPECT_EQ (text ("vardelo_row1_step1note", 1.0f), "D5");
    EXPECT_EQ (typed ("vardelo_row1_step1note", "D9"), 1.0f);            // the nearest note: the top

    // A custom scale with only E on, root 0: every semitone shows E of its octave.
    set ("vardelo_customscale", 1.0f);
    processor.setCustomScaleKeysFromString ("0_0_0_0_1_0_0_0_0_0_0_0");
    EXPECT_EQ (text ("vardelo_row1_step1note", 0.5f), "E2");
    EXPECT_EQ (text ("vardelo_row1_step1note", 0.0f), "E0");
}

TEST_F (ParameterTexts, TargetValuesPastAMenusListShowItsLastItemWhichTheEnginePlays)
{
    using Writes = std::vector<std::pair<const char*, float>>;
    auto& engine = processor.getEngine();

    // In order, each after the writes before it. Row 2's SEQ 5 and MIDI 4 and LFO 1's SEQ 7
    // reach past their menus' lists: each shows and plays its menu's last item.
    const struct { Writes writes; const char* id; const char* shows; bool valueRow; int sends; } cases[] = {
        { { { "vardelo_row2_targetmenu_main", 1 }, { "vardelo_row2_targetmenu_seq", 1 }, { "vardelo_row2_targetmenu_seq", 5 } },
          "vardelo_row2_targetmenu_seq", "Prob", true, rowTargetProbability },
        { { { "vardelo_row2_targetmenu_main", 2 }, { "vardelo_row2_targetmenu_midi", 1 }, { "vardelo_row2_targetmenu_midi", 4 } },
          "vardelo_row2_targetmenu_midi", "AT", true, rowTargetAftertouch },
        { { { "vardelo_lfo1_targetmenu_main", 1 }, { "vardelo_lfo1_targetmenu_seq", 1 }, { "vardelo_lfo1_targetmenu_seq", 7 } },
          "vardelo_lfo1_targetmenu_seq", "SEQ3", false, lfoTargetRow3Value },
        { { { "vardelo_lfo1_targetmenu_cc", 128 }, { "vardelo_lfo1_targetmenu_main", 3 } },
          "vardelo_lfo1_targetmenu_cc", "CC 127", false, lfoTargetControlChange },
    };

    for (const auto& c : cases)
    {
        for (const auto& [id, plain] : c.writes)
            set (id, plain);

        const int unit = juce::String (c.id).substring (11, 12).getIntValue();
        EXPECT_EQ (c.valueRow ? engine.getRowState (unit - 1).targetKind.get() : engine.getLfoSettings (unit - 1).targetKind.get(), c.sends) << c.id;
        EXPECT_EQ (text (c.id), c.shows) << c.id;
    }
}

TEST_F (ParameterTexts, LfoRatesShowFreeOrInTempoAsTheEnginePlaysThem)
{
    set ("vardelo_lfo2_rate", 0.5f);
    EXPECT_EQ (text ("vardelo_lfo2_rate"), "1.41Hz");

    set ("vardelo_lfo2_ratesync", 1.0f);
    EXPECT_EQ (text ("vardelo_lfo2_rate"), "1/4D");
    EXPECT_EQ (text ("vardelo_lfo1_rate"), "0.49Hz");                  // LFO 1 still runs free
    EXPECT_EQ (text ("vardelo_lfo2_rate", 1.0f), "1/32T");

    typed ("vardelo_lfo2_rate", "1/16");
    EXPECT_EQ (getTempoSyncRateIndex (processor.getEngine().getLfoSettings (1).rate), 17);
    EXPECT_EQ (text ("vardelo_lfo2_rate"), "1/16");
}

TEST (TypedText, NumbersAndNames)
{
    const struct { const char* text; std::optional<double> number; } numbers[] = {
        { "4", 4.0 }, { " +1Oct", 1.0 }, { "0,5", 0.5 }, { "-3st", -3.0 }, { ".5", 0.5 }, { "2.5 Hz", 2.5 },
        { "abc", {} }, { "", {} }, { "+", {} }, { "-", {} }, { "V-100", {} }, { "-1e300", -1.0e6 },
    };

    for (const auto& c : numbers)
        EXPECT_EQ (koTypedNumber (c.text), c.number) << c.text;

    const juce::StringArray directions (kDirectionNames, 6);
    EXPECT_EQ (koTypedName ("r1", directions), 4);
    EXPECT_EQ (koTypedName (" > < 1 ", directions), 2);
    EXPECT_EQ (koTypedName ("", directions), -1);
    EXPECT_EQ (koTypedName ("R3", directions), -1);
}
