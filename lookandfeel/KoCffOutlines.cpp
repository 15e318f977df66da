/*
 * Reads the CFF table of a name-keyed font and turns a glyph's Type 2 charstring into a juce::Path
 * on request. The constructor walks the header's four INDEXes back to back (names, top DICTs,
 * strings, global subroutines), then follows the top DICT to the CharStrings INDEX and the Private
 * DICT's local Subrs. Until it has filled charStrings and height, getOutline gives nothing. Each
 * item is a view into the caller's font data. getOutline runs a fresh CharStringRun per glyph.
 * That run keeps the operand stack, current point, stem count and open contour while it descends
 * into subroutines.
 */
#include "lookandfeel/KoCffOutlines.h"

#include <map>
#include <optional>

namespace
{
using Bytes = KoCffOutlines::Bytes;
using KoSfnt::readUnsigned;
using KoSfnt::slice;

// A CFF INDEX at pos (moved past it): its items in order.
std::optional<std::vector<Bytes>> readIndex (Bytes cff, size_t& pos)
{
    // Even an empty INDEX needs its two-byte count; anything shorter fails.
    if (pos + 2 > cff.size)
        return std::nullopt;

    const auto count = (size_t) readUnsigned (cff.data + pos, 2);

    // An empty INDEX is only its count, with no offSize byte or offsets after it.
    if (count == 0)
    {
        pos += 2;
        return std::vector<Bytes>();
    }

    if (pos + 3 > cff.size)
        return std::nullopt;

    const auto offSize = (size_t) cff.data[pos + 2];
    const auto offsets = pos + 3;
    // With pos 4, count 2 and offSize 1, offsets is 7 and dataStart is 9. The first offset, 1,
    // then names byte 10, the first byte past the three offsets.
    const auto dataStart = offsets + (count + 1) * offSize - 1;   // offsets count from 1

    if (offSize < 1 || offSize > 4 || offsets + (count + 1) * offSize > cff.size)
        return std::nullopt;

    std::vector<Bytes> items;
    size_t end = 0;

    for (size_t i = 0; i < count; ++i)
    {
        const auto start = (size_t) readUnsigned (cff.data + offsets + i * offSize, offSize);
        end = (size_t) readUnsigned (cff.data + offsets + (i + 1) * offSize, offSize);
        // Each item runs from its offset to the next one. An offset of 0, a decreasing pair or a
        // slice that slice refuses fails the whole INDEX.
        auto item = start >= 1 && end >= start ? slice (cff, dataStart + start, end - start) : std::nullopt;

        if (! item)
            return std::nullopt;

        items.push_back (*item);
    }

    // The last offset marks the end of the data, so pos lands on whatever follows this INDEX.
    pos = dataStart + end;
    return items;
}

// A DICT: operator (two-byte ones as 1200 + second byte) to its operands. Real numbers
// are skipped over and read as 0: no entry read here holds one.
std::optional<std::map<int, std::vector<int>>> readDict (Bytes dict)
{
    std::map<int, std::vector<int>> entries;
    std::vector<int> operands;

    // Operands come before their operator. For example, the bytes 0x8b 0xf7 0x00 0x11 give
    // operands 0 and 108 for operator 17. A byte that is no operand form, or a truncated one,
    // fails the DICT.
    for (size_t i = 0; i < dict.size;)
    {
        const int b = dict.data[i++];
        const auto left = dict.size - i;

        if (b <= 21)
        {
            int op = b;

            if (b == 12)
            {
                if (left < 1)
                    return std::nullopt;

                op = 1200 + dict.data[i++];
            }

            // A repeated operator keeps only its last operands; clear() leaves the moved-from
            // vector empty for the next entry.
            entries[op] = std::move (operands);
            operands.clear();
        }
        else if (b == 28 && left >= 2)  { operands.push_back ((int16_t) readUnsigned (dict.data + i, 2)); i += 2; }
        else if (b == 29 && left >= 4)  { operands.push_back ((int32_t) readUnsigned (dict.data + i, 4)); i += 4; }
        else if (b == 30)
        {
            // A real number is nibble-coded and ends with a byte holding an 0xf nibble. The ++i
            // below steps over that byte.
            while (i < dict.size && (dict.data[i] & 0x0f) != 0x0f && (dict.data[i] & 0xf0) != 0xf0)
                ++i;

            ++i;
            operands.push_back (0);
        }
        else if (b >= 32 && b <= 246)              operands.push_back (b - 139);
        else if (b >= 247 && b <= 250 && left >= 1) operands.push_back ((b - 247) * 256 + dict.data[i++] + 108);
        else if (b >= 251 && b <= 254 && left >= 1) operands.push_back (-(b - 251) * 256 - dict.data[i++] - 108);
        else
            return std::nullopt;
    }

    return entries;
}

// A subroutine operand is added to this bias, so with 100 subroutines an operand of -107 names
// subroutine 0.
int subrBias (size_t count)
{
    return count < 1240 ? 107 : count < 33900 ? 1131 : 32768;
}

// Runs a Type 2 charstring into a path, font units times scale, y downwards.
class CharStringRun
{
public:
    // Keeps references to the subroutine lists, which must outlive the run; getOutline passes its
    // own members.
    CharStringRun (const std::vector<Bytes>& globals, const std::vector<Bytes>& locals, float scaleToUse)
        : globalSubrs (globals), localSubrs (locals), scale (scaleToUse) {}

