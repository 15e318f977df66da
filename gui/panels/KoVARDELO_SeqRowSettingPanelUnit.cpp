/*
 * Builds a sequencer row's settings unit, whose contents depend on rowIndex (0 is SEQ1). Row 0
 * gets the root/scale and custom-scale panels in the same place and a Custom toggle bound to
 * "vardelo_customscale". It also gets knobs for knob range, goct, tp and swing, a swing polarity
 * toggle and five captions. Other rows get a target parameter panel, random-range, minimum and
 * range knobs, and their captions. Every knob goes through setupKnob, which stores its attachment
 * in knobAttachments. On row 0 a 200 ms timer watches the Custom toggle and switches which scale
 * panel is visible.
 */
#include "gui/panels/KoVARDELO_SeqRowSettingPanelUnit.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

KoVARDELO_SeqRowSettingPanelUnit::KoVARDELO_SeqRowSettingPanelUnit (juce::AudioProcessorValueTreeState& tree,
                                                                    juce::Button::Listener* buttonListener, int row)
    : parameters (tree), rowIndex (row)
{
    // The title is numbered from 1, so rowIndex 0 shows "SEQ1".
    koWidgets::setupCaption (title, "SEQ" + juce::String (rowIndex + 1), styles().panelLabel);
    addAndMakeVisible (title);

    if (rowIndex == 0)
    {
        rootScalePanel = std::make_unique<KoVARDELO_RootScalePanel> (parameters);
        // Added hidden; applyVisibility decides which of the two scale panels shows.
        addChildComponent (*rootScalePanel);
        customScalePanel = std::make_unique<KoVARDELO_CustomScalePanel> (parameters, buttonListener);
        addChildComponent (*customScalePanel);

        customScaleToggle.setName ("Custom Scale");
        customScaleToggle.setButtonText ("Custom");
        customScaleToggle.setClickingTogglesState (true);
        customScaleToggle.setLookAndFeel (&styles().slaveButton);
        addAndMakeVisible (customScaleToggle);
        customScaleAttachment = std::make_unique<KoButtonAttachment> (parameters, "vardelo_customscale", customScaleToggle);

        knobRangeKnob = std::make_unique<SnapKnobKnobRange> ("knobRange");
        octaveKnob = std::make_unique<SnapKnobGoct> ("goct");
        transposeKnob = std::make_unique<SnapKnobTp> ("tp");
        setupKnob (*knobRangeKnob, "vardelo_row1_knobrange", styles().flatNormalKnob);
        setupKnob (*octaveKnob, "vardelo_row1_goct", styles().lfoDepthKnob);
        setupKnob (*transposeKnob, "vardelo_row1_tp", styles().lfoDepthKnob);
        setupKnob (swingKnob, "vardelo_swing_amount", styles().flatNormalKnob);

        swingPolarity.setName ("Swing Polarity");
        swingPolarity.setClickingTogglesState (true);
        swingPolarity.setLookAndFeel (&styles().polarityButton);
        koWidgets::setToggleColours (swingPolarity, *this, 43);
        addAndMakeVisible (swingPolarity);
        swingPolarityAttachment = std::make_unique<KoButtonAttachment> (parameters, "vardelo_swing_polarity", swingPolarity);

        const char* const texts[] = { "Root / Scale", "Knob Range", "Goct", "TP", "Swing" };
        // Caption 0 is the root/scale heading, and captions 1 to 4 sit under the four knobs, in
        // the order resized lays them out.
        for (size_t i = 0; i < captions.size(); ++i)
        {
            koWidgets::setupCaption (captions[i], texts[i], styles().paramNameLabel, getPaletteColour (6));
            captions[i].setName ("Param Labels");
            captions[i].setJustificationType (i == 0 ? juce::Justification::centredLeft : juce::Justification::centred);
            addAndMakeVisible (captions[i]);
        }
    }
    else
    {
        targetPanel = std::make_unique<KoVARDELO_TargetParamPanel> (parameters, true, rowIndex);
        addAndMakeVisible (*targetPanel);

        // "rnd" and "minmax" keep the label's own justification.
        for (size_t i = 0; i < 2; ++i)
        {
            // Only captions 0 and 1 are used on these rows.
            koWidgets::setupCaption (captions[i], i == 0 ? "rnd" : "minmax", styles().outputMinMaxLabel, getPaletteColour (6));
            captions[i].setName ("Param Labels");
            addAndMakeVisible (captions[i]);
        }

        // Parameter ids carry the 1-based row number, e.g. "vardelo_row2_outputmin" for rowIndex
        // 1.
        const auto row = "vardelo_row" + juce::String (rowIndex + 1);
        setupKnob (minimumKnob, row + "_outputmin", styles().flatNormalKnob);
        setupKnob (rangeKnob, row + "_outputrange", styles().flatNormalKnob);
        setupKnob (randomRangeKnob, row + "_rndrange", styles().flatNormalKnob);

        // Under the random-range, minimum and range knobs.
        const char* const texts[] = { "Range", "Min", "Range" };
        for (size_t i = 0; i < valueCaptions.size(); ++i)
        {
            koWidgets::setupCaption (valueCaptions[i], texts[i], styles().paramNameLabel, getPaletteColour (6));
            valueCaptions[i].setJustificationType (juce::Justification::centred);
            addAndMakeVisible (valueCaptions[i]);
        }
    }

    // Only row 1 switches between the root-and-scale and custom-scale panels.
    if (rowIndex == 0)
        startTimer (200);

    setOpaque (true);
}

