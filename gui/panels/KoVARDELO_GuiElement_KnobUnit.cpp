/*
 * MidiNoteDispHandler keeps a copy of one scale-table row and a root, and maps a semitone to the
 * note played. On row 1 the knob unit listens to its knob and four shared values, and its timer
 * polls the atomic octave range. Each of these routes to requestReadoutUpdate, whose async handler
 * works out the note for the read-out. On rows 2 and 3 the read-out's text is tied straight to the
 * knob's value. The timer also tracks hover, which shades the background.
 */
#include "gui/panels/KoVARDELO_GuiElement_KnobUnit.h"

#include "engine/KoVARDE_SeqUnit.h"
#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

MidiNoteDispHandler::MidiNoteDispHandler()
{
    // Starts on table row 0, matching the initial scaleIndex of 0.
    for (size_t i = 0; i < 12; ++i)
        scaleRow[i] = kScaleDegreeTable[0][i];
}

int MidiNoteDispHandler::quantise (int n) const noexcept
{
    return koScaleNote (n, scaleRow.data(), root);
}

void MidiNoteDispHandler::selectScale (int s) noexcept
{
    // scaleIndex keeps the raw s while the copied row is clamped, so an out-of-range s copies the
    // last row once; repeats of that s skip the copy.
    if (s == scaleIndex)
        return;

    scaleIndex = s;
    const int r = juce::jlimit (0, kNumScales - 1, s);

    for (size_t i = 0; i < 12; ++i)
        scaleRow[i] = kScaleDegreeTable[r][i];
}

//==============================================================================
KoVARDELO_GuiElement_KnobUnit::KoVARDELO_GuiElement_KnobUnit (int step, juce::AudioProcessorValueTreeState& parameters, int row,
                                                              std::atomic<int>* knobRangeOctaves, const juce::Value& rootIn,
                                                              const juce::Value& scaleIn, const juce::Value& customOnIn,
                                                              const juce::Value& customRootIn)
    : stepNumber (step), rowNumber (row)
{
    for (int j = 0; j < 12; ++j)
        customMap[(size_t) j].store (j);

    if (rowNumber == 1)
    {
        rootValue.referTo (rootIn);
        scaleValue.referTo (scaleIn);
        customScaleOnValue.referTo (customOnIn);
        customScaleRootValue.referTo (customRootIn);

        for (auto* v : { &rootValue, &scaleValue, &customScaleOnValue, &customScaleRootValue })
            v->addListener (this);
    }

    readout.setName (rowNumber == 1 ? "noteDisp" : "valDisp");
    readout.setLookAndFeel (&styles().noteDispLabel2);
    readout.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (readout);

    // On rows 2 and 3 the link stays null, so the timer skips the range poll and the read-out
    // assumes 1 octave.
    if (rowNumber == 1)
        knobRangeLink = knobRangeOctaves;

    knob.setName (juce::String (stepNumber));
    knob.setLookAndFeel (&styles().knob4);

    // Row 1, step 3 gives "vardelo_row1_step3note"; row 2, step 3 gives "vardelo_row2_step3val".
    parameterId = rowNumber == 1 ? "vardelo_row1_step" + juce::String (stepNumber) + "note"
                                 : "vardelo_row" + juce::String (rowNumber) + "_step" + juce::String (stepNumber) + "val";
    knob.setComponentID (parameterId);

    if (rowNumber == 1)
        knob.addListener (this);

    koWidgets::setupRotaryKnob (knob);
    addAndMakeVisible (knob);

    knobAttachment = std::make_unique<KoSliderAttachment> (parameters, parameterId, knob);
    // A double-click, or a click with the alt key, sets the knob to 0.
    knob.setDoubleClickReturnValue (true, 0.0);

    led.setName ("Step Led");
    led.setLookAndFeel (&styles().stepLed);
    led.setInterceptsMouseClicks (false, false);
    led.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00cccccc));
    led.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00121212));
    addAndMakeVisible (led);

    applyWidgetColours();

    // Rows 2 and 3 need no async path: the label follows the knob's value object directly.
    if (rowNumber != 1)
        readout.getTextValue().referTo (knob.getValueObject());

    setOpaque (true);
    startTimer (110);
}

