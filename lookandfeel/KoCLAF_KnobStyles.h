#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// The step knob of all three rows: a thin ring over the travel, a shaded body with a coloured
// cap, a white pointer and the step number (the slider's name) underneath. The geometry is
// computed when a paint brings a new width and kept for later paints; each instance serves
// one knob.
class KoVARDELO_CLAF_Knob4 : public KoVARDELO_CLAF_Common
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Geometry as last computed, for inspection.
    int getCachedWidth() const noexcept                    { return cachedWidth; }
    juce::Rectangle<int> getCaptionBox() const noexcept    { return captionBox; }
    juce::Rectangle<float> getBodyBounds() const noexcept  { return bodyBounds; }
    float getPointerAngle() const noexcept                 { return pointerAngle; }

private:
    void computeGeometry (int x, int y, int width, int height, const juce::Slider&);

    float ringStartAngle = 1.25f * juce::MathConstants<float>::pi;
    float ringEndAngle = 2.75f * juce::MathConstants<float>::pi;
    int cachedWidth = 0;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float ringBoxX = 0.0f, ringBoxY = 0.0f;
    float diameter = 0.0f;
    float pointerAngle = 0.0f;
    float ringInnerProportion = 0.941f;
    float pointerLength = 0.0f, pointerWidth = 0.0f;
    juce::Path ringPath, bodyPath, shadowPath, pointerPath;
    juce::Rectangle<float> square, bodyBounds, capBase;
    juce::Rectangle<int> captionBox;
};

// The LFO knobs: a full ring, the shaded body, and in the centre the rate ("rate" or
// "ratesync" text-value suffix) or, for the knob named "Shape", a picture of the wave.
class KoVARDELO_CLAF_LfoKnob2 : public KoVARDELO_CLAF_Common
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The rate text for a text-value suffix and a rate knob value (0 to 1): the rate the
    // engine plays for it, "0.49Hz" for 0.3, with "rate"; the synchronised rate's name with
    // "ratesync"; empty for any other suffix.
    static juce::String getRateText (const juce::String& suffix, double value);
};

// Bipolar knobs (LFO depth, global octave, transpose): a ring open at the top, a pointer in
// the ring colour and a signed value chosen by the slider's name.
class KoVARDELO_CLAF_LfoDepthKnob : public KoVARDELO_CLAF_Common
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Text for a knob name ("lfo depth", "goct", "tp") and value; empty for any other name.
    static juce::String getValueText (const juce::String& name, double value);
};

// Flat unipolar setting knobs: a short bottom arc, a thicker ring, a pointer and a value text
// chosen by the slider's name.
class KoVARDELO_CLAF_FlatNormalKnob : public KoVARDELO_CLAF_Common
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Text for a knob name ("knobRange", "swing", "min", "range", "ch") and value; empty for
    // any other name.
    static juce::String getValueText (const juce::String& name, double value);
};

// A shaded knob with its name underneath; built by the panels, applied to no widget.
class KoVARDELO_CLAF_KnobWithNameLabel : public KoVARDELO_CLAF_Common
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
