#include "resources/KoIconOutlines.h"

#include <cmath>

namespace
{
// Writes an outline in the binary path form, with helpers for rounded corners and arcs.
class OutlineWriter
{
public:
    OutlineWriter() { out.writeByte ('n'); }

    OutlineWriter& move (float x, float y) { return command ('m', { x, y }); }
    OutlineWriter& line (float x, float y) { return command ('l', { x, y }); }
    OutlineWriter& close()                 { return command ('c', {}); }

    OutlineWriter& cubic (float x1, float y1, float x2, float y2, float x3, float y3)
    {
        return command ('b', { x1, y1, x2, y2, x3, y3 });
    }

    // Arc round (cx, cy) from angle a0 to a1 (radians clockwise from 12 o'clock), starting
    // where the outline stands, as cubic segments of at most a quarter turn each.
    OutlineWriter& arc (float cx, float cy, float radius, float a0, float a1)
    {
        const auto quarter = juce::MathConstants<float>::halfPi;
        const int segments = juce::jmax (1, (int) std::ceil (std::abs (a1 - a0) / quarter - 1.0e-4f));
        const auto step = (a1 - a0) / (float) segments;
        const auto k = 4.0f / 3.0f * std::tan (step / 4.0f) * radius;

        for (int i = 0; i < segments; ++i)
        {
            const auto s = a0 + step * (float) i;
            const auto e = s + step;
            const juce::Point<float> p0 (cx + radius * std::sin (s), cy - radius * std::cos (s));
            const juce::Point<float> p3 (cx + radius * std::sin (e), cy - radius * std::cos (e));
            const juce::Point<float> t0 (std::cos (s), std::sin (s));   // tangent at s
            const juce::Point<float> t3 (std::cos (e), std::sin (e));   // tangent at e

            cubic (p0.x + k * t0.x, p0.y + k * t0.y,
                   p3.x - k * t3.x, p3.y - k * t3.y,
                   p3.x, p3.y);
        }

        return *this;
    }

    // A rounded corner from the current point to (x, y), bending round (cornerX, cornerY).
    OutlineWriter& corner (float cornerX, float cornerY, float x, float y)
    {
        constexpr float kappa = 0.5522847f;
        return cubic (last.x + (cornerX - last.x) * kappa, last.y + (cornerY - last.y) * kappa,
                      x + (cornerX - x) * kappa, y + (cornerY - y) * kappa,
                      x, y);
    }

    juce::MemoryBlock finish()
    {
        out.writeByte ('e');
        return out.getMemoryBlock();
    }

private:
    OutlineWriter& command (char c, std::initializer_list<float> values)
    {
        out.writeByte (c);

        for (auto v : values)
            out.writeFloat (v);

        if (values.size() >= 2)
            last = { *(values.end() - 2), *(values.end() - 1) };

        return *this;
    }

    juce::MemoryOutputStream out;
    juce::Point<float> last;
};

juce::MemoryBlock makeSaveOutline()
{
    OutlineWriter w;
    const float r = 60.0f;

    // Body: a rounded square with a shutter slot in its top edge and a bevelled top-right corner.
    w.move (r, 0.0f)
     .line (130.9f, 0.0f).line (130.9f, 121.5f).line (381.1f, 121.5f).line (381.1f, 0.0f)
     .line (432.0f, 0.0f).line (512.0f, 80.0f)
     .line (512.0f, 512.0f - r).corner (512.0f, 512.0f, 512.0f - r, 512.0f)
     .line (r, 512.0f).corner (0.0f, 512.0f, 0.0f, 512.0f - r)
     .line (0.0f, r).corner (0.0f, 0.0f, r, 0.0f)
     .close();

    // Label window, wound the other way so that it stays empty.
    w.move (63.0f, 391.4f).line (63.0f, 446.5f).line (120.8f, 446.5f).line (120.8f, 391.4f).close();

    // An open run that encloses nothing but takes the outline's bounds down to y 596.5;
    // fitting the icon treats the floppy as that tall.
    w.move (256.0f, 512.0f).line (256.0f, 596.5f).line (256.0f, 554.0f).line (256.0f, 512.0f);
    return w.finish();
}

juce::MemoryBlock makePowerOutline()
{
    OutlineWriter w;
    const float cx = 256.0f, cy = 268.6f, outer = 243.4f, inner = 159.4f;
    const float gap = juce::degreesToRadians (40.0f);
    const float twoPi = juce::MathConstants<float>::twoPi;

    // Ring, open at the top.
    w.move (cx + outer * std::sin (gap), cy - outer * std::cos (gap))
     .arc (cx, cy, outer, gap, twoPi - gap)
     .line (cx + inner * std::sin (twoPi - gap), cy - inner * std::cos (twoPi - gap))
     .arc (cx, cy, inner, twoPi - gap, gap)
     .close();

    // Bar with round ends, x 214 to 298, y 0 to 268.6.
    const float half = 42.0f, pi = juce::MathConstants<float>::pi;
    w.move (cx - half, half)
     .arc (cx, half, half, -0.5f * pi, 0.5f * pi)
     .line (cx + half, cy - half)
     .arc (cx, cy - half, half, 0.5f * pi, 1.5f * pi)
     .close();

    return w.finish();
}

juce::MemoryBlock makeUndoRedoOutline()
{
    OutlineWriter w;
    const float cx = 210.0f, cy = 290.1f, outer = 210.0f, inner = 130.0f;
    const float pi = juce::MathConstants<float>::pi;

    // A thick arc rising from the left over the top, ending at the right in a head that
    // points down.
    w.move (0.0f, 380.0f)
     .line (0.0f, cy)
     .arc (cx, cy, outer, -0.5f * pi, 0.5f * pi)
     .line (512.0f, cy)
     .line (380.0f, 431.9f)
     .line (248.0f, cy)
     .line (cx + inner, cy)
     .arc (cx, cy, inner, 0.5f * pi, -0.5f * pi)
     .line (80.0f, 380.0f)
     .close();

    return w.finish();
}
} // namespace

const juce::MemoryBlock& getKoIconOutlineData (KoIconOutline outline)
{
    static const juce::MemoryBlock save = makeSaveOutline();
    static const juce::MemoryBlock power = makePowerOutline();
    static const juce::MemoryBlock undoRedo = makeUndoRedoOutline();

    switch (outline)
    {
        case KoIconOutline::save:     return save;
        case KoIconOutline::power:    return power;
        case KoIconOutline::undoRedo: break;
    }

    return undoRedo;
}

juce::Path loadKoIconOutline (KoIconOutline outline)
{
    const auto& data = getKoIconOutlineData (outline);
    juce::Path path;
    path.loadPathFromData (data.getData(), data.getSize());
    return path;
}