    // Runs one charstring or subroutine. Nesting deeper than ten calls, bad operands and unknown
    // operators all give false. Once endchar sets finished, every enclosing loop stops too.
    bool run (Bytes code, int depth = 0)
    {
        if (depth > 10)
            return false;

        for (size_t i = 0; i < code.size && ! finished;)
        {
            const int b = code.data[i++];
            const auto left = code.size - i;

            if (b >= 32 || b == 28)   // a number
            {
                // Bytes 247 to 254 take one following byte and 255 takes four, read as 16.16 fixed
                // point. The stack holds at most 48 numbers.
                const size_t extra = b == 28 ? 2 : b <= 246 ? 0 : b <= 254 ? 1 : 4;

                if (left < extra || stack.size() >= 48)
                    return false;

                const uint8_t* p = code.data + i;
                i += extra;

                if (b == 28)        stack.push_back ((float) (int16_t) readUnsigned (p, 2));
                else if (b <= 246)  stack.push_back ((float) (b - 139));
                else if (b <= 250)  stack.push_back ((float) ((b - 247) * 256 + p[0] + 108));
                else if (b <= 254)  stack.push_back ((float) (-(b - 251) * 256 - p[0] - 108));
                else                stack.push_back ((float) (int32_t) readUnsigned (p, 4) / 65536.0f);

                continue;
            }

            if (b == 10 || b == 29)   // callsubr, callgsubr
            {
                const auto& subrs = b == 10 ? localSubrs : globalSubrs;

                if (stack.empty())
                    return false;

                // The subroutine number comes off the stack, so the operators around the call see
                // the stack without it.
                const auto index = (int) stack.back() + subrBias (subrs.size());
                stack.pop_back();

                if (index < 0 || (size_t) index >= subrs.size() || ! run (subrs[(size_t) index], depth + 1))
                    return false;

                continue;
            }

            // Ends only this subroutine's run; the caller's loop carries on after the call.
            if (b == 11)   // return
                return true;

            if (b == 19 || b == 20)   // hintmask, cntrmask: stems before it are vertical stems
            {
                // Pairs left before a mask are implied vertical stems. The mask that follows has
                // one bit per stem, so 9 stems skip 2 bytes.
                takeWidth (stack.size() % 2 == 1);
                stems += (int) count() / 2;
                clear();
                i += (size_t) (stems + 7) / 8;
                continue;
            }

            if (! operate (b))
                return false;

            clear();
        }

        return true;
    }

    // Both are read by getOutline after run returns.
    bool finished = false;
    juce::Path path;

private:
    const std::vector<Bytes>& globalSubrs;
    const std::vector<Bytes>& localSubrs;
    const float scale;
    std::vector<float> stack;
    size_t first = 0;         // stack index of the first argument, past a leading width
    bool widthTaken = false;
    int stems = 0;
    float x = 0, y = 0;
    bool contourOpen = false;
    juce::Point<float> contourStart;
    std::optional<juce::Point<float>> pendingLine;   // in font units

    // Scaled as the framework scales FreeType's points, so that the paths come out the same.
    juce::Point<float> scaled (juce::Point<float> p) const   { return { scale * p.x, -scale * p.y }; }

    // The first stack-clearing operator may carry the advance width before its arguments.
    void takeWidth (bool present)
    {
        // Only the first stack-clearing operator may carry the width; any later one starts its
        // arguments at 0.
        first = ! widthTaken && present ? 1 : 0;
        widthTaken = true;
    }

    size_t count() const         { return stack.size() - first; }
    float arg (size_t n) const   { return stack[first + n]; }

    void clear()
    {
        stack.clear();
        first = 0;
    }

