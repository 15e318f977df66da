#pragma once

// Reading an sfnt font file (TrueType or OpenType): its big-endian numbers and its table
// directory, every table checked to lie inside the data.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace KoSfnt
{
// A run of bytes inside data that outlives it.
struct Bytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;

    bool isEmpty() const noexcept   { return size == 0; }
};

// A big-endian unsigned number of numBytes (1 to 4) bytes.
inline uint32_t readUnsigned (const uint8_t* p, size_t numBytes) noexcept
{
    uint32_t v = 0;

    for (size_t i = 0; i < numBytes; ++i)
        v = (v << 8) | p[i];

    return v;
}

inline uint32_t read16 (const uint8_t* p) noexcept   { return readUnsigned (p, 2); }
inline uint32_t read32 (const uint8_t* p) noexcept   { return readUnsigned (p, 4); }

// The size bytes of whole from offset on; nothing when they run past its end.
inline std::optional<Bytes> slice (Bytes whole, size_t offset, size_t size) noexcept
{
    if (offset > whole.size || size > whole.size - offset)
        return std::nullopt;

    return Bytes { whole.data + offset, size };
}

// A table tag as the directory holds it: "head" reads 0x68656164.
constexpr uint32_t tag (const char (&name)[5]) noexcept
{
    return ((uint32_t) (uint8_t) name[0] << 24) | ((uint32_t) (uint8_t) name[1] << 16)
         | ((uint32_t) (uint8_t) name[2] << 8) | (uint32_t) (uint8_t) name[3];
}

// One entry of the table directory, with the table's bytes.
struct Table
{
    uint32_t tag = 0;
    uint32_t checksum = 0;
    uint32_t offset = 0;   // from the start of the file
    Bytes bytes;
};

// The directory's entries in file order; nothing when the directory or any table runs past
// the end of the file.
inline std::optional<std::vector<Table>> readTables (Bytes file)
{
    if (file.size < 12)
        return std::nullopt;

    const auto numTables = (size_t) read16 (file.data + 4);

    if (12 + 16 * numTables > file.size)
        return std::nullopt;

    std::vector<Table> tables;

    for (size_t i = 0; i < numTables; ++i)
    {
        const uint8_t* entry = file.data + 12 + 16 * i;
        const auto bytes = slice (file, read32 (entry + 8), read32 (entry + 12));

        if (! bytes)
            return std::nullopt;

        tables.push_back ({ read32 (entry), read32 (entry + 4), read32 (entry + 8), *bytes });
    }

    return tables;
}

// The first of the tables (of any type with a tag member) with this tag; null when none has it.
template <typename Tables>
auto* findByTag (Tables& tables, uint32_t wanted) noexcept
{
    decltype (&*std::begin (tables)) found = nullptr;

    for (auto& t : tables)
        if (found == nullptr && t.tag == wanted)
            found = &t;

    return found;
}

// The bytes of the file's table with this tag; nothing when it has none or its directory
// is broken.
inline std::optional<Bytes> findTable (Bytes file, uint32_t wanted)
{
    const auto tables = readTables (file);
    const auto* table = tables ? findByTag (*tables, wanted) : nullptr;
    return table != nullptr ? std::optional<Bytes> (table->bytes) : std::nullopt;
}
} // namespace KoSfnt
