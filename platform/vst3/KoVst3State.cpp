#include "platform/vst3/KoVst3State.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
using Bytes = const std::uint8_t*;

constexpr std::size_t bankChunkOffset = 160;           // a bank record's chunk; its size at 156
constexpr std::size_t presetFileHeaderSize = 48;       // a preset file's chunk list offset at 40
constexpr std::size_t listEntrySize = 20;              // "Comp", offset and size (64 bits each)
constexpr const char* trailerMarker = "JUCEPrivateData";
constexpr std::size_t trailerMarkerLength = 15;
constexpr std::size_t trailerWords = 2 * sizeof (std::uint64_t);

std::uint32_t bigEndian32 (Bytes p) noexcept
{
    return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]);
}

std::uint64_t littleEndian (Bytes p, int bytes) noexcept
{
    std::uint64_t value = 0;

    for (int i = bytes; --i >= 0;)
        value = (value << 8) | p[i];

    return value;
}

// What the wrapper writes into its trailer: nothing, or a value tree of its own type holding
// the one property "Bypass", a boolean (marker 2 true, 3 false). The wrapper reads any value
// tree there, with no bound on its nesting: only these are let through.
constexpr std::uint8_t bypassTree[] = { 'J', 'U', 'C', 'E', 'P', 'r', 'i', 'v', 'a', 't', 'e', 'D', 'a', 't', 'a', 0,
                                        1, 1, 'B', 'y', 'p', 'a', 's', 's', 0, 1, 1, 3, 0 };
constexpr std::size_t bypassValueAt = sizeof (bypassTree) - 2;

bool writtenByTheWrapper (Bytes tree, std::size_t size) noexcept
{
    if (size == 0)
        return true;

    if (size != sizeof (bypassTree) || (tree[bypassValueAt] != 2 && tree[bypassValueAt] != 3))
        return false;

    return std::memcmp (tree, bypassTree, bypassValueAt) == 0 && tree[size - 1] == bypassTree[size - 1];
}

// The plug-in's data (size bytes up to end) as the wrapper hands it on: its own trailer,
// when the data ends with the marker, is read from the size the trailer gives.
bool readableData (Bytes end, std::size_t size) noexcept
{
    if (size < trailerMarkerLength + sizeof (std::uint64_t)
         || std::memcmp (end - trailerMarkerLength, trailerMarker, trailerMarkerLength) != 0)
        return true;

    const auto trailerSize = littleEndian (end - trailerMarkerLength - sizeof (std::uint64_t), 8);

    if (size < trailerMarkerLength + trailerWords || trailerSize > size - trailerMarkerLength - trailerWords)
        return false;

    return writtenByTheWrapper (end - trailerMarkerLength - sizeof (std::uint64_t) - trailerSize, (std::size_t) trailerSize);
}

// A bank record: the chunk's size is read at 156, and the chunk handed on is the smaller of
// that size and what follows byte 160.
bool readableBank (Bytes data, std::size_t size) noexcept
{
    if (size < bankChunkOffset)
        return false;

    const auto declared = bigEndian32 (data + bankChunkOffset - 4);

    if (declared > 0x7fffffffu)
        return false;

    const auto length = std::min<std::size_t> (declared, size - bankChunkOffset);
    return readableData (data + bankChunkOffset + length, length);
}

// The "VstW" header: its length (after the first 8 bytes) at 4, a version at 8, then the
// bank record.
bool readableHeaderAndBank (Bytes data, std::size_t size) noexcept
{
    if (size < 12)
        return false;

    const auto headerLength = bigEndian32 (data + 4);

    if (headerLength > size - 8)
        return false;

    return readableBank (data + 8 + headerLength, size - 8 - headerLength);
}

// A whole preset file (some hosts hand its content over): the offset of its chunk list at
// 40, the number of entries after "List", then entries of 20 bytes; each "Comp" entry's
// offset and size name a header and bank record. The wrapper stops at the first entry that
// does not fit and then reads the data as the plug-in's own, as it does for every state
// that is no VST 2 compatible one.
bool readablePresetFile (Bytes data, std::size_t size) noexcept
{
    const auto listOffset = littleEndian (data + 40, 4);

    if (listOffset > 0x7fffffffu || listOffset + 8 > size)
        return false;

    const auto entries = littleEndian (data + listOffset + 4, 4);

    for (std::uint64_t i = 0; i < entries && i <= 0x7fffffffu; ++i)
    {
        const auto entry = listOffset + 8 + listEntrySize * i;

        if (entry + listEntrySize > size)
            return readableData (data + size, size);

        if (std::memcmp (data + entry, "Comp", 4) != 0)
            continue;

        const auto offset = littleEndian (data + entry + 4, 8);
        const auto length = littleEndian (data + entry + 12, 8);

        // A sum past 64 bits passes the wrapper's check and is read from.
        if (offset + length < offset)
            return false;

        if (offset + length > size)
            return readableData (data + size, size);

        if (! readableHeaderAndBank (data + offset, (std::size_t) length))
            return false;
    }

    return true;
}
} // namespace

bool koIsReadableVst3State (const void* state, std::size_t size) noexcept
{
    const auto* data = static_cast<Bytes> (state);

    if (data == nullptr || size > 0x7fffffffu)
        return false;

    if (size >= 4)
    {
        const auto magic = bigEndian32 (data);

        if (magic == 0x56737457)   // 'VstW'
            return readableHeaderAndBank (data, size);

        if (magic == 0x43636E4B)   // 'CcnK'
            return readableBank (data, size);

        if (std::memcmp (data, "VST3", 4) == 0 && size >= presetFileHeaderSize)
            return readablePresetFile (data, size);
    }

    return readableData (data + size, size);
}
