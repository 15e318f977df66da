#include "lookandfeel/KoFallbackTypeface.h"
#include "platform/KoInstalledFonts.h"

#include <algorithm>
#include <map>
#include <optional>

using KoSfnt::read16;
using KoSfnt::read32;

//==============================================================================
KoCharCoverage::KoCharCoverage (KoSfnt::Bytes fontFile)
{
    const auto cmap = KoSfnt::findTable (fontFile, KoSfnt::tag ("cmap"));

    if (! cmap || cmap->size < 4)
        return;

    const auto& t = *cmap;
    const auto numSubtables = (size_t) read16 (t.data + 2);

    // The Unicode subtables: format 12 (all planes) before format 4 (the first plane).
    std::optional<KoSfnt::Bytes> format12, format4;

    for (size_t i = 0; i < numSubtables && 4 + 8 * (i + 1) <= t.size; ++i)
    {
        const auto* record = t.data + 4 + 8 * i;
        const auto platform = read16 (record), encoding = read16 (record + 2);
        const auto unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const auto offset = (size_t) read32 (record + 4);

        if (! unicode || offset + 4 > t.size)
            continue;

        const auto format = read16 (t.data + offset);
        const auto length = format == 12 ? (size_t) read32 (t.data + offset + 4) : (size_t) read16 (t.data + offset + 2);

        if (const auto sub = KoSfnt::slice (t, offset, std::min (length, t.size - offset)))
        {
            if (format == 12 && ! format12)
                format12 = sub;
            else if (format == 4 && ! format4)
                format4 = sub;
        }
    }

    if (format12 && format12->size >= 16)
    {
        const auto& s = *format12;
        const auto numGroups = (size_t) read32 (s.data + 12);

        for (size_t g = 0; g < numGroups && 16 + 12 * (g + 1) <= s.size; ++g)
        {
            const auto* group = s.data + 16 + 12 * g;
            const auto first = read32 (group), last = std::min (read32 (group + 4), (uint32_t) 0x10ffff);

            // A group whose glyphs start at 0 maps its first character to the missing glyph.
            for (auto c = first + (read32 (group + 8) == 0 ? 1 : 0); c <= last; ++c)
                add ((juce::juce_wchar) c);
        }
    }
    else if (format4 && format4->size >= 14)
    {
        const auto& s = *format4;
        const auto segments = (size_t) read16 (s.data + 6) / 2;
        const size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;

        if (rangeOffsets + 2 * segments > s.size)
            return;

        for (size_t i = 0; i < segments; ++i)
        {
            const auto first = read16 (s.data + starts + 2 * i), last = read16 (s.data + ends + 2 * i);
            const auto delta = read16 (s.data + deltas + 2 * i);
            const auto rangeOffset = (size_t) read16 (s.data + rangeOffsets + 2 * i);

            for (auto c = first; c <= last && c != 0xffff; ++c)
            {
                uint32_t glyph = 0;

                if (rangeOffset == 0)
                {
                    glyph = (c + delta) & 0xffff;
                }
                else
                {
                    const auto at = rangeOffsets + 2 * i + rangeOffset + 2 * (size_t) (c - first);

                    if (at + 2 <= s.size && (glyph = read16 (s.data + at)) != 0)
                        glyph = (glyph + delta) & 0xffff;
                }

                if (glyph != 0)
                    add ((juce::juce_wchar) c);
            }
        }
    }
}

KoCharCoverage::KoCharCoverage (std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> given)
{
    std::sort (given.begin(), given.end());

    for (const auto& [first, last] : given)
    {
        if (first > last)
            continue;

        if (! ranges.empty() && first <= ranges.back().last + 1)
            ranges.back().last = std::max (ranges.back().last, last);
        else
            ranges.push_back ({ first, last });
    }
}

void KoCharCoverage::add (juce::juce_wchar c)
{
    if (! ranges.empty() && ranges.back().last + 1 == c)
        ranges.back().last = c;
    else if (ranges.empty() || ranges.back().last < c)
        ranges.push_back ({ c, c });
}

