/*
 * Paints three slider styles: a five-cell octave selector that lights the cell at the slider's
 * value, a row of six outlined cells spread over the slider's width, and a control style whose
 * linear and rotary drawings paint nothing. The two visible drawings ignore the position arguments
 * passed in and work from fixed cells or the slider's own bounds.
 */
#include "lookandfeel/KoCLAF_SliderStyles.h"

#include "engine/KoParameterReadings.h"

using namespace juce;

// Each cell's x is the sum of the earlier widths plus one gap pixel each; index 2 gives x = 10 +
// 10 = 20 and { 20, 0, 8, 14 }, and index 4 ends at 39 + 9 = 48.
Rectangle<int> KoVARDELO_CLAF_OctSlider::getCell (int index)
{
    static constexpr int widths[] = { 9, 9, 8, 9, 9 };
    int x = 0;

    for (int i = 0; i < index; ++i)
        x += widths[i] + 1;

    return { x, 0, widths[index], 14 };
}

int KoVARDELO_CLAF_OctSlider::getLitCell (double value)
{
    return koWholePart ((float) value);
}

void KoVARDELO_CLAF_OctSlider::drawLinearSlider (Graphics& g, int, int, int, int, float, float, float,
                                                 Slider::SliderStyle, Slider& slider)
{
    const auto hover = isPointerOverOrDragging (slider);
    const auto value = getLitCell (slider.getValue());

    for (int i = 0; i < 5; ++i)
    {
        // The member cell is overwritten on each pass and only lives for this loop.
        cell = getCell (i);

        // Cells are filled one pixel narrower on each side, leaving the gaps dark; while hovered,
        // every cell also gets a 70 % outline in the selected colour.
        g.setColour (i == value ? selectedColour : unselectedColour);
        g.fillRect (cell.reduced (1, 0));

        if (hover)
        {
            g.setColour (koWithAlpha (selectedColour, 0.7f));
            g.drawRect (cell, 1);
        }
    }
}

void KoVARDELO_CLAF_SeqDirSlider::drawLinearSlider (Graphics& g, int, int, int, int, float, float, float,
                                                    Slider::SliderStyle, Slider& slider)
{
    const auto b = slider.getLocalBounds();
    const auto w = (float) b.getWidth();
    // With a width of 120, the gap is 2.4 and each cell 18 wide. Cell 1 starts at (int) 20.4 = 20,
    // and cell 5 at 12 + 90 = 102, ending at 120.
    const auto gap = 0.02f * w;
    const auto cellWidth = (int) ((w - 5.0f * gap) / 6.0f);

    g.setColour (Colour (0xff000000));

    for (int i = 0; i < 6; ++i)
    {
        const auto cellX = i == 0 ? b.getX() : (int) ((float) i * gap + (float) (i * cellWidth));
        g.drawRect (cellX, b.getY(), cellWidth, b.getHeight(), 1);
    }
}

// All four overrides paint nothing.
void KoVARDELO_CLAF_CtrlSlider::drawLinearSlider (Graphics&, int, int, int, int, float, float, float,
                                                  Slider::SliderStyle, Slider&) {}
void KoVARDELO_CLAF_CtrlSlider::drawLinearSliderBackground (Graphics&, int, int, int, int, float, float, float,
                                                            Slider::SliderStyle, Slider&) {}
void KoVARDELO_CLAF_CtrlSlider::drawLinearSliderThumb (Graphics&, int, int, int, int, float, float, float,
                                                       Slider::SliderStyle, Slider&) {}
void KoVARDELO_CLAF_CtrlSlider::drawRotarySlider (Graphics&, int, int, int, int, float, float, float, Slider&) {}
