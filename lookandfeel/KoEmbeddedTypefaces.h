#pragma once

#include "lookandfeel/KoSfntTables.h"

#include <juce_graphics/juce_graphics.h>

// The typefaces embedded in the plug-in, reached by typeface name only.
namespace KoEmbeddedTypefaces
{
// The eleven typeface names served, in lookup order.
const juce::StringArray& getTypefaceNames();

// The index in getTypefaceNames() of the face a name selects: names are compared whole and
// case-sensitively, and any other name selects "Robot Bold" (index 0).
int getFaceIndex (const juce::String& typefaceName);

// The font file data embedded for the face a name selects, which lives as long as the
// program; empty for the faces drawn in code.
KoSfnt::Bytes getFontData (const juce::String& typefaceName);

// The family name a Windows build gives the data of the face a name selects: "KO " and the
// face's typeface name (see KoGdiFontData.h).
juce::String getSystemFamilyName (const juce::String& typefaceName);

// The typeface of the face a name selects, made from its embedded data. The framework's
// typeface cache may drop it and ask again at any time: each call makes a fresh object from
// data that lives as long as the program, except in a Windows build, which makes each
// face's typeface once, at its first use, and keeps it until the framework shuts down (see
// KoEmbeddedTypefaces.cpp). A face made from font data draws the characters its font lacks
// with a system typeface that has them (KoFallbackTypeface.h).
juce::Typeface::Ptr createTypeface (const juce::String& typefaceName);
} // namespace KoEmbeddedTypefaces
