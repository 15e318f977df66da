#pragma once

// What a value row's four target menus resolve to.
enum KoVARDE_RowTargetKind
{
    rowTargetNone = 0,
    rowTargetVelocity,
    rowTargetGate,
    rowTargetProbability,
    rowTargetModWheel,
    rowTargetPitchBend,
    rowTargetAftertouch,      // selectable; sends nothing
    rowTargetControlChange
};

// What an LFO's four target menus resolve to.
enum KoVARDE_LfoTargetKind
{
    lfoTargetNone = 0,
    lfoTargetPitch,
    lfoTargetVelocity,
    lfoTargetGate,
    lfoTargetProbability,
    lfoTargetRow2Value,
    lfoTargetRow3Value,
    lfoTargetModWheel,
    lfoTargetPitchBend,
    lfoTargetAftertouch,      // selectable; sends nothing
    lfoTargetControlChange
};

// Resolves a row's or an LFO's target menus, each read within its list
// (engine/KoParameterReadings.h), into its kind. The main menu chooses: 0 no target, 1 the
// SEQ menu (whose item numbers are the kinds), 2 the MIDI menu (items mapped through
// midiKinds), 3 a controller. The kind depends on the menus alone, never on what played
// before.
inline int resolveTargetMenus (int main, int seq, int midi, const int (&midiKinds)[4], int controlChangeKind) noexcept
{
    switch (main)
    {
        case 0:  return 0;
        case 1:  return seq;
        case 2:  return midiKinds[midi];
        default: return controlChangeKind;
    }
}