bool KoCharCoverage::contains (juce::juce_wchar c) const noexcept
{
    const auto after = std::upper_bound (ranges.begin(), ranges.end(), c, [] (juce::juce_wchar x, const Range& r) { return x < r.first; });
    return after != ranges.begin() && c <= std::prev (after)->last;
}

//==============================================================================
namespace
{
// One lock for the system typefaces found and for the state of every fallback typeface, so
// that a search, which asks typefaces that may come back to a fallback typeface, cannot
// wait on another thread's fallback typeface waiting on it.
juce::CriticalSection& fallbackLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// The characters of each installed family (KoInstalledFonts.h) and of them all, read once
// for the process by the first thread that needs them. That thread reads them before it
// takes the fallback lock (see installedFamilies' callers), so no thread waits on that lock
// while the fonts are read; the reading takes no lock of ours and waits for no thread, and
// a thread that asks meanwhile waits for it only.
struct InstalledFamilies
{
    std::map<juce::String, KoCharCoverage> byName;
    KoCharCoverage all;
};

const InstalledFamilies& installedFamilies()
{
    static const auto families = []
    {
        InstalledFamilies f;
        std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> all;

        for (auto& family : KoInstalledFonts::read())
        {
            all.insert (all.end(), family.characters.begin(), family.characters.end());
            f.byName.insert_or_assign (family.name, KoCharCoverage (std::move (family.characters)));
        }

        f.all = KoCharCoverage (std::move (all));
        return f;
    }();

    return families;
}

// Which system typeface draws each character the embedded fonts lack: the typefaces found
// so far, then the system's default sans-serif typeface, then every installed family in the
// order the framework lists them; of these, only those whose family maps the character are
// made and asked (and let go again, after the last few, unless one draws it: a typeface
// holds its font file open). A typeface draws a character when its outline for it is not
// empty and not the outline it draws for a character that no font maps (its missing-glyph
// box, or nothing): a face with only bitmaps, or blank glyphs, draws nothing.
// The choice for each character some family maps is kept; one that no family maps takes a
// look at the ranges of them all and is not recorded (a text may hold any number of them).
// The typefaces found are kept until the framework shuts down (in a Windows build they
// hold GDI objects, which must not be freed with a DLL's static objects), each at its place
// in the order found: a list that only grows, so that a place names one typeface for the
// whole process.
class SystemTypefaces final : private juce::DeletedAtShutdown
{
public:
    ~SystemTypefaces() override
    {
        clearSingletonInstance();
    }

    struct Found
    {
        juce::Typeface::Ptr face;   // null when no installed typeface draws the character
        int place = -1;             // the face's place among those found
    };

    // To be called once installedFamilies() has been read, which it then only looks at.
    Found find (juce::juce_wchar c)
    {
        const juce::ScopedLock sl (fallbackLock());

        if (const auto known = byCharacter.find (c); known != byCharacter.end())
            return at (known->second);

        // A typeface asked during the search may come back here for a character it lacks.
        if (searching || ! installedFamilies().all.contains (c))
            return {};

        const juce::ScopedValueSetter<bool> svs (searching, true);
        return at (byCharacter[c] = search (c));
    }

    JUCE_DECLARE_SINGLETON (SystemTypefaces, false)

private:
    Found at (int place) const
    {
        return place < 0 ? Found {} : Found { found[(size_t) place], place };
    }

    static bool familyMaps (const juce::String& family, juce::juce_wchar c)
    {
        const auto& byName = installedFamilies().byName;
        const auto entry = byName.find (family);
        return entry != byName.end() && entry->second.contains (c);
    }

    // The place of the typeface found for c, or -1.
    int search (juce::juce_wchar c)
    {
        for (size_t i = 0; i < found.size(); ++i)
            if (familyMaps (found[i]->getName(), c) && draws (*found[i], c))
                return (int) i;

        if (familyNames.isEmpty())
        {
            defaultSans = juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::plain));
            familyNames = juce::Font::findAllTypefaceNames();