KoVARDELO_SeqRowSettingPanelUnit::~KoVARDELO_SeqRowSettingPanelUnit()
{
    stopTimer();
    // Every attachment is released here, while the knobs and buttons they are bound to are still
    // alive; those members are destroyed after this body.
    customScaleAttachment = nullptr;
    knobAttachments.clear();
    swingPolarityAttachment = nullptr;
    customScalePanel = nullptr;
    rootScalePanel = nullptr;
    targetPanel = nullptr;
}

void KoVARDELO_SeqRowSettingPanelUnit::setupKnob (juce::Slider& knob, const juce::String& parameterId, juce::LookAndFeel& style)
{
    knob.setComponentID (parameterId);
    koWidgets::setupRotaryKnob (knob);
    knob.setLookAndFeel (&style);
    koWidgets::setKnobColours (knob, *this, 41, 42);
    addAndMakeVisible (knob);
    // The attachment is created last, after the component id, style and colours are set. The order
    // of calls fixes the order of knobAttachments.
    knobAttachments.push_back (std::make_unique<KoSliderAttachment> (parameters, parameterId, knob));
}

void KoVARDELO_SeqRowSettingPanelUnit::timerCallback()
{
    // Rows other than 0 never start the timer; this check covers any stray call.
    if (rowIndex != 0)
        return;

    // The state is reduced to 0 or 1 and compared with the last applied value, so visibility
    // changes only when the toggle flips.
    const int s = customScaleToggle.getToggleState() ? 1 : 0;

    if (s == lastCustomScaleState)
        return;

    lastCustomScaleState = s;
    applyVisibility();
}

void KoVARDELO_SeqRowSettingPanelUnit::applyVisibility()
{
    // State 1 shows only the custom panel, and 0 shows only the root/scale panel. Any other value
    // shows both.
    rootScalePanel->setVisible (lastCustomScaleState != 1);
    customScalePanel->setVisible (lastCustomScaleState != 0);
}

void KoVARDELO_SeqRowSettingPanelUnit::paint (juce::Graphics& g)
{
    g.fillAll (getPaletteColour (1));
}