KoVARDELO_GuiElement_KnobUnit::~KoVARDELO_GuiElement_KnobUnit()
{
    stopTimer();
    cancelPendingUpdate();

    for (auto* v : { &rootValue, &scaleValue, &customScaleOnValue, &customScaleRootValue })
        v->removeListener (this);

    knob.removeListener (this);
    knobAttachment = nullptr;
}

void KoVARDELO_GuiElement_KnobUnit::applyWidgetColours()
{
    knob.setColour (juce::Slider::textBoxTextColourId, getPaletteColour (7));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, getPaletteColour (8));
    knob.setColour (juce::Slider::thumbColourId, getPaletteColour (9));
    led.setColour (juce::TextButton::buttonColourId, getPaletteColour (30));
    led.setColour (juce::TextButton::buttonOnColourId, getPaletteColour (29));
}

void KoVARDELO_GuiElement_KnobUnit::applyColourTheme()
{
    applyWidgetColours();
    repaint();
}

void KoVARDELO_GuiElement_KnobUnit::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (hovered ? 2 : 1));
}

void KoVARDELO_GuiElement_KnobUnit::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    const int d = trunc (0.005f, W);
    // The knob is a square W - 2d on a side, inset by 0.5% of the width, starting at 17% of the
    // height.
    knob.setBounds (d, trunc (0.17f, H), W - 2 * d, W - 2 * d);

    const int e = trunc (0.12f, W);
    readout.setBounds (e, rnd ((float) knob.getBottom() + 0.04f * (float) H), W - 2 * e, rnd (0.175f, H));

    const auto b = getLocalBounds();
    // The transform maps x in 0 to W onto 0.4 cx to 0.6 W + 0.4 cx, the middle 60% when cx = W /
    // 2. It scales y by 0.061 and shifts it by about 3.76% of H. For W = 100 and H = 200 the LED
    // spans 20 to 80 across and 7.512 to 19.712 down, rounded out to whole pixels.
    const auto t = juce::AffineTransform (0.6f, 0.0f, 0.4f * (float) b.getCentreX(), 0.0f, 0.061f, 0.04f * 0.939f * (float) H);
    led.setBounds (b.toFloat().transformedBy (t).getSmallestIntegerContainer());
}

void KoVARDELO_GuiElement_KnobUnit::timerCallback()
{
    const bool nowHovered = knob.isMouseOverOrDragging();

    if (nowHovered != hovered)
    {
        hovered = nowHovered;
        repaint();
    }

    if (knobRangeLink != nullptr)
    {
        const int k = knobRangeLink->load (std::memory_order_relaxed);

        // lastKnobRange starts at -1, so the first poll that reads any other value posts an
        // update.
        if (k != lastKnobRange)
        {
            lastKnobRange = k;
            requestReadoutUpdate();
        }
    }
}

void KoVARDELO_GuiElement_KnobUnit::requestReadoutUpdate()
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void KoVARDELO_GuiElement_KnobUnit::sliderValueChanged (juce::Slider* slider)
{
    // The ID check keeps the update to this unit's own knob.
    if (slider != nullptr && slider->getComponentID() == parameterId)
        requestReadoutUpdate();
}

void KoVARDELO_GuiElement_KnobUnit::valueChanged (juce::Value&)
{
    requestReadoutUpdate();
}

void KoVARDELO_GuiElement_KnobUnit::handleAsyncUpdate()
{
    if (rowNumber != 1)
        return;

    const int octaves = knobRangeLink != nullptr ? knobRangeLink->load (std::memory_order_relaxed) : 1;
    int note;

    if ((int) customScaleOnValue.getValue() != 0)
    {
        std::array<int, 12> map {};
        // Each atomic entry is copied into a plain array before the lookup.
        for (size_t j = 0; j < 12; ++j)
            map[j] = customMap[j].load();

        note = koKnobReadoutNote (knob.getValue(), octaves, map.data(), (int) customScaleRootValue.getValue());
    }
    else
    {
        // The root is rounded and clamped to 0 to 11, and the scale row is refreshed, before
        // quantising.
        root = juce::jlimit (0, 11, juce::roundToInt ((double) rootValue.getValue()));
        selectScale ((int) scaleValue.getValue());
        note = quantise (koKnobSemitoneFromBottom (knob.getValue(), octaves));
    }

    readout.setText (juce::String (note), juce::dontSendNotification);
}
