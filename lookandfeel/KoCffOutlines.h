#pragma once

#include "lookandfeel/KoSfntTables.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Glyph outlines read from the CFF table of an OpenType font, the way the framework's
// FreeType typeface on Linux turns them into paths: cubic curves, contours closed, in
// typeface units (the horizontal header's ascender minus descender is 1, y grows
// downwards).
//
// A Windows build needs them because the framework reads glyph outlines from GDI there and
// takes only lines and quadratic splines, while a CFF font's curves are cubic (wine hands
// them out as quadratic splines through the cubic control points, which bend differently).
//
// Takes name-keyed CFF fonts (not CID-keyed ones) and the charstring operators fonts use
// for outlines; a glyph with flex or an accent composed by endchar gives no outline here.
class KoCffOutlines
{
public:
    // Reads the CFF table of an sfnt font file; the data must outlive this object.
    KoCffOutlines (const void* fontData, size_t size);

    // False for data without a CFF table this reader takes (a TrueType font, for one).
    bool isValid() const noexcept   { return charStrings.size() > 0 && height > 0; }

    // The outline of the glyph with this index; false when there is none to give.
    bool getOutline (int glyphIndex, juce::Path& outline) const;

    using Bytes = KoSfnt::Bytes;

private:
    std::vector<Bytes> charStrings, globalSubrs, localSubrs;
    int height = 0;

    JUCE_DECLARE_NON_COPYABLE (KoCffOutlines)
};
