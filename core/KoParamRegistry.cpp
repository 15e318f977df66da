/*
 * Builds, once per process, the parameter table of identifiers, display names, ranges and defaults
 * from a compact list of lines, and answers lookups on it by index. A single line adds one
 * parameter, while each run of step-field lines of one row expands into 16 steps, with all fields
 * of step 1 first. Every registry refers to the same Table through sharedTable, so its vectors are
 * filled once and only read afterwards. The result must hold exactly KoParamIndex::count entries,
 * and the fixed indices in the header depend on the order of the lines here.
 */
#include "KoParamRegistry.h"

#include <iterator>

namespace
{
    // Each step-field line expands into this many parameters, numbered 1 to 16 in their
    // identifiers and names.
    constexpr int stepsPerRow = 16;

    /** One line of the parameter table. A line with stepRow >= 0 is a step field: it
        stands for 16 parameters, and consecutive step-field lines of one row are
        expanded step by step (all fields of step 1, then all of step 2, ...). */
    struct TableLine
    {
        int stepRow;        // -1 for a single parameter, else the row 0 to 2 of a step field
        // Indexes stepFieldWords (0 to 8); rows 2 and 3 both use words 7 and 8.
        int word;           // step-field word (step fields only)
        const char* id;     // identifier, or the step field's suffix
        const char* name;   // display name (single parameters only)
        // start, end and interval build the parameter's NormalisableRange. An interval of 0 leaves
        // the range continuous, and 1 makes it snap to whole values. defaultValue is in plain
        // units, within start to end.
        float start, end, interval, defaultValue;
    };

    // Marks a line as one parameter rather than a step field; the Table constructor compares
    // stepRow against it.
    constexpr int single = -1;

