/*
 * Turns parameter values into display text, and typed text back into plain values, for every index
 * of the registry. The constructor classifies each parameter once per process by its identifier,
 * producing an Entry (note, list, number, LFO rate or placeholder) that also carries the
 * parameter's range, and each instance copies those entries. getText and getPlainValue then switch
 * on the entry's kind. Note and LFO-rate texts also read the engine's current scale, knob range
 * and sync state on every call. A null engine gives the first scale row, root 0, one octave and
 * free-rate text.
 */
#include "core/KoParamTexts.h"

#include "core/KoParamRegistry.h"
#include "engine/KoParameterReadings.h"
#include "engine/KoVARDE_LfoRates.h"
#include "engine/KoVARDE_SeqEngine.h"
#include "engine/KoValueTexts.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
// Sentinel for List::numberOffset meaning the names are not numbers, so a typed number is never
// mapped to an item through an offset.
constexpr int noNumbers = std::numeric_limits<int>::min();

// A parameter whose values name the items of a list.
struct List
{
    juce::StringArray names;
    // getText clamps the returned position to the list, so a plain value beyond the list shows its
    // first or last name.
    int (*position) (float plain);             // the item a plain value reads as
    // For example, startStep has offset 1, so item 4 is named "5" and typing "5" picks item 4.
    int numberOffset = noNumbers;              // the names are numbers: item p's is p + this
    // Only lfoShape sets it: item 3 becomes plain 3 / 5 = 0.6.
    float (*plainOf) (int position) = nullptr; // the plain value of item p; none: p itself
};

// A parameter whose values read as a whole number: plain = number / scale + offset.
struct Number
{
    // Maps a plain value to the whole number shown. numberValue applies the inverse formula and
    // then checks its result against this function.
    int (*number) (double plain);
    // For example, depth has scale 200 and offset 0.5, so typing 50 gives 50 / 200 + 0.5 = 0.75
    // and typing 0 gives 0.5.
    double scale, offset;
    const char* unit;
    // When set, positive numbers get a leading "+", as in "+50%".
    bool showsSign;
};

juce::StringArray names (const char* const* list, int count)  { return juce::StringArray (list, count); }

// Names the whole numbers from first to last, inclusive; if first is above last, the list is
// empty.
template <typename NameOf>
juce::StringArray names (int first, int last, NameOf nameOf)
{
    juce::StringArray a;
    for (int n = first; n <= last; ++n)
        a.add (nameOf (n));
    return a;
}

juce::StringArray counting (int first, int last)
{
    return names (first, last, [] (int n) { return juce::String (n); });
}

// Turns the yes/no readings into item positions 0 and 1 of an on/off list.
int onAboveZero (float v)   { return koOnAboveZero (v) ? 1 : 0; }
int onAtOne (float v)       { return koOnAtOne (v) ? 1 : 0; }

