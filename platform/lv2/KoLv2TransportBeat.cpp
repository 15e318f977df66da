/*
 * Builds, for each block, a copy of the host's atom sequence in the buffer sized at construction,
 * adding a time:beat property to position objects that lack one. process walks the events and
 * hands each time:Position object to read, which pulls its properties out through number and works
 * out the beat. append and appendPadding write the copy and count the bytes in used, which process
 * resets for every block. The carried position is fed each position and then the block length, so
 * the next block compares against where the transport has reached.
 */
#include "platform/lv2/KoLv2TransportBeat.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>

KoLv2TransportBeat::KoLv2TransportBeat (const LV2_URID_Map& map, double rate, std::size_t sequenceBytes)
    : sampleRate (rate)
{
    // Maps one URI to its URID through the host's map callback and handle.
    const auto id = [&map] (const char* uri) { return map.map (map.handle, uri); };

    urids = { id (LV2_ATOM__Sequence), id (LV2_ATOM__Object), id (LV2_ATOM__Blank), id (LV2_TIME__Position),
              id (LV2_ATOM__Int), id (LV2_ATOM__Long), id (LV2_ATOM__Float), id (LV2_ATOM__Double),
              id (LV2_TIME__beat), id (LV2_TIME__bar), id (LV2_TIME__barBeat), id (LV2_TIME__beatsPerBar),
              id (LV2_TIME__beatUnit), id (LV2_TIME__beatsPerMinute), id (LV2_TIME__speed) };

    // Rounds up to whole 8-byte words: 100 bytes gives 13 words, or 104 bytes of room.
    copy.assign ((sequenceBytes + 7) / 8, 0);
}

