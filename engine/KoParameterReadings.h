#pragma once

#include "engine/KoWholeNumbers.h"

#include <algorithm>

// How the engine and the processor read the plain values of switches and of the note
// settings that count octaves, semitones or a channel. A control bound to one of these
// parameters shows its value through the same function, so that what it shows is what
// plays, for the values between whole numbers too that host automation and learned
// controllers write.

// A switch (0 off, 1 on) that is on for any value above 0: the MIDI mute, the row-1 step
// ties and mutes, the value rows' step switches, the rows' slave switches, the swing
// polarity, the LFOs' tempo sync, the custom-scale switch, the MIDI channel lock and the
// MIDI transposer.
inline bool koOnAboveZero (float v) noexcept         { return v > 0.0f; }

// A switch that is on only where its whole part is 1: the custom-scale keys and the
// randomize and reset triggers.
inline bool koOnAtOne (float v) noexcept             { return koWholePart (v) == 1; }

// The root note, C to B as 0 to 11: the nearest whole number (halves away from zero),
// kept within the twelve notes (the range's 12 plays B).
inline int koRootNote (float v) noexcept             { return std::clamp (koRounded (v), 0, 11); }

// A target's main choice: 0 none, 1 the SEQ menu, 2 the MIDI menu, 3 control change. The
// whole part, kept within the four (the range's 4 is control change too).
inline int koTargetMainChoice (float v) noexcept     { return std::clamp (koWholePart (v), 0, 3); }

// The item of a target's SEQ or MIDI menu: the whole part, kept within the menu's list. The
// parameters reach past their lists (a value row's SEQ menu and every MIDI menu list four
// items, 0 to 3, the LFOs' SEQ menus seven, 0 to 6, while the ranges run to 7 or 4): a value
// past the list plays, and shows, the last item.
inline int koValueRowSeqItem (float v) noexcept      { return std::clamp (koWholePart (v), 0, 3); }
inline int koLfoSeqItem (float v) noexcept           { return std::clamp (koWholePart (v), 0, 6); }
inline int koTargetMidiItem (float v) noexcept       { return std::clamp (koWholePart (v), 0, 3); }

// The controller number of a control-change target, 0 to 127: the whole part, kept within
// the controller numbers (the range's 128 sends controller 127).
inline int koControllerNumber (float v) noexcept     { return std::clamp (koWholePart (v), 0, 127); }

// The knob range: whole parts 0 to 4 span 1 to 5 octaves; anything else spans one.
inline int koKnobRangeOctaves (float v) noexcept
{
    const int k = koWholePart (v);
    return k >= 0 && k <= 4 ? k + 1 : 1;
}

// A row's play direction, forward to random walk as 0 to 5: the nearest whole number
// (halves away from zero), kept within the six (the range's 6 plays the random walk).
inline int koPlayDirection (float v) noexcept       { return std::clamp (koRounded (v), 0, 5); }

// The octave a row-1 step's octave selector shows, -2 to +2: the whole part of 0 to 4,
// less 2.
inline int koStepOctaves (float v) noexcept          { return std::clamp (koWholePart (v), 0, 4) - 2; }

// An LFO's wave shape, sine to sample-and-hold as 0 to 5: the whole part of five times the
// value (0 to 1, so only the top gives sample-and-hold).
inline int koLfoShape (float v) noexcept             { return std::clamp ((int) (5.0f * v), 0, 5); }

// The global octave: whole parts 0 to 4 shift by -2 to +2 octaves.
inline int koGlobalOctaves (float v) noexcept        { return koWholePart (v) - 2; }

// The transposition: whole parts 0 to 24 shift by -12 to +12 semitones.
inline int koTransposeSemitones (float v) noexcept   { return koWholePart (v) - 12; }

// The MIDI output channel, 1 to 16.
inline int koMidiOutputChannel (float v) noexcept    { return std::clamp (koWholePart (v) + 1, 1, 16); }
