#pragma once

#include "lookandfeel/KoSfntTables.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

// A set of characters: those a font file maps to a glyph, read from its character map (the
// Unicode subtable: format 12, else format 4), or those of ranges given.
class KoCharCoverage
{
public:
    KoCharCoverage() = default;
    explicit KoCharCoverage (KoSfnt::Bytes fontFile);

    // The characters of the ranges (first and last of each), in any order, overlapping or not.
    explicit KoCharCoverage (std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> ranges);

    bool contains (juce::juce_wchar c) const noexcept;
    bool isEmpty() const noexcept    { return ranges.empty(); }

private:
    struct Range
    {
        juce::juce_wchar first, last;
    };

    void add (juce::juce_wchar c);

    std::vector<Range> ranges;   // ascending, apart
};

// An embedded typeface that draws the characters its font lacks with a system typeface that
// has them (the framework falls back to nothing for a typeface made from memory: FreeType
// draws the font's empty box, GDI nothing). A text whose characters the font all has goes
// to the embedded typeface whole, with nothing allocated; a text with others is split into
// runs of the embedded typeface and of the system typefaces, the split of the last few such
// texts kept. Glyphs of a system typeface carry a mark and the typeface's place among those
// the process found in their numbers, which the outline and edge-table calls route back: a
// number means the same glyph in every fallback typeface. Which system typeface draws a
// character is chosen among the installed families that map it, known from one reading of
// the installed fonts for the process, and kept for the process (see the cpp).
class KoFallbackTypeface final : public juce::Typeface
{
public:
    KoFallbackTypeface (juce::Typeface::Ptr embedded, const KoCharCoverage& embeddedCoverage);
    ~KoFallbackTypeface() override;

    float getAscent() const override                { return embedded->getAscent(); }
    float getDescent() const override               { return embedded->getDescent(); }
    float getHeightToPointsFactor() const override  { return embedded->getHeightToPointsFactor(); }
    bool isHinted() const override                  { return embedded->isHinted(); }

    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

    // The system typeface the process draws c with where an embedded font lacks it; null
    // when no installed typeface draws it.
    static juce::Typeface::Ptr findSystemTypefaceFor (juce::juce_wchar c);

private:
    struct Split
    {
        juce::String text;
        juce::Array<int> glyphs;
        juce::Array<float> xOffsets;
    };

    bool needsOtherTypefaces (const juce::String& text) const;
    const Split& split (const juce::String& text);   // under the fallback lock (see the cpp)
    juce::Typeface* typefaceOfGlyph (int& glyphNumber);

    const juce::Typeface::Ptr embedded;
    const KoCharCoverage& coverage;
    std::vector<juce::Typeface::Ptr> others;   // the system typefaces this one has drawn with, at
                                               // their places among those found (null between)
    std::vector<Split> splits;                 // the latest first

    JUCE_DECLARE_NON_COPYABLE (KoFallbackTypeface)
};
