#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// How a musician reads each kind of value: the names of the lists and the numbers the
// editor's controls show. The editor draws its controls' texts with these, and the
// parameters' texts in a host are made of them too, so that the two always say the same.
// The numbers are taken from a control's value (double) or a parameter's plain value.

//==============================================================================
// Lists, in the order of the values they name.

extern const char* const kPitchClassNames[12];     // "C", "C#" ... "B": sharps only
extern const char* const kDirectionNames[6];       // the play directions ">" ... "R2"
extern const char* const kRowSpeedNames[12];       // "1/32" ... "1/4D", by speed index
extern const char* const kLfoShapeNames[6];        // "Sine" ... "S&H", by shape
extern const char* const kTargetMainNames[4];      // "---", "SEQ", "Midi", "CC"
extern const char* const kRowSeqTargetNames[4];    // a value row's SEQ menu: "---", "Velo", "Gate", "Prob"
extern const char* const kLfoSeqTargetNames[7];    // an LFO's SEQ menu: "---", "Pitch" ... "SEQ3"
extern const char* const kMidiTargetNames[4];      // the MIDI menus: "--", "MW", "PB", "AT"
extern const char* const kRateSyncNames[2];        // an LFO's rate, free or in tempo: "Free", "Sync"
extern const char* const kSwingPolarityNames[2];   // "+", "-"
extern const char* const kOnOffNames[2];           // a switch: "Off", "On"

// A controller target: "CC 0" to "CC 127".
juce::String koControllerName (int controller);

// A row's step count (2 to 16): "16 Step" in row 1's menu, "16" in the value rows'.
juce::String koStepCountName (int steps, bool withWord);

//==============================================================================
// Numbers and their texts.

// A note read-out's note, counted in semitones from the note knob's lowest position: the
// pitch-class name and the octave from that position, 13 is "C#1" (a negative number
// names C and its octave, cut toward zero).
juce::String koKnobNoteName (int note);

// A shift in octaves (-2 to +2) or semitones: "----" for none, else signed with its unit,
// "+1Oct", "-12st".
juce::String koOctaveShiftText (int octaves);
juce::String koTransposeText (int semitones);

// The note knobs' range: "1Oct" to "5Oct".
juce::String koKnobRangeText (int octaves);

// The LFO depth (0 to 1, the middle 0.5 is none) as a signed percentage: -100 to +100.
int koDepthPercent (double v) noexcept;
juce::String koDepthText (double v);

// A row-1 step's velocity, 0 to 127, and its gate or probability, 0 to 100 %: rounded.
int koVelocityNumber (double v) noexcept;
int koPercentNumber (double v) noexcept;

// A value-row step's value, 0 to 127: cut toward zero, as a whole number that may have
// arrived a little below itself (koWholePart), so that a value written as n / 127 (a learned
// controller's n, the host's) reads as n.
int koStepValueNumber (double v) noexcept;

// The value rows' output minimum, 0 to 127, and the percentages of the output range, the
// random range and the swing, 0 to 100: cut toward zero after a small allowance, so that
// a value written as n / 127 or n / 100 reads as n.
int koOutputMinimumNumber (double v) noexcept;
int koKnobPercent (double v) noexcept;

//==============================================================================
// Reading typed text.

// The number a typed text begins with, after spaces: "4", "+1Oct", "0.49 Hz", "-3st",
// "50 %"; a comma counts as the decimal point, and numbers are limited to a million either
// way. Nothing when the text does not begin with a number.
std::optional<double> koTypedNumber (const juce::String& text);

// The position of a typed name in a list, compared without regard to case or spaces
// ("r1", "1 / 16", "cc74"); -1 when it is none of them.
int koTypedName (const juce::String& text, const juce::StringArray& names);
