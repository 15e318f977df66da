#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// The five-cell octave selector of a row-1 step: cells at fixed pixel positions from the
// slider's top-left corner (48 x 14 in all), the cell at the value lit.
class KoVARDELO_CLAF_OctSlider : public KoVARDELO_CLAF_Common
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The cell i (0 to 4): 14 high, widths 9, 9, 8, 9, 9, one pixel apart.
    static juce::Rectangle<int> getCell (int index);

    // The cell lit for a value: its whole part, the octave shift it stands for (-2 to +2,
    // koStepOctaves) plus 2; a value outside 0 to 4 lights none.
    static int getLitCell (double value);

private:
    juce::Colour selectedColour { 0xffdddddd };
    juce::Colour unselectedColour { 0xff434343 };
    juce::Rectangle<int> cell;
};

// Six outlined cells across the slider's width; the value is not shown.
class KoVARDELO_CLAF_SeqDirSlider : public KoVARDELO_CLAF_Common
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

// Hidden control sliders: a linear slider with this style paints nothing but still takes
// the mouse.
class KoVARDELO_CLAF_CtrlSlider : public KoVARDELO_CLAF_Common
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The hidden knobs under number boxes: all their colours are transparent, so the
    // inherited knob would draw nothing visible, at the cost of its paths; skip them.
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
