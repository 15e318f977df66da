#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The editor's colour palette: 77 ARGB slots for each of the five colour themes (theme
// identifiers 3000 Default, 3001 Dark, 3002 Brown, 3003 Blue, 3004 Green) and a fallback
// column for any other identifier.
struct KoVARDELO_Palette
{
    static constexpr int numSlots = 77;
    static constexpr int numThemes = 5;
    static constexpr int numColumns = 1 + numThemes;
    static constexpr int firstThemeId = 3000;

    using Slots = std::array<std::uint32_t, numSlots>;

    // The colour of a slot under a theme identifier (the fallback column outside 3000..3004);
    // 0 for a slot outside the palette.
    static std::uint32_t colourFor (int themeId, int slot) noexcept;

    // All slots of a theme identifier.
    static void fill (Slots& slots, int themeId) noexcept;

    // The palette a panel has before any theme reaches it: the fallback column with slot 21
    // 0xff858585, 45 0xff909090, 46 0xff121212 and 35 to 38 transparent.
    static void fillConstructed (Slots& slots) noexcept;
};