            if (defaultSans != nullptr)
            {
                familyNames.removeString (defaultSans->getName());
                familyNames.insert (0, defaultSans->getName());
            }
        }

        for (const auto& name : familyNames)
        {
            if (! familyMaps (name, c))
                continue;

            const auto face = typefaceOf (name);

            if (face != nullptr && draws (*face, c))
            {
                found.push_back (face);
                return (int) found.size() - 1;
            }
        }

        return -1;
    }

    // The typeface of a family, made again only when it is not among the last few made: a
    // family that maps characters it does not draw would otherwise be made once for each.
    juce::Typeface::Ptr typefaceOf (const juce::String& family)
    {
        if (defaultSans != nullptr && family == defaultSans->getName())
            return defaultSans;

        const auto made = std::find_if (recentlyMade.begin(), recentlyMade.end(), [&] (const auto& face) { return face->getName() == family; });

        if (made != recentlyMade.end())
            return *made;

        auto face = juce::Typeface::createSystemTypefaceFor (juce::Font (family, 10.0f, juce::Font::plain));

        if (face != nullptr)
        {
            if (recentlyMade.size() >= maxRecentlyMade)
                recentlyMade.pop_back();

            recentlyMade.insert (recentlyMade.begin(), face);
        }

        return face;
    }

    static bool draws (juce::Typeface& face, juce::juce_wchar c)
    {
        const auto outlineOf = [&face] (juce::juce_wchar ch)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            juce::Path outline;
            face.getGlyphPositions (juce::String::charToString (ch), glyphs, offsets);

            if (glyphs.size() == 1)
                face.getOutlineForGlyph (glyphs[0], outline);

            return outline;
        };

        const auto outline = outlineOf (c);
        return ! outline.isEmpty() && outline != outlineOf (0xfdd0);   // a noncharacter
    }

    static constexpr size_t maxRecentlyMade = 4;

    std::map<juce::juce_wchar, int> byCharacter;   // the place in found, or -1
    std::vector<juce::Typeface::Ptr> found;
    std::vector<juce::Typeface::Ptr> recentlyMade; // the latest first
    juce::Typeface::Ptr defaultSans;
    juce::StringArray familyNames;                 // the default sans-serif family first
    bool searching = false;
};

JUCE_IMPLEMENT_SINGLETON (SystemTypefaces)

// Glyph numbers of the system typefaces: a mark, the typeface's place among the system
// typefaces found, and the typeface's own glyph number (for the framework's typefaces a
// character, below 0x110000, or a glyph index, below 0x10000). The place is the process's,
// not the fallback typeface's: the framework's glyph caches know a glyph by its font and
// number, not by the typeface object, and a typeface it makes again for the same font must
// mean the same glyph by the same number.
constexpr int otherMark = 1 << 30;

// A typeface the framework makes from memory (a custom typeface: FreeType's on Linux, ours
// over GDI on Windows) asks the default look-and-feel's typeface for a character it has no
// glyph for, and that is a fallback typeface again: asked so while a fallback typeface asks
// its embedded one, a fallback typeface has nothing, so that the asking ends there.
thread_local bool askingEmbedded = false;

struct AskingEmbedded
{
    AskingEmbedded() noexcept : was (askingEmbedded)   { askingEmbedded = true; }
    ~AskingEmbedded()                                  { askingEmbedded = was; }

    const bool was;
};

constexpr int otherShift = 21;
constexpr int maxOthers = otherMark >> otherShift;   // places that fit below the mark
constexpr int maxSplits = 8;
} // namespace

//==============================================================================
KoFallbackTypeface::KoFallbackTypeface (juce::Typeface::Ptr e, const KoCharCoverage& c)
    : juce::Typeface (e->getName(), e->getStyle()), embedded (std::move (e)), coverage (c)
{
}

