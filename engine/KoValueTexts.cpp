/*
 * Turns parameter values into display text and parses typed text back. The formatters render
 * signed amounts, note names, percentages and whole numbers from normalised values, and the name
 * tables give the menu items' texts. koTypedNumber and koTypedName read what a user typed into a
 * number or into an index within a list of names.
 */
#include "engine/KoValueTexts.h"
#include "engine/KoWholeNumbers.h"

#include <cmath>

const char* const kPitchClassNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const char* const kDirectionNames[6] = { ">", "<", "><1", "><2", "R1", "R2" };
const char* const kRowSpeedNames[12] = { "1/32", "1/16", "1/8", "1/4", "1/32T", "1/16T", "1/8T", "1/4T",
                                         "1/32D", "1/16D", "1/8D", "1/4D" };
const char* const kLfoShapeNames[6] = { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "S&H" };
const char* const kTargetMainNames[4] = { "---", "SEQ", "Midi", "CC" };
const char* const kRowSeqTargetNames[4] = { "---", "Velo", "Gate", "Prob" };
const char* const kLfoSeqTargetNames[7] = { "---", "Pitch", "Velo", "Gate", "Prob", "SEQ2", "SEQ3" };
const char* const kMidiTargetNames[4] = { "--", "MW", "PB", "AT" };
const char* const kRateSyncNames[2] = { "Free", "Sync" };
const char* const kSwingPolarityNames[2] = { "+", "-" };
const char* const kOnOffNames[2] = { "Off", "On" };

namespace
{
juce::String signedText (int n, const char* unit)
{
    // Only positive numbers get a "+"; zero shows as "0" with the unit.
    return (n > 0 ? "+" : "") + juce::String (n) + unit;
}

// Lower case, spaces removed.
juce::String comparable (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n").toLowerCase();
}
} // namespace

juce::String koControllerName (int controller)
{
    return "CC " + juce::String (controller);
}

juce::String koStepCountName (int steps, bool withWord)
{
    return juce::String (steps) + (withWord ? " Step" : "");
}

juce::String koKnobNoteName (int note)
{
    // Division truncates toward zero, so 61 gives "C#5", while a negative note such as -1 gives
    // octave 0 and pitch class -1, which is shown as "C0".
    const int octave = note / 12;
    const int pitchClass = note - 12 * octave;
    return juce::String (kPitchClassNames[pitchClass < 0 ? 0 : juce::jmin (pitchClass, 11)]) + juce::String (octave);
}

juce::String koOctaveShiftText (int octaves)
{
    return octaves == 0 ? juce::String ("----") : signedText (octaves, "Oct");
}

juce::String koTransposeText (int semitones)
{
    return semitones == 0 ? juce::String ("----") : signedText (semitones, "st");
}

juce::String koKnobRangeText (int octaves)
{
    return juce::String (octaves) + "Oct";
}

int koDepthPercent (double v) noexcept
{
    // Examples: v 0 gives -100, v 0.25 gives -50, and v 1 gives 100 once the product is truncated.
    return v < 0.5 ? (int) ((1.0 - 2.0 * v) * -100.0) : (int) ((v - 0.49999991059303284) * 200.0);
}

juce::String koDepthText (double v)
{
    return signedText (koDepthPercent (v), "%");
}

int koVelocityNumber (double v) noexcept       { return juce::roundToInt (v * 127.0); }
int koPercentNumber (double v) noexcept        { return juce::roundToInt (v * 100.0); }
int koStepValueNumber (double v) noexcept      { return koWholePart ((float) (v * 127.0)); }
// Truncation after the slight overscale still gives 127 at v 1; koKnobPercent does the same and
// gives 100.
int koOutputMinimumNumber (double v) noexcept  { return (int) (v * 127.01); }
int koKnobPercent (double v) noexcept          { return (int) (v * 100.01); }

//==============================================================================
std::optional<double> koTypedNumber (const juce::String& text)
{
    // A comma is read as a decimal point.
    const auto t = text.trimStart().replaceCharacter (',', '.');
    auto p = t.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    if (*p == '.')
        ++p;

    // The text must begin with a digit, after an optional sign and an optional point, so "-.5" is
    // accepted and "abc" is not.
    if (! p.isDigit())
        return std::nullopt;

    // Far beyond every parameter's numbers, and small enough for any whole-number sum made
    // of it: a larger number gives the end of the parameter's range as this one does.
    constexpr double largest = 1.0e6;
    const auto value = t.getDoubleValue();
    // A result that is not finite, such as an overflowing exponent, gives no number.
    return std::isfinite (value) ? std::optional<double> (juce::jlimit (-largest, largest, value)) : std::nullopt;
}

int koTypedName (const juce::String& text, const juce::StringArray& names)
{
    const auto typed = comparable (text);

    // Text that is empty once whitespace is removed matches nothing.
    if (typed.isEmpty())
        return -1;

    // Matching ignores case and whitespace; with duplicate names, the first index wins.
    for (int i = 0; i < names.size(); ++i)
        if (comparable (names[i]) == typed)
            return i;

    return -1;
}