    // A line is held back until the next segment: FreeType drops the last point of a
    // contour that falls on its first, so a closing line back to the start goes unseen.
    void flushLine()
    {
        if (pendingLine)
            path.lineTo (scaled (*pendingLine));

        pendingLine.reset();
    }

    void closeContour()
    {
        // A held-back line ending on the contour's start is dropped, since closeSubPath draws that
        // edge.
        if (pendingLine && *pendingLine != contourStart)
            flushLine();

        pendingLine.reset();

        if (contourOpen)
            path.closeSubPath();

        contourOpen = false;
    }

    void openContour()
    {
        if (! contourOpen)
        {
            contourStart = { x, y };
            path.startNewSubPath (scaled (contourStart));
            contourOpen = true;
        }
    }

    void moveBy (float dx, float dy)
    {
        // The contour opens only at its first segment, so a moveto followed by another moveto
        // leaves no empty subpath.
        closeContour();
        x += dx;
        y += dy;
    }

    void lineBy (float dx, float dy)
    {
        if (dx == 0 && dy == 0)
            return;   // FreeType leaves out lines of no length

        openContour();
        flushLine();
        x += dx;
        y += dy;
        pendingLine = juce::Point<float> (x, y);
    }

    void curveBy (float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
    {
        openContour();
        flushLine();
        // Each control point is relative to the previous one, not to the start point.
        const juce::Point<float> c1 (x + dx1, y + dy1), c2 (c1.x + dx2, c1.y + dy2);
        x = c2.x + dx3;
        y = c2.y + dy3;
        path.cubicTo (scaled (c1), scaled (c2), scaled ({ x, y }));
    }

    // hvcurveto and vhcurveto: curves starting alternately horizontal and vertical, the
    // last one with an optional fifth argument.
    void alternatingCurves (bool horizontalFirst)
    {
        bool horizontal = horizontalFirst;

        for (size_t n = 0; n + 4 <= count(); n += 4, horizontal = ! horizontal)
        {
            // With 9 arguments, the curve at n 0 has no fifth argument, and the curve at n 4 takes
            // arg (8) as its last.
            const float last = count() - n == 5 ? arg (n + 4) : 0.0f;

            if (horizontal)
                curveBy (arg (n), 0, arg (n + 1), arg (n + 2), last, arg (n + 3));
            else
                curveBy (0, arg (n), arg (n + 1), arg (n + 2), arg (n + 3), last);
        }
    }

    bool operate (int op)
    {
        switch (op)
        {
            // An odd stack means a width comes before the stem pairs.
            case 1: case 3: case 18: case 23:   // hstem, vstem, hstemhm, vstemhm
                takeWidth (stack.size() % 2 == 1);
                stems += (int) count() / 2;
                return true;

            case 21:   // rmoveto
                // Three or more numbers mean the first is the width.
                takeWidth (stack.size() > 2);
                if (count() < 2) return false;
                moveBy (arg (0), arg (1));
                return true;

            case 22: case 4:   // hmoveto, vmoveto
                takeWidth (stack.size() > 1);
                if (count() < 1) return false;
                moveBy (op == 22 ? arg (0) : 0.0f, op == 4 ? arg (0) : 0.0f);
                return true;

            case 14:   // endchar; with four more arguments it composes an accent, not taken here
                // One or five numbers mean a width comes first. The four accent arguments leave
                // count() non-zero, which fails.
                takeWidth (stack.size() == 1 || stack.size() == 5);
                if (count() != 0) return false;
                closeContour();
                finished = true;
                return true;

            default:
                break;
        }

        switch (op)
        {
            case 5:   // rlineto
                // A trailing unpaired argument is ignored.
                for (size_t n = 0; n + 2 <= count(); n += 2)
                    lineBy (arg (n), arg (n + 1));
                return true;

            case 6: case 7:   // hlineto, vlineto: alternating
                for (size_t n = 0; n < count(); ++n)
                    ((n % 2 == 0) == (op == 6)) ? lineBy (arg (n), 0) : lineBy (0, arg (n));
                return true;

            case 8:   // rrcurveto
                for (size_t n = 0; n + 6 <= count(); n += 6)
                    curveBy (arg (n), arg (n + 1), arg (n + 2), arg (n + 3), arg (n + 4), arg (n + 5));
                return true;

            case 27: case 26:   // hhcurveto, vvcurveto: an odd first argument bends the first curve
            {
                // An odd count means the first argument is the perpendicular start of the first
                // curve only; bend is reset to 0 after it.
                const size_t odd = count() % 2;
                float bend = odd == 1 ? arg (0) : 0.0f;

                for (size_t n = odd; n + 4 <= count(); n += 4, bend = 0)
                {
                    if (op == 27)
                        curveBy (arg (n), bend, arg (n + 1), arg (n + 2), arg (n + 3), 0);
                    else
                        curveBy (bend, arg (n), arg (n + 1), arg (n + 2), 0, arg (n + 3));
                }
                return true;
            }

            case 31: case 30:   // hvcurveto, vhcurveto
                alternatingCurves (op == 31);
                return true;

            case 24:   // rcurveline: curves, then a line
            {
                // With 14 arguments, curves take arguments 0 to 11 and the line takes 12 and 13.
                if (count() < 8) return false;
                size_t n = 0;
                for (; n + 8 <= count(); n += 6)
                    curveBy (arg (n), arg (n + 1), arg (n + 2), arg (n + 3), arg (n + 4), arg (n + 5));
                lineBy (arg (n), arg (n + 1));
                return true;
            }

            case 25:   // rlinecurve: lines, then a curve
            {
                if (count() < 8) return false;
                size_t n = 0;
                // With 8 arguments, one line takes 0 and 1 and the curve takes 2 to 7.
                for (; n + 8 <= count(); n += 2)
                    lineBy (arg (n), arg (n + 1));
                curveBy (arg (n), arg (n + 1), arg (n + 2), arg (n + 3), arg (n + 4), arg (n + 5));
                return true;
            }

            default:
                return false;   // flex and the rest are not taken here
        }
    }
};
} // namespace

// Every early return leaves charStrings empty and height 0, so isValid() stays false.
KoCffOutlines::KoCffOutlines (const void* fontData, size_t size)
{
    const Bytes file { static_cast<const uint8_t*> (fontData), size };
    const auto cff = KoSfnt::findTable (file, KoSfnt::tag ("CFF "));
    const auto hhea = KoSfnt::findTable (file, KoSfnt::tag ("hhea"));

    if (! cff || ! hhea || hhea->size < 8 || cff->size < 4)
        return;

    // The third header byte gives the header's length, where the Name INDEX begins.
    size_t pos = cff->data[2];   // header size
    const auto names = readIndex (*cff, pos);
    const auto topDicts = readIndex (*cff, pos);
    const auto strings = readIndex (*cff, pos);
    auto globals = readIndex (*cff, pos);

    if (! names || ! topDicts || ! strings || ! globals || topDicts->size() != 1)
        return;

    const auto top = readDict (topDicts->front());

    // Operator 1230 is 12 30 (ROS).
    if (! top || top->count (1230) != 0 || top->count (17) == 0 || top->at (17).size() != 1)
        return;   // CID-keyed (ROS), or no charstrings

    // The CharStrings offset counts from the start of the CFF table.
    size_t charStringsPos = (size_t) top->at (17)[0];
    auto glyphs = readIndex (*cff, charStringsPos);

    if (! glyphs)
        return;

    if (top->count (18) != 0 && top->at (18).size() == 2)
    {
        // Private's operands are its size, then its offset.
        const auto privateSize = (size_t) top->at (18)[0], privateOffset = (size_t) top->at (18)[1];
        const auto privateDict = slice (*cff, privateOffset, privateSize);
        const auto priv = privateDict ? readDict (*privateDict) : std::nullopt;

        if (! priv)
            return;

        if (priv->count (19) != 0 && priv->at (19).size() == 1)
        {
            // The local Subrs offset counts from the start of the Private DICT.
            size_t subrsPos = privateOffset + (size_t) priv->at (19)[0];
            auto locals = readIndex (*cff, subrsPos);

            if (! locals)
                return;

            localSubrs = std::move (*locals);
        }
    }

    globalSubrs = std::move (*globals);
    charStrings = std::move (*glyphs);
    // Ascender minus descender, both signed, from hhea bytes 4 and 6. For example, 800 and -200
    // give 1000, so the path scale is 0.001.
    height = (int16_t) readUnsigned (hhea->data + 4, 2) - (int16_t) readUnsigned (hhea->data + 6, 2);
}

bool KoCffOutlines::getOutline (int glyphIndex, juce::Path& outline) const
{
    if (! isValid() || glyphIndex < 0 || (size_t) glyphIndex >= charStrings.size())
        return false;

    CharStringRun glyph (globalSubrs, localSubrs, 1.0f / (float) height);

    // A charstring that ends without endchar gives no outline.
    if (! glyph.run (charStrings[(size_t) glyphIndex]) || ! glyph.finished)
        return false;

    outline = glyph.path;
    return true;
}