KoFallbackTypeface::~KoFallbackTypeface() = default;

juce::Typeface::Ptr KoFallbackTypeface::findSystemTypefaceFor (juce::juce_wchar c)
{
    installedFamilies();
    return SystemTypefaces::getInstance()->find (c).face;
}

bool KoFallbackTypeface::needsOtherTypefaces (const juce::String& text) const
{
    if (coverage.isEmpty())
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c >= 0x20 && ! coverage.contains (c))
            return true;
    }

    return false;
}

const KoFallbackTypeface::Split& KoFallbackTypeface::split (const juce::String& text)
{
    for (const auto& s : splits)
        if (s.text == text)
            return s;

    Split s { text, {}, { 0.0f } };
    float x = 0.0f;
    juce::String run;
    int runFace = -1;   // the embedded typeface, or the place in others

    const auto flush = [&]
    {
        if (run.isEmpty())
            return;

        juce::Array<int> glyphs;
        juce::Array<float> offsets;

        if (runFace < 0)
        {
            const AskingEmbedded asking;
            embedded->getGlyphPositions (run, glyphs, offsets);
        }
        else
        {
            others[(size_t) runFace]->getGlyphPositions (run, glyphs, offsets);
        }

        for (int i = 0; i < glyphs.size(); ++i)
        {
            s.glyphs.add (runFace < 0 ? glyphs[i] : otherMark | (runFace << otherShift) | glyphs[i]);
            s.xOffsets.add (x + offsets[i + 1]);
        }

        x += offsets.isEmpty() ? 0.0f : offsets.getLast();
        run.clear();
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        int face = -1;

        if (c >= 0x20 && ! coverage.contains (c))
        {
            if (auto other = SystemTypefaces::getInstance()->find (c); other.face != nullptr && other.place < maxOthers)
            {
                face = other.place;

                if (others.size() <= (size_t) face)
                    others.resize ((size_t) face + 1);

                others[(size_t) face] = other.face;
            }
        }

        if (face != runFace)
            flush();

        runFace = face;
        run += juce::String::charToString (c);
    }

    flush();

    if (splits.size() >= (size_t) maxSplits)
        splits.pop_back();

    splits.insert (splits.begin(), std::move (s));
    return splits.front();
}

float KoFallbackTypeface::getStringWidth (const juce::String& text)
{
    if (askingEmbedded)
        return 0.0f;

    if (! needsOtherTypefaces (text))
    {
        const AskingEmbedded asking;
        return embedded->getStringWidth (text);
    }

    installedFamilies();   // read before the lock is taken (see installedFamilies)
    const juce::ScopedLock sl (fallbackLock());
    return split (text).xOffsets.getLast();
}

void KoFallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (askingEmbedded)
        return;

    if (! needsOtherTypefaces (text))
    {
        const AskingEmbedded asking;
        embedded->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    installedFamilies();   // read before the lock is taken (see installedFamilies)
    const juce::ScopedLock sl (fallbackLock());
    const auto& s = split (text);
    glyphs.addArray (s.glyphs);
    xOffsets.addArray (s.xOffsets);
}

juce::Typeface* KoFallbackTypeface::typefaceOfGlyph (int& glyphNumber)
{
    if (askingEmbedded)
        return nullptr;

    if ((glyphNumber & otherMark) == 0)
        return embedded.get();

    const juce::ScopedLock sl (fallbackLock());
    const auto index = (size_t) ((glyphNumber & ~otherMark) >> otherShift);
    glyphNumber &= (1 << otherShift) - 1;
    return index < others.size() ? others[index].get() : nullptr;
}

bool KoFallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    auto* face = typefaceOfGlyph (glyphNumber);
    const AskingEmbedded asking;
    return face != nullptr && face->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* KoFallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    auto* face = typefaceOfGlyph (glyphNumber);
    const AskingEmbedded asking;
    return face != nullptr ? face->getEdgeTableForGlyph (glyphNumber, transform, fontHeight) : nullptr;
}