std::optional<double> KoLv2TransportBeat::number (const LV2_Atom* atom) const noexcept
{
    if (atom == nullptr)
        return {};

    // The value sits right after the atom header; memcpy reads it without relying on that address
    // being aligned for the type.
    const auto read = [atom] (auto v) { std::memcpy (&v, atom + 1, sizeof (v)); return (double) v; };
    double value;

    // Type and size must both match, so an Int atom whose size is 8 yields no number.
    if (atom->type == urids.int32 && atom->size == sizeof (std::int32_t))
        value = read (std::int32_t {});
    else if (atom->type == urids.int64 && atom->size == sizeof (std::int64_t))
        value = read (std::int64_t {});
    else if (atom->type == urids.float32 && atom->size == sizeof (float))
        value = read (float {});
    else if (atom->type == urids.float64 && atom->size == sizeof (double))
        value = read (double {});
    else
        return {};

    // NaN and infinities count as absent, the same as a missing property.
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

KoLv2TransportBeat::Position KoLv2TransportBeat::read (const LV2_Atom_Object* object) noexcept
{
    const LV2_Atom *beat = nullptr, *bar = nullptr, *barBeat = nullptr, *beatsPerBar = nullptr,
                   *beatUnit = nullptr, *beatsPerMinute = nullptr, *speed = nullptr;

    LV2_Atom_Object_Query query[] { { urids.beat, &beat }, { urids.bar, &bar }, { urids.barBeat, &barBeat },
                                    { urids.beatsPerBar, &beatsPerBar }, { urids.beatUnit, &beatUnit },
                                    { urids.beatsPerMinute, &beatsPerMinute }, { urids.speed, &speed },
                                    LV2_ATOM_OBJECT_QUERY_END };
    lv2_atom_object_query (object, query);

    Position p;
    // A position with no speed, or one that is not a number, counts as stopped.
    p.info.setIsPlaying (number (speed).value_or (0.0) != 0.0);

    if (const auto bpm = number (beatsPerMinute))
        p.info.setBpm (*bpm);

    p.beat = number (beat);

    if (! p.beat.has_value())
    {
        const auto bars = number (bar), inBar = number (barBeat), perBar = number (beatsPerBar), unit = number (beatUnit);

        // All four properties must be present, and the two divisors positive.
        if (bars && inBar && perBar && unit && *perBar > 0.0 && *unit > 0.0)
        {
            const double quartersPerBeat = 4.0 / *unit;
            // With bar 2, barBeat 1.5, beatsPerBar 3 and beatUnit 8, quartersPerBeat is 0.5 and
            // the beat is (2 × 3 + 1.5) × 0.5 = 3.75.
            p.beat = (*bars * *perBar + *inBar) * quartersPerBeat;
            p.beatAdded = true;

            // Two steps of the float grid at the beat in the bar: at least four times what
            // its rounding may be off.
            p.tolerance = std::ldexp (std::max (std::abs (*inBar), 1.0), -22) * quartersPerBeat;
        }
    }

    return p;
}

bool KoLv2TransportBeat::append (const void* data, std::size_t size) noexcept
{
    const auto room = copy.size() * sizeof (std::uint64_t);

    // Written as room minus used so that a huge size cannot overflow the sum; used never exceeds
    // room.
    if (size > room - used)
        return false;

    std::memcpy (reinterpret_cast<char*> (copy.data()) + used, data, size);
    used += size;
    return true;
}

bool KoLv2TransportBeat::appendPadding (std::size_t size) noexcept
{
    // The padding asked for is below 8 bytes, because lv2_atom_pad_size rounds up to the next
    // multiple of 8.
    static constexpr char zeros[8] {};
    return append (zeros, size);
}

const LV2_Atom_Sequence* KoLv2TransportBeat::process (const LV2_Atom_Sequence* hostSequence, std::uint32_t numSamples) noexcept
{
    const auto* in = hostSequence;
    bool fits = false, added = false;

    if (in != nullptr && in->atom.type == urids.sequence && in->atom.size >= sizeof (LV2_Atom_Sequence_Body))
    {
        used = 0;
        // Copies the sequence header and body header; the size is set at the end, once every event
        // is in.
        fits = append (in, sizeof (LV2_Atom_Sequence));

        // Where the last position has moved on to by this block's start.
        auto expected = carried.next ({}, 0, sampleRate);
        const auto* end = reinterpret_cast<const char*> (&in->body) + in->atom.size;

        LV2_ATOM_SEQUENCE_FOREACH (in, event)
        {
            const auto* start = reinterpret_cast<const char*> (event);

            // Checks that the event header and then its body lie inside the sequence before either
            // is read, using subtraction so nothing overflows.
            if ((std::size_t) (end - start) < sizeof (LV2_Atom_Event)
                 || (std::size_t) (end - start) - sizeof (LV2_Atom_Event) < event->body.size)
            {
                fits = false;   // an event beyond the sequence's end: the wrapper gets the host's
                break;
            }

            const auto padding = lv2_atom_pad_size (event->body.size) - event->body.size;
            const bool isObject = (event->body.type == urids.object || event->body.type == urids.blank)
                                   && event->body.size >= sizeof (LV2_Atom_Object_Body);
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

            if (! isObject || object->body.otype != urids.position)
            {
                // Copied as it is, padded so the next event starts on an 8-byte boundary.
                fits = fits && append (event, sizeof (LV2_Atom_Event) + event->body.size) && appendPadding (padding);
                continue;
            }

            auto position = read (object);

            if (position.beatAdded)
            {
                // An added beat within tolerance of the expected position takes that position; one
                // further off stays as computed.
                if (const auto carriedBeat = expected.hasValue() ? expected->getPpqPosition() : juce::Optional<double>())
                    if (std::abs (*position.beat - *carriedBeat) <= position.tolerance)
                        position.beat = *carriedBeat;

                // The object with the beat as its last property.
                LV2_Atom_Event header = *event;
                // The new property starts after the old body's padding. The property header is 16
                // bytes and the double 8, so a 60-byte body pads by 4 and grows to 88, already a
                // multiple of 8.
                header.body.size = event->body.size + (std::uint32_t) (padding + sizeof (LV2_Atom_Property_Body) + sizeof (double));
                const LV2_Atom_Property_Body property { urids.beat, 0, { sizeof (double), urids.float64 } };
                const double beat = *position.beat;

                fits = fits && append (&header, sizeof (header)) && append (event + 1, event->body.size)
                            && appendPadding (padding) && append (&property, sizeof (property)) && append (&beat, sizeof (beat));
                added = true;
            }
            else
            {
                fits = fits && append (event, sizeof (LV2_Atom_Event) + event->body.size) && appendPadding (padding);
            }

            if (position.beat.has_value())
                position.info.setPpqPosition (*position.beat);

            // Every position object, changed or not, becomes the new reference, and expected is
            // then taken from it.
            carried.next (position.info, 0, sampleRate);
            expected = carried.next ({}, 0, sampleRate);
        }
    }

    // Moves the carried position on by the block, capped at 2^30 samples so the count fits in an
    // int.
    carried.next ({}, (int) std::min<std::uint32_t> (numSamples, 1u << 30), sampleRate);

    // The copy is handed out only when every event fit and at least one beat was added; otherwise
    // the host's own sequence goes through.
    if (! (fits && added))
        return hostSequence;

    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (copy.data());
    // An atom's size counts only the bytes after its own header.
    out->atom.size = (std::uint32_t) (used - sizeof (LV2_Atom));
    return out;
}
