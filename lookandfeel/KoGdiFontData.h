#pragma once

#include <juce_core/juce_core.h>

// Font data prepared for GDI, through which the framework makes typefaces from memory in a
// Windows build without DirectWrite (mingw). GDI finds such a font by the name the framework
// reads from the data (its first full name, "Roboto Bold"), looked up as a family name, with
// normal weight and no italic; and it sizes glyphs by the Windows line metrics (OS/2
// usWinAscent + usWinDescent) where FreeType, the framework's font engine elsewhere, sizes
// them by the horizontal header's ascender and descender. The four Roboto faces share the
// family "Roboto", whose normal-weight face is the regular one; and the Windows line metrics
// are 12.5% taller than the horizontal header in Roboto and 62% in League Spartan, so text
// drew that much smaller than on Linux.
namespace KoGdiFontData
{
// A copy of an sfnt font file (TrueType or OpenType/CFF) in which every family, full and
// typographic family name reads familyName (printable ASCII, at most 31 characters: GDI's
// limit), and the Windows line metrics equal the horizontal header's ascender and
// descender. Every other byte of every table is kept; tables are laid out anew on four-byte
// boundaries, with their checksums and the head table's checksum adjustment recomputed.
// Returns an empty block for data that is not a well-formed single sfnt font.
juce::MemoryBlock rewrite (const void* data, size_t size, const juce::String& familyName);
} // namespace KoGdiFontData
