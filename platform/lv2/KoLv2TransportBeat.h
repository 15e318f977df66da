#pragma once

// The song position in beats for LV2 hosts that describe their transport by bar and beat in
// the bar (time:bar, time:barBeat, time:beatsPerBar, time:beatUnit) and send no time:beat,
// which is all the framework's LV2 wrapper reads a position in beats from. Handed the host's
// control sequence before the wrapper runs a block, this gives the wrapper the same sequence
// with time:beat added to each time:Position object that lacks it: bar times beats per bar
// plus the beat in the bar, in quarter notes.
//
// Hosts send the beat in the bar as a 32-bit float, which is off by up to half a step of the
// float grid (a few hundred-millionths of a beat). A position that lands within that of
// where the last one has moved on to since, at its tempo, is taken as that moved-on position,
// so that a transport the host merely restates plays on exactly as a host's exact position
// would have it; one further off (a jump, a loop) is taken as the host sends it. A time:beat
// the host sends is passed on as it is.
//
// Runs on the audio thread: the copy goes into room made at construction, nothing is
// allocated and no lock taken. A sequence that does not fit there is passed on unchanged.

#include "core/KoCarriedPlayPosition.h"

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class KoLv2TransportBeat
{
public:
    /** Maps the URIDs it reads (on the thread that instantiates); a copy of a sequence may
        take up to sequenceBytes bytes. */
    KoLv2TransportBeat (const LV2_URID_Map& map, double sampleRate, std::size_t sequenceBytes);

    /** The control sequence to hand the wrapper for a block of numSamples samples, given
        the host's (null when the host connected none). */
    const LV2_Atom_Sequence* process (const LV2_Atom_Sequence* hostSequence, std::uint32_t numSamples) noexcept;

private:
    struct Position
    {
        std::optional<double> beat;   // as the host sent it, else from the bar and the beat in the bar
        bool beatAdded = false;
        double tolerance = 0.0;       // how far an added beat may be off the host's own
        juce::AudioPlayHead::PositionInfo info;
    };

    Position read (const LV2_Atom_Object* object) noexcept;
    std::optional<double> number (const LV2_Atom* atom) const noexcept;
    bool append (const void* data, std::size_t size) noexcept;
    bool appendPadding (std::size_t size) noexcept;

    const double sampleRate;
    KoCarriedPlayPosition carried;
    std::vector<std::uint64_t> copy;   // 8-byte aligned, as atoms are
    std::size_t used = 0;

    struct Urids
    {
        LV2_URID sequence, object, blank, position, int32, int64, float32, float64,
                 beat, bar, barBeat, beatsPerBar, beatUnit, beatsPerMinute, speed;
    } urids;
};
