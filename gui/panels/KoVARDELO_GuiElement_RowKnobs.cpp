/*
 * Builds one value row's sixteen knob units and their "vardelo_row<R>_step<N>onoff" toggles as
 * columns across the panel. A change of the current-step value is deferred to the message thread,
 * where the new step's LED is lit. Theme changes go to every knob unit and recolour the toggles.
 */
#include "gui/panels/KoVARDELO_GuiElement_RowKnobs.h"
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoLayout.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_GuiElement_RowKnobs::KoVARDELO_GuiElement_RowKnobs (juce::AudioProcessorValueTreeState& parameters, int rowNumber,
                                                              std::atomic<int>* knobRangeOctaves, const juce::Value& currentStepValue,
                                                              const juce::Value& rootValue, const juce::Value& scaleValue,
                                                              const juce::Value& customScaleOnValue, const juce::Value& customScaleRootValue)
{
    for (int n = 1; n <= numSteps; ++n)
    {
        auto& unit = knobUnits[(size_t) n - 1];
        unit = std::make_unique<KoVARDELO_GuiElement_KnobUnit> (n, parameters, rowNumber, knobRangeOctaves, rootValue, scaleValue,
                                                                customScaleOnValue, customScaleRootValue);
        addAndMakeVisible (*unit);

        auto& toggle = toggles[(size_t) n - 1];
        const auto parameterId = "vardelo_row" + juce::String (rowNumber) + "_step" + juce::String (n) + "onoff";
        toggle.setComponentID (parameterId);
        toggle.setLookAndFeel (&styles().stepOnOff2);
        toggle.setClickingTogglesState (true);
        addAndMakeVisible (toggle);
        toggleAttachments[(size_t) n - 1] = std::make_unique<KoButtonAttachment> (parameters, parameterId, toggle);
    }
    // Toggle colours come from palette slot 31, so they are set again on each theme change.
    applyToggleColours();

    stepValue.referTo (currentStepValue);
    stepValue.addListener (this);
    setOpaque (true);
}

KoVARDELO_GuiElement_RowKnobs::~KoVARDELO_GuiElement_RowKnobs()
{
    stepValue.removeListener (this);

    // The attachments are released before the toggles and knob units they reach into are
    // destroyed.
    for (auto& a : toggleAttachments)
        a = nullptr;
    for (auto& u : knobUnits)
        u = nullptr;
}

void KoVARDELO_GuiElement_RowKnobs::applyToggleColours()
{
    for (auto& t : toggles)
        koWidgets::setToggleColours (t, *this, 31);
}

void KoVARDELO_GuiElement_RowKnobs::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_GuiElement_RowKnobs::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const int kw = trunc (0.0605f, W);
    const int kh = trunc (0.88f, H);
    const int ky = trunc (0.02f, H);
    const int tw = rnd (0.75f, kw);
    const int th = rnd (0.134f, H);
    const int ty = rnd (0.834f, H);

    for (int i = 0; i < numSteps; ++i)
    {
        // Columns start at 0.5% of the width and repeat every 6.196%, a little more than a knob's
        // 6.05%. W = 1000 gives kw = 60 and x = 5, 67, ... 934, so the last knob ends at 994.
        const int x = rnd ((0.005f + 0.06196f * (float) i) * (float) W);
        knobUnits[(size_t) i]->setBounds (x, ky, kw, kh);
        // Each toggle is 75% of the knob width and centred under it. It starts at 83.4% of the
        // height, above the unit's bottom at 90%, and is added after its unit, so it lies on top.
        toggles[(size_t) i].setBounds (x + kw / 2 - tw / 2, ty, tw, th);
    }
}

void KoVARDELO_GuiElement_RowKnobs::applyColourTheme()
{
    for (auto& u : knobUnits)
        forwardThemeTo (*u);

    applyToggleColours();
    repaint();
}

void KoVARDELO_GuiElement_RowKnobs::valueChanged (juce::Value&)
{
    cancelPendingUpdate();
    // Cancelling and then retriggering leaves one pending update, so a burst of step changes ends
    // in a single LED move with the latest value.
    triggerAsyncUpdate();
}

void KoVARDELO_GuiElement_RowKnobs::handleAsyncUpdate()
{
    lastLitStep = koMoveStepLed (lastLitStep, stepValue.getValue(),
                                 [this] (int i) -> juce::Button& { return knobUnits[(size_t) i]->getLed(); });
}