// Lists, built once.
const List flag                { names (kOnOffNames, 2), onAboveZero };
// Custom keys and the randomize and reset triggers read through koOnAtOne; the other on/off lists
// read through koOnAboveZero.
const List keyOrTrigger        { names (kOnOffNames, 2), onAtOne };
const List rateSync            { names (kRateSyncNames, 2), onAboveZero };
const List swingPolarity       { names (kSwingPolarityNames, 2), onAboveZero };
const List direction           { names (kDirectionNames, 6), koPlayDirection };
const List speed               { names (kRowSpeedNames, 12), koRounded };
// Names 2 to 16 with offset 2: typing "8" picks item 6, whose plain value is 6.
const List row1StepCount       { names (2, 16, [] (int n) { return koStepCountName (n, true); }), koRounded, 2 };
const List valueRowStepCount   { names (2, 16, [] (int n) { return koStepCountName (n, false); }), koRounded, 2 };
const List startStep           { counting (1, 16), koRounded, 1 };
const List root                { names (kPitchClassNames, 12), koRootNote };
const List scale               { names (kScaleNames, kNumScales), koWholePart };
const List customRoot          { names (kPitchClassNames, 12), koWholePart };
const List knobRange           { names (1, 5, koKnobRangeText), [] (float v) { return koKnobRangeOctaves (v) - 1; }, 1 };
// Items run from -2 to 2 and the position adds 2, so a shift of -2 is item 0. Typing "1" picks
// item 1 − (−2) = 3, which is plain 3.
const List globalOctave        { names (-2, 2, koOctaveShiftText), [] (float v) { return koGlobalOctaves (v) + 2; }, -2 };
const List stepOctave          { names (-2, 2, koOctaveShiftText), [] (float v) { return koStepOctaves (v) + 2; }, -2 };
const List transpose           { names (-12, 12, koTransposeText), [] (float v) { return koTransposeSemitones (v) + 12; }, -12 };
const List snapshot            { counting (1, 8), koWholePart, 1 };
// Channels show as 1 to 16 over item positions 0 to 15, so typing "3" gives plain 2.
const List channel             { counting (1, 16), [] (float v) { return koMidiOutputChannel (v) - 1; }, 1 };
const List lfoShape            { names (kLfoShapeNames, 6), koLfoShape, noNumbers, [] (int p) { return (float) p / 5.0f; } };
const List targetMain          { names (kTargetMainNames, 4), koTargetMainChoice };
const List rowSeqTarget        { names (kRowSeqTargetNames, 4), koValueRowSeqItem };
const List lfoSeqTarget        { names (kLfoSeqTargetNames, 7), koLfoSeqItem };
const List midiTarget          { names (kMidiTargetNames, 4), koTargetMidiItem };
const List controller          { names (0, 127, koControllerName), koControllerNumber, 0 };

const Number velocity          { koVelocityNumber, 127.0, 0.0, "", false };
const Number percent           { koPercentNumber, 100.0, 0.0, "%", false };
const Number stepValue         { koStepValueNumber, 127.0, 0.0, "", false };
const Number outputMinimum     { koOutputMinimumNumber, 127.0, 0.0, "", false };
const Number knobPercent       { koKnobPercent, 100.0, 0.0, "%", false };
const Number depth             { koDepthPercent, 200.0, 0.5, "%", true };

// The synced rate names, used only to match typed text in getPlainValue.
const juce::StringArray syncRateNames = names (0, kNumTempoSyncRates - 1, getTempoSyncRateName);

// The identifier's number after a prefix ("vardelo_row2_..." gives 2), or 0.
int unitNumber (const juce::String& id, const char* prefix)
{
    // getIntValue reads the leading digits, so "vardelo_lfo1_rate" after the prefix "vardelo_lfo"
    // gives 1.
    return id.startsWith (prefix) ? id.substring ((int) strlen (prefix)).getIntValue() : 0;
}

// What kind of text a parameter has.
enum EntryKind { placeholder, note, list, number, lfoRate };
} // namespace

struct KoParamTexts::Entry
{
    // One of EntryKind. A parameter that no rule matches stays a placeholder.
    int kind = placeholder;
    // Points at one of this file's namespace-scope lists, which last for the whole process.
    const List* list = nullptr;
    const Number* number = nullptr;
    int unit = 0;              // an LFO rate's LFO
    bool valueRow = false;     // a value row's parameter (its target menus), else not
    // Copied from the registry's range; getPlainValue clamps every result to start..end.
    float start = 0.0f, end = 1.0f;
};

