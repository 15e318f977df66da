#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

// The font families installed on the system as the framework's system typefaces know them,
// each with the characters its faces map, read in one pass over the installed fonts. Only
// faces with outlines count: the framework draws a system typeface's glyphs from their
// outlines, and draws nothing of a face that has only bitmaps (a colour emoji face).
// - Linux: every scalable face in the folders the framework's FreeType typefaces take their
//   fonts from (JUCE_FONT_PATH, else the folders fonts.conf names), named and mapped as
//   FreeType gives them to the framework; a family holds the characters of all its faces.
// - Windows: GDI's outline families (TrueType or OpenType data), each as the framework's
//   typeface for the family selects it (normal weight, upright), with the characters GDI
//   says it maps (the first plane only: the framework's GDI typefaces draw no others).
// Reads files and asks the system only: takes no lock of ours and waits for no other thread.
namespace KoInstalledFonts
{
struct Family
{
    juce::String name;
    std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> characters;   // first and last of each range
};

std::vector<Family> read();
} // namespace KoInstalledFonts
