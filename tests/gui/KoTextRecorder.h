#pragma once

// Records the text a component paints instead of rendering it: every glyph with its font, its
// place on the device and the clip it was drawn within. A paint of the whole editor through
// it (Component::paintEntireComponent) then tells which texts show elided ("1/..."), cut by
// the edge of the area they are drawn in, or squeezed, at any size, without rasterising a
// pixel. Clips are tracked as rectangles on the device (a path or image clip by its bounds),
// which is what the editor's components clip to.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class KoTextRecorder : public juce::LowLevelGraphicsContext
{
public:
    struct Glyph
    {
        int glyph;
        bool isDot;                       // the font's full stop: three in a row are an ellipsis
        juce::Font font;
        float horizontalScale;            // the font's, times the transform's
        float height;                     // on the device
        juce::Rectangle<float> bounds;    // of the outline, on the device
        juce::Rectangle<float> clip;      // on the device
        float alpha;                      // of the fill, times the opacity: 0 draws nothing
    };

    explicit KoTextRecorder (juce::Rectangle<int> area)
    {
        states.push_back ({ {}, area.toFloat(), juce::Font(), 1.0f, 1.0f });
    }

    const std::vector<Glyph>& getGlyphs() const noexcept    { return glyphs; }

    bool isVectorDevice() const override                            { return false; }
    void setOrigin (juce::Point<int> o) override                    { addTransform (juce::AffineTransform::translation (o)); }
    void addTransform (const juce::AffineTransform& t) override     { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() override                    { return std::sqrt (std::abs (state().transform.getDeterminant())); }

    bool clipToRectangle (const juce::Rectangle<int>& r) override         { return clipTo (r.toFloat()); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return clipTo (r.getBounds().toFloat()); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override      {}
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        clipToDevice (p.getBoundsTransformed (t.followedBy (state().transform)));
    }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override
    {
        clipToDevice (i.getBounds().toFloat().transformedBy (t.followedBy (state().transform)));
    }

    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        return state().clip.intersects (r.toFloat().transformedBy (state().transform));
    }
    juce::Rectangle<int> getClipBounds() const override
    {
        const auto& s = states.back();
        return s.clip.transformedBy (s.transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override                               { return states.back().clip.isEmpty(); }

    void saveState() override                                       { states.push_back (state()); }
    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();
    }
    void beginTransparencyLayer (float) override                    { saveState(); }
    void endTransparencyLayer() override                            { restoreState(); }

    void setFill (const juce::FillType& f) override                 { state().fillAlpha = f.isColour() ? f.colour.getFloatAlpha() : 1.0f; }
    void setOpacity (float o) override                              { state().opacity = o; }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}

    void setFont (const juce::Font& f) override                     { state().font = f; }
    const juce::Font& getFont() override                            { return state().font; }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        const auto& s = state();
        const auto& font = s.font;
        const auto toDevice = t.followedBy (s.transform);

        // The outline as the framework draws it: the typeface's unit outline scaled to the
        // font's height and horizontal scale.
        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyph, outline);

        const auto fontScale = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight());
        const float deviceScaleX = std::hypot (toDevice.mat00, toDevice.mat10);
        const float deviceScaleY = std::hypot (toDevice.mat01, toDevice.mat11);

        glyphs.push_back ({ glyph, glyph == dotGlyphOf (font), font, font.getHorizontalScale() * deviceScaleX / juce::jmax (1.0e-6f, deviceScaleY),
                            font.getHeight() * deviceScaleY, outline.getBoundsTransformed (fontScale.followedBy (toDevice)), s.clip,
                            s.fillAlpha * s.opacity });
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip;
        juce::Font font;
        float fillAlpha, opacity;
    };

    State& state()                                                  { return states.back(); }

    bool clipTo (juce::Rectangle<float> r)                          { return clipToDevice (r.transformedBy (state().transform)); }
    bool clipToDevice (juce::Rectangle<float> r)
    {
        state().clip = state().clip.getIntersection (r);
        return ! state().clip.isEmpty();
    }

    static int dotGlyphOf (const juce::Font& font)
    {
        juce::Array<int> glyphNumbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (".", glyphNumbers, offsets);
        return glyphNumbers.isEmpty() ? -1 : glyphNumbers.getFirst();
    }

    std::vector<State> states;
    std::vector<Glyph> glyphs;
};