namespace
{
// What a parameter is, by its identifier; anything not named here is a placeholder.
void describe (const juce::String& id, KoParamTexts::Entry& e)
{
    const auto setList = [&e] (const List& l) { e.kind = list; e.list = &l; };
    const auto setNumber = [&e] (const Number& n) { e.kind = number; e.number = &n; };
    // The text after the last underscore: "seqdir" for "vardelo_row1_seqdir", or "main" for a main
    // target menu.
    const auto field = id.fromLastOccurrenceOf ("_", false, false);

    // Matches every row identifier, step fields and settings alike; other identifiers get 0 from
    // unitNumber and fail the test.
    if (const int row = unitNumber (id, "vardelo_row"); row >= 1 && row <= 3)
    {
        e.valueRow = true;

        // Settings suffixes such as "seqstepsize" and "seqstartstep" have "seq" right after the
        // underscore, so only step identifiers contain "_step".
        if (id.contains ("_step"))
        {
            // "vardelo_row1_step12oct" gives "12oct", and trimming the leading digits leaves
            // "oct".
            const auto stepField = id.fromFirstOccurrenceOf ("_step", false, false).trimCharactersAtStart ("0123456789");

            if (stepField == "note")                            e.kind = note;
            else if (stepField == "oct")                        setList (stepOctave);
            else if (stepField == "velo")                       setNumber (velocity);
            else if (stepField == "gate" || stepField == "prob") setNumber (percent);
            else if (stepField == "val")                        setNumber (stepValue);
            else                                                setList (flag);   // tie, mute, on/off
            // Step fields skip every rule below.
            return;
        }

        // "seqstepsize" is the only suffix whose list depends on the row: row 1's counts are named
        // with koStepCountName (n, true), the value rows' with false.
        const std::pair<const char*, const List*> lists[] = {
            { "seqdir", &direction }, { "seqspd", &speed }, { "seqstepsize", row == 1 ? &row1StepCount : &valueRowStepCount },
            { "seqstartstep", &startStep }, { "slave", &flag }, { "root", &root }, { "scale", &scale },
            { "knobrange", &knobRange }, { "goct", &globalOctave }, { "tp", &transpose },
        };

        // The suffixes are distinct, so at most one entry matches.
        for (const auto& [name, l] : lists)
            if (field == name)
                setList (*l);

        if (field == "outputmin")                          setNumber (outputMinimum);
        if (field == "outputrange" || field == "rndrange") setNumber (knobPercent);
    }
    else if (const int lfo = unitNumber (id, "vardelo_lfo"); lfo >= 1 && lfo <= 2)
    {
        // 0 for LFO1 and 1 for LFO2, the value getText passes to the engine's isLfoRateSynced.
        e.unit = lfo - 1;

        if (field == "rate")        e.kind = lfoRate;
        if (field == "ratesync")    setList (rateSync);
        if (field == "phase")       setNumber (percent);
        if (field == "shape")       setList (lfoShape);
        if (field == "depth")       setNumber (depth);
    }

    if (id.endsWith ("_targetmenu_main"))   setList (targetMain);
    // Value rows get the four-item SEQ target list, and LFOs get the seven-item one.
    if (id.endsWith ("_targetmenu_seq"))    setList (e.valueRow ? rowSeqTarget : lfoSeqTarget);
    if (id.endsWith ("_targetmenu_midi"))   setList (midiTarget);
    if (id.endsWith ("_targetmenu_cc"))     setList (controller);

    const std::pair<const char*, const List*> globals[] = {
        { "vardelo_swing_polarity", &swingPolarity }, { "vardelo_snapshot", &snapshot },
        { "vardelo_midi_miditransp", &flag }, { "vardelo_midi_midich", &channel }, { "vardelo_customscale", &flag },
        { "vardelo_customscaleroot", &customRoot }, { "vardelo_midimute", &flag }, { "vardelo_midichlock", &flag },
    };

    for (const auto& [name, l] : globals)
        if (id == name)
            setList (*l);

    if (id == "vardelo_swing_amount")
        setNumber (knobPercent);

    // Matching by prefix gives customkey1 to customkey12 and every rnd_seq1_ and rst_seq1_
    // identifier the same list.
    if (id.startsWith ("customkey") || id.startsWith ("rnd_seq1_") || id.startsWith ("rst_seq1_"))
        setList (keyOrTrigger);
}

// The note knobs' range in octaves, as the engine plays it.
int knobOctaves (const KoVARDE_SeqEngine* engine) noexcept
{
    // The engine's knobRange divided by 12, rounded and held to 1 to 5 (36 gives 3); without an
    // engine, one octave.
    return engine != nullptr ? juce::jlimit (1, 5, juce::roundToInt (engine->getSequence().noteSettings.knobRange.get() / 12.0f)) : 1;
}

// The scale row (or the custom scale's map) and the root the engine quantises row 1 with.
struct NoteScale
{
    explicit NoteScale (const KoVARDE_SeqEngine* engine) noexcept
    {
        // Starts from the first row of kScaleDegreeTable, which is kept when there is no engine.
        for (size_t i = 0; i < 12; ++i)
            degrees[i] = kScaleDegreeTable[0][i];

        if (engine == nullptr)
            return;

        const auto& sequence = engine->getSequence();

        // When the custom scale is on, it replaces both the scale row and the root.
        if (sequence.isCustomScaleOn())
        {
            degrees = sequence.getMapSnapshot().map;
            root = sequence.getCustomScaleRoot();
        }
        else
        {
            degrees = sequence.scaleRow.getDegrees();
            root = sequence.noteSettings.root;
        }
    }

