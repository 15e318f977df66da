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

// Resolves a row's or an LFO's four target menus into its kind. The main menu chooses:
// 0 no target, 1 the SEQ menu (whose item numbers are the kinds), 2 the MIDI menu (items
// mapped through midiKinds), anything else a controller. An item the chosen menu doesn't
// have leaves the current kind.
inline int resolveTargetMenus (int currentKind, int main, int seq, int midi, int numSeqItems,
                               const int (&midiKinds)[4], int controlChangeKind) noexcept
{
    if (main == 0)
        return 0;

    if (main == 1)
        return (seq >= 0 && seq < numSeqItems) ? seq : currentKind;

    if (main == 2)
        return (midi >= 0 && midi < 4) ? midiKinds[midi] : currentKind;

    return controlChangeKind;
}