void KoVARDELO_SeqRowSettingPanelUnit::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const auto bounds = getLocalBounds();
    const bool row1 = rowIndex == 0;

    // The title box spans about 1% to 10.2% of the width on row 0 and 2.1% to 13% on other rows,
    // and 3% to 26% of the height.
    title.setBounds (bounds.withTrimmedLeft (rnd (row1 ? 0.01f : 0.021f, W)).withTrimmedRight (rnd (row1 ? 0.898f : 0.87f, W))
                           .withTrimmedTop (rnd (0.03f, H)).withTrimmedBottom (rnd (0.74f, H)));

    if (row1)
    {
        const int e = rnd (0.103f, W);
        const int x0 = rnd (0.11f, W);
        const int gap = rnd (0.028f, W);
        const int y = rnd (0.18f, H);
        juce::Slider* const knobs[] = { knobRangeKnob.get(), octaveKnob.get(), transposeKnob.get(), &swingKnob };

        // The four square knobs are e wide, 10.3% of the width, and start at x0 with a 2.8% gap
        // between them. With W 1000 they sit at x 110, 241, 372 and 503.
        for (int k = 0; k < 4; ++k)
            knobs[k]->setBounds (x0 + k * (e + gap), y, e, e);

        // The polarity toggle sits above the swing knob, inset on each side by 16% of the knob
        // width and by at least 2 pixels.
        const int d = juce::jmax (2, trunc (0.16f, e));
        swingPolarity.setBounds (swingKnob.getX() + d, rnd (0.035f, H), e - 2 * d, trunc (0.25f, e));

        // The captions end at the unit's bottom edge at the latest: at small sizes rounding
        // would put their text partly below it.
        const int lw = rnd (0.14f, W);
        const int lh = rnd (0.24f, H);
        const int ly = juce::jmin (y + e, H - lh);
        for (int k = 0; k < 4; ++k)
            captions[(size_t) k + 1].setBounds (knobs[k]->getX() + e / 2 - lw / 2, ly, lw, lh);

        const int B = rnd (0.652f, W);
        // The heading and both scale panels share x B and width D, which is 7 × max(1, 4.5% of W)
        // + 1. With W 1000, B is 652 and D is 316.
        const int D = 7 * juce::jmax (1, rnd (0.045f, W)) + 1;
        const int E = rnd (0.001f, H);
        const int F = rnd (0.26f, H);
        captions[0].setBounds (B, E, D, F);

        // Kept in front of caption 0, whose bounds it overlaps. With W 1000 the heading spans x
        // 652 to 968 and the toggle spans 850 to 970.
        customScaleToggle.toFront (false);
        const int toggleEnd = rnd (0.97f, W);
        const int tx = juce::jmin (rnd (0.85f, W), toggleEnd);
        const int th = trunc (0.7f, F);
        customScaleToggle.setBounds (tx, E + F / 2 - th / 2, toggleEnd - tx, th);

        const int bottom = rnd (0.95f, H);
        // The scale panels start just under the heading row and end at 95% of the height. The
        // clamp to bottom keeps their height from going negative.
        const int Y = juce::jmin (bottom, E + F + juce::jmax (1, rnd (0.01f, H)));
        rootScalePanel->setBounds (B, Y, D, bottom - Y);
        customScalePanel->setBounds (B, Y, D, bottom - Y);
        // Called here too, so visibility is set before the timer first fires.
        applyVisibility();
    }
    else
    {
        const int s = rnd (0.12f, W);
        const int y = rnd (0.31f, H);
        randomRangeKnob.setBounds (rnd (0.152f, W), y, s, s);
        minimumKnob.setBounds (rnd (0.308f, W), y, s, s);
        // The random-range knob sits leftmost at 15.2%, and Range sits right of Min after a 1.3%
        // gap.
        rangeKnob.setBounds (rnd (0.308f, W) + s + rnd (0.013f, W), y, s, s);

        // The target panel fills from 59% of the width to 0.4% short of the right edge.
        targetPanel->setBounds (bounds.withTrimmedLeft (rnd (0.59f, W)).withTrimmedRight (rnd (0.004f, W))
                                      .withTrimmedTop (rnd (0.01f, W)).withTrimmedBottom (rnd (0.01f, W)));

        captions[0].setBounds (rnd (0.16f, W), rnd (0.13f, H), rnd (0.11f, W), rnd (0.14f, H));
        captions[1].setBounds (rnd (0.33f, W), rnd (0.13f, H), rnd (0.22f, W), rnd (0.14f, H));

        const juce::Slider* const knobs[] = { &randomRangeKnob, &minimumKnob, &rangeKnob };
        // Each value caption is s wide and centred under its knob.
        for (size_t i = 0; i < valueCaptions.size(); ++i)
            valueCaptions[i].setBounds (knobs[i]->getX() + knobs[i]->getWidth() / 2 - s / 2, rnd (0.73f, H), s, rnd (0.21f, H));
    }
}

void KoVARDELO_SeqRowSettingPanelUnit::applyColourTheme()
{
    title.setColour (juce::Label::textColourId, getPaletteColour (6));
    for (auto& c : captions)
        c.setColour (juce::Label::textColourId, getPaletteColour (6));
    for (auto& c : valueCaptions)
        c.setColour (juce::Label::textColourId, getPaletteColour (6));

    // The casts give the initializer list a single element type. On rows other than 0 the three
    // pointer knobs are null and skipped. The three value knobs are themed on every row, even on
    // row 0 where they are never set up.
    for (juce::Slider* knob : { static_cast<juce::Slider*> (knobRangeKnob.get()), static_cast<juce::Slider*> (octaveKnob.get()),
                                static_cast<juce::Slider*> (transposeKnob.get()), &swingKnob, &minimumKnob, &rangeKnob,
                                &randomRangeKnob })
        if (knob != nullptr)
            koWidgets::setKnobColours (*knob, *this, 41, 42);

    // Both toggles are themed on every row, though only row 0 shows them.
    koWidgets::setToggleColours (swingPolarity, *this, 43);
    koWidgets::setToggleColours (customScaleToggle, *this, 15);

    // Each child panel exists only on its own kind of row, so each one is checked before the theme
    // is forwarded.
    if (targetPanel != nullptr)
        forwardThemeTo (*targetPanel);
    if (rootScalePanel != nullptr)
        forwardThemeTo (*rootScalePanel);
    if (customScalePanel != nullptr)
        forwardThemeTo (*customScalePanel);

    repaint();
}