    std::array<int, 12> degrees {};
    int root = 0;
};

juce::String numberText (const Number& n, float plain)
{
    const int shown = n.number (plain);
    // Zero and negative numbers get no "+"; negative numbers carry their own minus sign.
    return (n.showsSign && shown > 0 ? "+" : "") + juce::String (shown) + n.unit;
}

// The plain value whose number is x, moved by the smallest steps needed to read as x where
// x is whole (the numbers cut or round the exact value).
float numberValue (const Number& n, double x, float start, float end)
{
    // Inverts plain = number / scale + offset and clamps the result to the range; for percent, 40
    // gives 0.4.
    auto v = juce::jlimit (start, end, (float) (x / n.scale + n.offset));

    // Only whole targets are corrected; a typed 12.5 keeps the formula's value.
    if (x == std::floor (x))
    {
        const int target = (int) x;

        // Moves up one float at a time, at most 64 times, until the shown number reaches the
        // target or the range ends, then moves down the same way if it overshot. A target out of
        // reach keeps the clamped value.
        for (int i = 0; i < 64 && n.number (v) < target && v < end; ++i)
            v = std::nextafter (v, end);

        for (int i = 0; i < 64 && n.number (v) > target && v > start; ++i)
            v = std::nextafter (v, start);
    }

    return v;
}

// The value of a typed note name, with or without its octave ("C#1", "d#"): the knob's
// lowest value that shows the nearest note. Text that is no note name reads as a number,
// the plain value itself.
std::optional<float> noteValue (const KoVARDE_SeqEngine* engine, const juce::String& text)
{
    const auto t = text.trim();
    int pitchClass = -1, nameLength = 0;

    for (int p = 0; p < 12; ++p)
    {
        const juce::String name (kPitchClassNames[p]);

        // Keeps the longest matching name, so when two names both match the start of the text, the
        // longer one wins.
        if (t.startsWithIgnoreCase (name) && name.length() > nameLength)
        {
            pitchClass = p;
            nameLength = name.length();
        }
    }

    const auto rest = t.substring (nameLength);
    const auto octave = koTypedNumber (rest);

    // If no name matches, or the rest is neither empty nor a number, the whole text goes through
    // the number reading, and the typed number becomes the plain value itself.
    if (pitchClass < 0 || (rest.trim().isNotEmpty() && ! octave))
    {
        const auto typed = koTypedNumber (text);
        return typed ? std::optional<float> ((float) *typed) : std::nullopt;
    }

    const NoteScale scale (engine);
    const int octaves = knobOctaves (engine);
    const int semitones = 12 * octaves;
    // With no octave typed, octave 0 is used.
    const int wanted = pitchClass + 12 * (octave ? juce::roundToInt (*octave) : 0);
    const auto distance = [&] (int n) { return std::abs (koScaleNote (n, scale.degrees.data(), scale.root) - wanted); };
    int best = 0;

    // Searches knob positions 0 to 12 × octaves for the scale note nearest to wanted; the strict
    // comparison keeps the lowest position on a tie.
    for (int n = 1; n <= semitones; ++n)
        if (distance (n) < distance (best))
            best = n;

    // n / semitones, or the next value up where rounding lands it in the semitone below.
    auto v = (float) best / (float) semitones;

    // With one octave, best 7 starts at 7 / 12 and moves up one float at a time, at most 64 times,
    // until the knob reads that semitone.
    for (int i = 0; i < 64 && koKnobSemitoneFromBottom (v, octaves) < best && v < 1.0f; ++i)
        v = std::nextafter (v, 1.0f);

    return v;
}

// The lowest rate knob value of a tempo-synchronised rate (0 to 21).
float lowestSyncRateValue (int index) noexcept
{
    // Index 7 starts at 7 / 21 = 1/3 and then moves up until getTempoSyncRateIndex reads 7.
    auto v = (float) index / 21.0f;

    for (int i = 0; i < 64 && getTempoSyncRateIndex (v) < index && v < 1.0f; ++i)
        v = std::nextafter (v, 1.0f);

    return v;
}

} // namespace