    // Lines are in index order.
    constexpr TableLine table[] =
    {
        // placeholders
        { single, 0, "dummy1",           "Dummy1", 0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "mainmode_vardelo", "dummy2", 0.0f, 1.0f, 0.0f, 0.0f },
        { single, 0, "mainmode_vardeno", "dummy3", 0.0f, 1.0f, 0.0f, 0.0f },

        // row-1 steps
        { 0, 0, "note", nullptr, 0.0f, 1.0f, 0.0f, 0.0f },
        { 0, 1, "oct",  nullptr, 0.0f, 4.0f, 0.0f, 2.0f },
        { 0, 2, "velo", nullptr, 0.0f, 1.0f, 0.0f, 0.79f },
        { 0, 3, "gate", nullptr, 0.0f, 1.0f, 0.0f, 0.5f },
        { 0, 4, "prob", nullptr, 0.0f, 1.0f, 0.0f, 1.0f },
        { 0, 5, "tie",  nullptr, 0.0f, 1.0f, 0.0f, 0.0f },
        { 0, 6, "mute", nullptr, 0.0f, 1.0f, 0.0f, 0.0f },

        // row-1 settings
        { single, 0, "vardelo_row1_seqdir",       "SEQ1 Direction",  0.0f,  6.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row1_seqspd",       "SEQ1 Speed",      0.0f, 11.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row1_seqstepsize",  "SEQ1 Step Size",  0.0f, 14.0f, 0.0f, 14.0f },
        { single, 0, "vardelo_row1_seqstartstep", "SEQ1 Start Step", 0.0f, 15.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row1_root",         "Root Note",       0.0f, 12.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row1_scale",        "Note Scale",      0.0f, 22.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row1_knobrange",    "SEQ1 Knob Range", 0.0f,  4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row1_goct",         "Global Oct",      0.0f,  4.0f, 0.0f,  2.0f },
        { single, 0, "vardelo_row1_tp",           "Transpose",       0.0f, 24.0f, 0.0f, 12.0f },

        // row-2 steps
        { 1, 7, "val",   nullptr, 0.0f, 1.0f, 0.0f, 0.0f },
        { 1, 8, "onoff", nullptr, 0.0f, 1.0f, 0.0f, 1.0f },

        // row-2 settings
        { single, 0, "vardelo_row2_seqdir",          "SEQ2 Direction",   0.0f,   6.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_seqspd",          "SEQ2 Speed",       0.0f,  11.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row2_seqstepsize",     "SEQ2 Step Size",   0.0f,  14.0f, 0.0f, 14.0f },
        { single, 0, "vardelo_row2_seqstartstep",    "SEQ2 Start Step",  0.0f,  15.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_slave",           "SEQ2 Slave",       0.0f,   1.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_outputmin",       "SEQ2 Out Min",     0.0f,   1.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_outputrange",     "SEQ2 Out Range",   0.0f,   1.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row2_rndrange",        "SEQ2 Rand Range",  0.0f,   1.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row2_targetmenu_main", "SEQ2 Target Main", 0.0f,   4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_targetmenu_seq",  "SEQ2 Target SEQ",  0.0f,   7.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_targetmenu_midi", "SEQ2 Target Midi", 0.0f,   4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row2_targetmenu_cc",   "SEQ2 Target CC",   0.0f, 128.0f, 0.0f,  0.0f },

        // row-3 steps
        { 2, 7, "val",   nullptr, 0.0f, 1.0f, 0.0f, 0.0f },
        { 2, 8, "onoff", nullptr, 0.0f, 1.0f, 0.0f, 1.0f },

        // row-3 settings; the SEQ target menu runs only to 4 here, stored states rely on it
        { single, 0, "vardelo_row3_seqdir",          "SEQ3 Direction",   0.0f,   6.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_seqspd",          "SEQ3 Speed",       0.0f,  11.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row3_seqstepsize",     "SEQ3 Step Size",   0.0f,  14.0f, 0.0f, 14.0f },
        { single, 0, "vardelo_row3_seqstartstep",    "SEQ3 Start Step",  0.0f,  15.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_slave",           "SEQ3 Slave",       0.0f,   1.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_outputmin",       "SEQ3 Out Min",     0.0f,   1.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_outputrange",     "SEQ3 Out Range",   0.0f,   1.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row3_rndrange",        "SEQ3 Rand Range",  0.0f,   1.0f, 0.0f,  1.0f },
        { single, 0, "vardelo_row3_targetmenu_main", "SEQ3 Target Main", 0.0f,   4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_targetmenu_seq",  "SEQ3 Target SEQ",  0.0f,   4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_targetmenu_midi", "SEQ3 Target Midi", 0.0f,   4.0f, 0.0f,  0.0f },
        { single, 0, "vardelo_row3_targetmenu_cc",   "SEQ3 Target CC",   0.0f, 128.0f, 0.0f,  0.0f },

        // LFOs; the MIDI target menus carry the SEQ target menus' display names
        { single, 0, "vardelo_lfo1_rate",            "LFO1 Rate",        0.0f,   1.0f, 0.0f, 0.3f },
        { single, 0, "vardelo_lfo1_ratesync",        "LFO1 Rate Sync",   0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_phase",           "LFO1 Phase",       0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_shape",           "LFO1 Wave",        0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_depth",           "LFO1 Depth",       0.0f,   1.0f, 0.0f, 0.5f },
        { single, 0, "vardelo_lfo1_targetmenu_main", "LFO1 Target Main", 0.0f,   4.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_targetmenu_seq",  "LFO1 Target SEQ",  0.0f,   7.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_targetmenu_midi", "LFO1 Target SEQ",  0.0f,   4.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo1_targetmenu_cc",   "LFO1 Target CC",   0.0f, 128.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_rate",            "LFO2 Rate",        0.0f,   1.0f, 0.0f, 0.3f },
        { single, 0, "vardelo_lfo2_ratesync",        "LFO2 Rate Sync",   0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_phase",           "LFO2 Phase",       0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_shape",           "LFO2 Wave",        0.0f,   1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_depth",           "LFO2 Depth",       0.0f,   1.0f, 0.0f, 0.5f },
        { single, 0, "vardelo_lfo2_targetmenu_main", "LFO2 Target Main", 0.0f,   4.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_targetmenu_seq",  "LFO2 Target SEQ",  0.0f,   7.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_targetmenu_midi", "LFO2 Target SEQ",  0.0f,   4.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_lfo2_targetmenu_cc",   "LFO2 Target CC",   0.0f, 128.0f, 0.0f, 0.0f },

        // global settings
        { single, 0, "vardelo_swing_polarity",  "Swing Polarity",     0.0f,  1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_swing_amount",    "Swing Amount",       0.0f,  1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_snapshot",        "Snapshot",           0.0f,  7.0f, 1.0f, 0.0f },
        { single, 0, "vardelo_midi_miditransp", "Midi Transp On/Off", 0.0f,  1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_midi_midich",     "Midi OutCh",         0.0f, 15.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_customscale",     "Custom Scale",       0.0f,  1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_customscaleroot", "Custom Scale Root",  0.0f, 11.0f, 0.0f, 0.0f },

        // custom-scale keys
        { single, 0, "customkey1",  "Custom Key1",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey2",  "Custom Key2",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey3",  "Custom Key3",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey4",  "Custom Key4",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey5",  "Custom Key5",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey6",  "Custom Key6",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey7",  "Custom Key7",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey8",  "Custom Key8",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey9",  "Custom Key9",  0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey10", "Custom Key10", 0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey11", "Custom Key11", 0.0f, 1.0f, 0.0f, 1.0f },
        { single, 0, "customkey12", "Custom Key12", 0.0f, 1.0f, 0.0f, 1.0f },

        { single, 0, "vardelo_midimute",   "Midi Mute",    0.0f, 1.0f, 0.0f, 0.0f },
        { single, 0, "vardelo_midichlock", "Midi CH Lock", 0.0f, 1.0f, 1.0f, 1.0f },

        // row-1 randomize and reset triggers
        { single, 0, "rnd_seq1_note", "Rnd SEQ1 Note", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_note", "Rst SEQ1 Note", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_oct",  "Rnd SEQ1 Oct",  0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_oct",  "Rst SEQ1 Oct",  0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_velo", "Rnd SEQ1 Velo", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_velo", "Rst SEQ1 Velo", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_gate", "Rnd SEQ1 Gate", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_gate", "Rst SEQ1 Gate", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_prob", "Rnd SEQ1 Prob", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_prob", "Rst SEQ1 Prob", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_tie",  "Rnd SEQ1 Tie",  0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_tie",  "Rst SEQ1 Tie",  0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rnd_seq1_mute", "Rnd SEQ1 Mute", 0.0f, 1.0f, 1.0f, 0.0f },
        { single, 0, "rst_seq1_mute", "Rst SEQ1 Mute", 0.0f, 1.0f, 1.0f, 0.0f },
    };

    // Display words indexed by TableLine::word; word 0 belongs to the row-1 "note" field and is
    // shown as "Pitch".
    const char* const stepFieldWords[] = { "Pitch", "Oct", "Velo", "Gate", "Prob", "Tie", "Mute", "Val", "OnOff" };

    // Builds a step's display name from its row, word and step, with the step padded to two digits
    // and no space before it. Row 0, word 1, step 2 gives "SEQ1 Oct02", and row 1, word 7, step 12
    // gives "SEQ2 Val12".
    juce::String stepParamName (int row, int word, int step)
    {
        // A word outside 0 to 8 yields no word instead of reading past the array.
        return "SEQ" + juce::String (row + 1) + " " + (juce::isPositiveAndBelow (word, 9) ? stepFieldWords[word] : "")
               + juce::String (step).paddedLeft ('0', 2);
    }
}

// Binds to the shared table; constructing the first registry is what builds it.
KoParamRegistry::KoParamRegistry()
    : data (sharedTable())
{
    // Catches a table whose parameter count no longer matches KoParamIndex::count. After lines are
    // added or removed, count and every fixed index in KoParamIndex must be updated to match.
    jassert (data.ids.size() == KoParamIndex::count);
}

// The function-local static is constructed on the first call and only once, even with concurrent
// callers. It lives until the process ends, so the reference every registry holds stays valid.
const KoParamRegistry::Table& KoParamRegistry::sharedTable()
{
    static const Table shared;
    return shared;
}

KoParamRegistry::Table::Table()
{
    // Reserves room for every entry so the five parallel containers grow without reallocating;
    // this changes only capacity, not contents.
    ids.ensureStorageAllocated (KoParamIndex::count);
    names.ensureStorageAllocated (KoParamIndex::count);
    identifiers.reserve (KoParamIndex::count);
    ranges.reserve (KoParamIndex::count);
    defaults.reserve (KoParamIndex::count);

    // Counts table lines, not parameters: each step-field line yields 16 parameters.
    const int numLines = (int) std::size (table);

    // line advances inside the body, by one for a single line or past a whole step-field run.
    for (int line = 0; line < numLines;)
    {
        const auto& first = table[line];

        if (first.stepRow == single)
        {
            // A single line is added as it stands, with its own identifier and display name.
            add (first.id, first.name, first.start, first.end, first.interval, first.defaultValue);
            ++line;
            continue;
        }

        // A run of step fields of one row: all of its fields for step 1, then step 2, ...
        int runEnd = line;

        // A run ends at the first line of another row or at a single line, so a row's step fields
        // must be consecutive. Row 1's seven lines form one run, and rows 2 and 3 each form a run
        // of two, separated by the settings lines between them.
        while (runEnd < numLines && table[runEnd].stepRow == first.stepRow)
            ++runEnd;

        // For stepRow 0 this is "vardelo_row1_step"; the step number and the field suffix follow
        // it with no separator.
        const auto idPrefix = "vardelo_row" + juce::String (first.stepRow + 1) + "_step";

        // Step is the outer loop and field the inner one. Row 1 therefore fills indices from 3 as
        // step 1 note, oct, velo, gate, prob, tie, mute, then step 2 note, and so on. Step s,
        // field f lands at 3 + 7 × (s − 1) + f, the layout firstRow1Step and row1FieldsPerStep
        // describe; step 2 "oct" is index 11, "vardelo_row1_step2oct".
        for (int step = 1; step <= stepsPerRow; ++step)
            for (int f = line; f < runEnd; ++f)
            {
                const auto& field = table[f];
                add (idPrefix + juce::String (step) + field.id,
                     stepParamName (field.stepRow, field.word, step),
                     field.start, field.end, field.interval, field.defaultValue);
            }

        // Skips the whole run, since the nested loop has already used all of its lines.
        line = runEnd;
    }
}

// Appends one parameter to all five containers together, which keeps them the same length and
// aligned by index. Duplicates are not checked, so a repeated identifier takes a second index.
void KoParamRegistry::Table::add (const juce::String& id, const juce::String& name, float start, float end,
                                  float interval, float defaultValue)
{
    ids.add (id);
    names.add (name);
    // The juce::Identifier form is what getIdentifiers hands out for attribute names.
    identifiers.emplace_back (id);
    // Built from start, end and interval, with no skew.
    ranges.emplace_back (start, end, interval);
    defaults.push_back (defaultValue);
}

// No bounds check is needed here: juce::StringArray's operator[] returns an empty string for an
// index outside the array, which gives the out-of-range behaviour the header promises.
juce::String KoParamRegistry::getId (int index) const       { return data.ids[index]; }
juce::String KoParamRegistry::getName (int index) const     { return data.names[index]; }
juce::String KoParamRegistry::getLabel (int index) const    { return data.names[index]; }

juce::NormalisableRange<float> KoParamRegistry::getRange (int index) const
{
    // std::vector has no such guard, so the index is checked first; an invalid index gets a
    // default-constructed range.
    return isValidIndex (index) ? data.ranges[(size_t) index] : juce::NormalisableRange<float>();
}

float KoParamRegistry::getDefaultValue (int index) const
{
    // An out-of-range index reads as 0.
    return isValidIndex (index) ? data.defaults[(size_t) index] : 0.0f;
}

