/*
 * Builds and lays out row 1's main panel. It holds the step grid, a row control panel created for
 * row 1, the randomize/reset bar, the set-all buttons and set-all panel. It also owns its own
 * ReTrig button. The constructor creates every child, and resized and applyColourTheme dereference
 * them without checks; only setCustomScaleMapString tests for null. The one button listener is
 * handed to the children and attached to the ReTrig button, and the destructor detaches it before
 * releasing the children.
 */
#include "gui/panels/KoVARDELO_Row1PanelMain.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_Row1PanelMain::KoVARDELO_Row1PanelMain (juce::AudioProcessorValueTreeState& parameters, juce::Slider::Listener* sliderListener,
                                                  juce::Button::Listener* listener, std::atomic<int>* knobRangeOctaves,
                                                  const juce::Value& guiWidthValue, const juce::Value& currentStepValue,
                                                  const juce::Value& rootValue, const juce::Value& scaleValue,
                                                  const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue)
    : buttonListener (listener)
{
    stepGrid = std::make_unique<KoVARDELO_GuiElement_Row1Unit> (parameters, buttonListener, knobRangeOctaves, guiWidthValue,
                                                                 currentStepValue, rootValue, scaleValue,
                                                                 customScaleOnValue, customScaleRootValue);
    addAndMakeVisible (*stepGrid);

    // Row number 1 makes the control panel skip its own ReTrig and Slave buttons and use the long
    // captions. This panel supplies the ReTrig instead.
    rowControls = std::make_unique<KoVARDELO_RowControlPanel> (parameters, buttonListener, 1);
    addAndMakeVisible (*rowControls);

    rndRstBar = std::make_unique<KoVARDELO_Row1_RndRstPanel> (parameters, buttonListener);
    addAndMakeVisible (*rndRstBar);
    setAllButtons = std::make_unique<KoVARDELO_SetAllKnobsButtons> (buttonListener, 0);
    addAndMakeVisible (*setAllButtons);
    setAllPanel = std::make_unique<KoVARDELO_SetAllVeloGateProbPanel> (sliderListener);
    addAndMakeVisible (*setAllPanel);

    retriggerButton.setName ("Re-Trig Button");
    retriggerButton.setLookAndFeel (&styles().reTrigButton);
    retriggerButton.setButtonText ("ReTrig");
    retriggerButton.setComponentID ("retrig_seq1");
    // The listener may be null; the destructor repeats the same check before removing it.
    if (buttonListener != nullptr)
        retriggerButton.addListener (buttonListener);
    addAndMakeVisible (retriggerButton);

    setOpaque (true);
}

KoVARDELO_Row1PanelMain::~KoVARDELO_Row1PanelMain()
{
    if (buttonListener != nullptr)
        retriggerButton.removeListener (buttonListener);

    stepGrid = nullptr;
    rowControls = nullptr;
    rndRstBar = nullptr;
    setAllButtons = nullptr;
    setAllPanel = nullptr;
}

void KoVARDELO_Row1PanelMain::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));

    g.setColour (getPaletteColour (5));
    // Two divider lines: one vertical at 19% of the width, and one horizontal at 10% of the height
    // across the left column.
    g.fillRect (rnd (0.19f, W), 0, 1, H);
    g.fillRect (0, rnd (0.1f, H), rnd (0.19f, W), 1);

    g.setFont (juce::Font ("Robot Black", "Bold", (float) rnd (0.068f, H)));
    g.setColour (getPaletteColour (26));
    // The title box runs from 1% of the width to W - 81% - 1%, so it ends at 19%, where the
    // vertical divider sits.
    g.drawFittedText (TRANS ("SEQ1"), rnd (0.01f, W), 0, W - rnd (0.81f, W) - rnd (0.01f, W), rnd (0.115f, H),
                      juce::Justification::left, 1, 0.5f);
}

void KoVARDELO_Row1PanelMain::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const auto local = getLocalBounds();

    // These bounds span x from 6.5% to 19% of the width and y from 1.5% to 8.8% of the height.
    setAllButtons->setBounds (local.withTrimmedLeft (rnd (0.065f, W)).withTrimmedRight (rnd (0.81f, W))
                                   .withTrimmedBottom (rnd (0.912f, H)).withTrimmedTop (rnd (0.015f, H)));

    stepGrid->setBounds (koLayout::rowStepGridBounds (local));

    rowControls->setBounds (rnd (0.0031f, W), rnd (0.13f, H), rnd (0.183f, W), rnd (0.5f, H));

    // The bar's width is the control panel's width less two 0.7% margins, floored at 0. Its x is
    // 7.5% of that width. With W 1000, c is 183 - 14 = 169 and x is 12.
    const int c = juce::jmax (0, rnd (0.183f, W) - 2 * rnd (0.007f, W));
    // The bar's y reads rowControls' bottom, so rowControls must be positioned first.
    rndRstBar->setBounds (trunc (0.075f, c), rowControls->getBottom() + rnd (0.005f, H), c, rnd (0.25f, H));

    // The set-all panel sits between 89.7% and 97.6% of the height and spans from the trimmed left
    // edge to 17.5% of the width. x is clamped to f so that f - x is never negative.
    const auto r = local.withTrimmedTop (rnd (0.897f, H)).withTrimmedBottom (rnd (0.024f, H)).withTrimmedLeft (rnd (0.016f, W));
    const int f = rnd (0.175f, W);
    const int x = juce::jmin (f, r.getX());
    setAllPanel->setBounds (x, r.getY(), f - x, r.getHeight());

    // This button overlays the control panel area at 27% of the height, where row 1's control
    // panel has no ReTrig of its own.
    retriggerButton.setBounds (rnd (0.01f, W), rnd (0.27f, H), rnd (0.041f, W), rnd (0.083f, H));
}

void KoVARDELO_Row1PanelMain::applyColourTheme()
{
    forwardThemeTo (*stepGrid);
    forwardThemeTo (*rowControls);
    forwardThemeTo (*rndRstBar);
    forwardThemeTo (*setAllButtons);
    forwardThemeTo (*setAllPanel);

    koWidgets::setToggleColours (retriggerButton, *this, 15);
    repaint();
}

void KoVARDELO_Row1PanelMain::handleAsyncUpdate()
{
    // An async update only redraws the title and dividers; the children repaint themselves.
    repaint();
}

void KoVARDELO_Row1PanelMain::setCustomScaleMapString (const juce::String& mapText)
{
    // Forwards to the step grid only if it exists.
    if (stepGrid != nullptr)
        stepGrid->setCustomScaleMapString (mapText);
}
