/*
 * Keeps a five-cell octave slider bound to the step's "vardelo_row1_step<N>oct" parameter. The
 * constructor hands the slider one indicator rectangle per cell from the octave style before
 * attaching it. snapValue forces whole octaves, and resized keeps fixed design bounds and scales
 * them by a transform.
 */
#include "gui/panels/KoVARDELO_GuiElement_MultiButton.h"

double KoVARDELO_GuiElement_MultiButton::SnapSlider::snapValue (double v, DragMode)
{
    // The ranges are half-open and uneven: 1.5 gives 1, 2.5 gives 3, and anything from 3.64 up,
    // out-of-range input included, gives 4.
    if (v < 0.12f) return 0.0;
    if (v < 1.66f) return 1.0;
    if (v < 2.49f) return 2.0;
    if (v < 3.64f) return 3.0;
    return 4.0;
}

KoVARDELO_GuiElement_MultiButton::KoVARDELO_GuiElement_MultiButton (int stepNumber, juce::AudioProcessorValueTreeState& parameters,
                                                                    const juce::Value& guiWidthValue)
{
    const auto parameterId = "vardelo_row1_step" + juce::String (stepNumber) + "oct";
    selector.setComponentID (parameterId);
    selector.setSliderStyle (juce::Slider::LinearHorizontal);
    selector.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    selector.setTooltip ("Step Octave");
    selector.setLookAndFeel (&styles().octSlider);
    std::vector<juce::Rectangle<int>> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back (KoVARDELO_CLAF_OctSlider::getCell (i));
    selector.setIndicators (std::move (cells));
    addAndMakeVisible (selector);
    selectorAttachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, selector);

    widthValue.referTo (guiWidthValue);
    setOpaque (true);
}

KoVARDELO_GuiElement_MultiButton::~KoVARDELO_GuiElement_MultiButton()
{
    selectorAttachment = nullptr;
}

void KoVARDELO_GuiElement_MultiButton::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (69));
}

void KoVARDELO_GuiElement_MultiButton::resized()
{
    // The width is truncated to whole pixels and then divided as a float, so a width twice the
    // base width gives s = 2 and doubles the 49 x 14 selector.
    const float s = (float) (int) (float) (double) widthValue.getValue() / kEditorBaseWidth;
    selector.setBounds (0, 0, 49, 14);
    selector.setTransform (juce::AffineTransform::scale (s));
}