//==============================================================================
KoParamTexts::KoParamTexts (const KoParamRegistry& registry, const KoVARDE_SeqEngine* e)
    : engine (e)
{
    // Every registry holds the one parameter table, so the description is the same for
    // every instance: it is made once per process (it reads each identifier's text).
    static const auto described = [&registry]
    {
        // Uses only the registry passed to the first instance constructed; later registries refer
        // to the same single table, so the description fits them too.
        std::vector<Entry> all ((size_t) registry.getNumParameters());

        for (int i = 0; i < registry.getNumParameters(); ++i)
        {
            auto& entry = all[(size_t) i];
            describe (registry.getId (i), entry);
            const auto range = registry.getRange (i);
            entry.start = range.start;
            entry.end = range.end;
        }

        return all;
    }();

    // Each instance keeps its own copy of the shared description.
    entries = described;
}

KoParamTexts::~KoParamTexts() = default;

juce::String KoParamTexts::getText (int index, float v) const
{
    // An out-of-range index gives empty text.
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};

    const auto& e = entries[(size_t) index];
    juce::String text;

    switch (e.kind)
    {
        case note:
        {
            const NoteScale scale (engine);
            // The note is read through the engine's current knob range and scale, so the same
            // value can show a different note after the scale changes.
            text = koKnobNoteName (koKnobReadoutNote (v, knobOctaves (engine), scale.degrees.data(), scale.root));
            break;
        }

        case number:
            text = numberText (*e.number, v);
            break;

        case lfoRate:
            // Synced rates show a tempo-synchronised name; without an engine, the free-rate text
            // is shown.
            text = engine != nullptr && engine->isLfoRateSynced (e.unit) ? getTempoSyncRateName (getTempoSyncRateIndex (v))
                                                                         : getFreeRateText (v);
            break;

        case list:
        {
            const int p = e.list->position (v);

            text = e.list->names[juce::jlimit (0, e.list->names.size() - 1, p)];
            break;
        }

        // Placeholders show the value with two decimals, such as "0.50".
        default:             text = juce::String (v, 2); break;
    }

    // Text longer than maximumLength is cut to that length.
    return text.substring (0, maximumLength);
}

float KoParamTexts::getPlainValue (int index, const juce::String& text, float currentPlain) const
{
    // An out-of-range index keeps currentPlain.
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return currentPlain;

    const auto& e = entries[(size_t) index];
    // The text is read as a number once here; every kind except note uses the result.
    const auto typed = koTypedNumber (text);
    std::optional<float> plain;

    switch (e.kind)
    {
        case note:
            plain = noteValue (engine, text);
            break;

        case number:
            if (typed)
                plain = numberValue (*e.number, *typed, e.start, e.end);
            break;

        case lfoRate:
            // A matching sync-rate name takes precedence over reading the text as a free rate;
            // koTypedName returns a negative index when no name matches.
            if (const int i = koTypedName (text, syncRateNames); i >= 0)
                plain = lowestSyncRateValue (i);
            else if (typed)
                plain = getFreeRateKnob (*typed);
            break;

        case list:
        {
            const auto& items = *e.list;
            int p = koTypedName (text, items.names);

            // A typed number maps through the offset only for lists whose names are numbers, and
            // is held within the list: typing "40" for startStep gives item 15.
            if (p < 0 && typed && items.numberOffset != noNumbers)
                p = juce::jlimit (0, items.names.size() - 1, juce::roundToInt (*typed) - items.numberOffset);

            if (p >= 0)
                plain = items.plainOf != nullptr ? items.plainOf (p) : (float) p;
            else if (typed)
                plain = (float) *typed;
            break;
        }

        default:
            if (typed)
                plain = (float) *typed;
            break;
    }

    // Every result is clamped to the parameter's range; text that reads as nothing keeps
    // currentPlain.
    return plain ? juce::jlimit (e.start, e.end, *plain) : currentPlain;
}

