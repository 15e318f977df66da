/*
 * Builds a value row: the step grid, the row's controls, the set-all buttons and the
 * randomize/reset column. Each child is built with the editor's button listener except the grid,
 * which gets the parameter and scale values. paint draws the background, the dividers and the
 * "SEQn" title. applyColourTheme forwards the theme to the four children before repainting, and an
 * async update only repaints.
 */
#include "gui/panels/KoVARDELO_GeneralRowPanel.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_GeneralRowPanel::KoVARDELO_GeneralRowPanel (juce::AudioProcessorValueTreeState& parameters, int row,
                                                      juce::Button::Listener* buttonListener, std::atomic<int>* knobRangeOctaves,
                                                      const juce::Value& currentStepValue, const juce::Value& rootValue,
                                                      const juce::Value& scaleValue, const juce::Value& customScaleOnValue,
                                                      const juce::Value& customScaleRootValue)
    : rowNumber (row)
{
    stepGrid = std::make_unique<KoVARDELO_GuiElement_RowKnobs> (parameters, rowNumber, knobRangeOctaves, currentStepValue, rootValue,
                                                                scaleValue, customScaleOnValue, customScaleRootValue);
    addAndMakeVisible (*stepGrid);

    rowControls = std::make_unique<KoVARDELO_RowControlPanel> (parameters, buttonListener, rowNumber);
    addAndMakeVisible (*rowControls);

    // The set-all buttons take the zero-based row index (row 2 gives 1); the other children take
    // the row number itself.
    setAllButtons = std::make_unique<KoVARDELO_SetAllKnobsButtons> (buttonListener, rowNumber - 1);
    addAndMakeVisible (*setAllButtons);
    rndRstColumn = std::make_unique<KoVARDELO_GeneralRow_RndRstButtonsPanel> (rowNumber, buttonListener);
    addAndMakeVisible (*rndRstColumn);

    setOpaque (true);
}

KoVARDELO_GeneralRowPanel::~KoVARDELO_GeneralRowPanel()
{
    stepGrid = nullptr;
    rowControls = nullptr;
    rndRstColumn = nullptr;
    setAllButtons = nullptr;
}

void KoVARDELO_GeneralRowPanel::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));

    g.setColour (getPaletteColour (5));
    // A 1-px vertical divider at 19% of the width, and a horizontal line at 18% of the height
    // under the title, across the left section only.
    g.fillRect (rnd (0.19f, W), 0, 1, H);
    g.fillRect (0, rnd (0.18f, H), rnd (0.19f, W), 1);

    g.setFont (juce::Font ("Robot Black", "Bold", (float) rnd (0.13f, H)));
    g.setColour (getPaletteColour (26));
    const int t = juce::jmax (1, trunc (0.02f, H));
    // The title box is W minus 81% minus 1%, about 18% of the width. It keeps one line and may
    // squeeze the text to half its width to fit.
    g.drawFittedText (TRANS ("SEQ") + juce::String (rowNumber), rnd (0.01f, W), t, W - rnd (0.81f, W) - rnd (0.01f, W),
                      rnd (0.18f, H), juce::Justification::left, 1, 0.5f);
}

void KoVARDELO_GeneralRowPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const auto local = getLocalBounds();

    stepGrid->setBounds (koLayout::rowStepGridBounds (local));
    rowControls->setBounds (rnd (0.0031f, W), rnd (0.255f, H), rnd (0.1835f, W), rnd (0.775f, H));
    // The set-all buttons span 6.5% to 19% of the width and 2.35% to 17% of the height, above the
    // horizontal line.
    setAllButtons->setBounds (local.withTrimmedLeft (rnd (0.065f, W)).withTrimmedRight (rnd (0.81f, W))
                                   .withTrimmedBottom (rnd (0.83f, H)).withTrimmedTop (rnd (0.0235f, H)));
    // Trimming 19.3% on the left and 79.4% on the right leaves a strip from 19.3% to 20.6% of the
    // width, just right of the divider.
    rndRstColumn->setBounds (local.withTrimmedLeft (rnd (0.193f, W)).withTrimmedRight (rnd (0.794f, W)));
}

void KoVARDELO_GeneralRowPanel::applyColourTheme()
{
    forwardThemeTo (*stepGrid);
    forwardThemeTo (*rowControls);
    forwardThemeTo (*setAllButtons);
    forwardThemeTo (*rndRstColumn);
    repaint();
}

void KoVARDELO_GeneralRowPanel::handleAsyncUpdate()
{
    repaint();
}
