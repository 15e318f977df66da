/*
 * Builds one LFO's controls: three knob units on its "vardelo_lfoN" parameters, a depth knob and a
 * sync switch bound by attachments, and a target panel for the same LFO. A 200 ms timer watches
 * the switch. When the switch differs from the last seen state, the timer queues an async update
 * that tells the rate knob unit whether to show synced values. Paint draws the dark tile behind
 * the knobs and an arrow glyph toward the target panel, and resized places everything by fractions
 * of the size.
 */
#include "gui/panels/KoVARDELO_LfoUnit.h"

#include "gui/KoLayout.h"
#include "gui/KoVARDELO_PanelWidgets.h"

using koLayout::rnd;
using koLayout::trunc;

double KoVARDELO_LfoUnit::SnapSlider::snapValue (double value, DragMode)
{
    // The bounds are float constants widened to double, so they sit a hair off 0.49 and 0.51. For
    // example, 0.495 becomes 0.5, while 0.49 itself stays as it is.
    return (value > (double) 0.49f && value < (double) 0.51f) ? 0.5 : value;
}

KoVARDELO_LfoUnit::KoVARDELO_LfoUnit (juce::AudioProcessorValueTreeState& parameters, int index)
    : lfoIndex (index)
{
    // Index 0 gives "vardelo_lfo1". Each knob's parameter id is this base plus the suffix at the
    // same position, such as "vardelo_lfo1_rate".
    const auto lfo = "vardelo_lfo" + juce::String (lfoIndex + 1);
    const char* const captions[] = { "Rate", "Phase", "Shape" };
    const char* const suffixes[] = { "_rate", "_phase", "_shape" };

    // captions and suffixes must have as many entries as knobUnits, and unit 0 must stay the rate
    // knob because handleAsyncUpdate switches its sync mode.
    for (size_t i = 0; i < knobUnits.size(); ++i)
    {
        knobUnits[i] = std::make_unique<KoVARDELO_KnobWithParamLabelUnit> (parameters, lfo + suffixes[i], captions[i]);
        addAndMakeVisible (*knobUnits[i]);
    }

    // The style draws "Free" and "Sync" itself.
    syncToggle.setName ("lfo");
    syncToggle.setComponentID (lfo + "_ratesync");
    syncToggle.setClickingTogglesState (true);
    syncToggle.setLookAndFeel (&styles().lfoRateSyncButton);
    applyToggleColours();
    addAndMakeVisible (syncToggle);

    koWidgets::setupCaption (title, "LFO" + juce::String (lfoIndex + 1), styles().panelLabel);
    addAndMakeVisible (title);

    // The target panel gets the zero-based index, not the one-based number used in the ids.
    targetPanel = std::make_unique<KoVARDELO_TargetParamPanel> (parameters, false, lfoIndex);
    addAndMakeVisible (*targetPanel);

    depthKnob.setName ("lfo depth");
    depthKnob.setComponentID (lfo + "_depth");
    koWidgets::setupRotaryKnob (depthKnob);
    depthKnob.setLookAndFeel (&styles().lfoDepthKnob);
    koWidgets::setKnobColours (depthKnob, *this, 41, 42);
    addAndMakeVisible (depthKnob);

    koWidgets::setupCaption (depthCaption, "Depth", styles().simpleNameLabel);
    addAndMakeVisible (depthCaption);

    depthAttachment = std::make_unique<KoSliderAttachment> (parameters, lfo + "_depth", depthKnob);
    syncAttachment = std::make_unique<KoButtonAttachment> (parameters, lfo + "_ratesync", syncToggle);

    startTimer (200);
    setOpaque (true);
}

KoVARDELO_LfoUnit::~KoVARDELO_LfoUnit()
{
    // The timer and any pending update are stopped first. The attachments are then released before
    // the controls and panels they refer to.
    stopTimer();
    cancelPendingUpdate();
    syncAttachment = nullptr;
    depthAttachment = nullptr;
    targetPanel = nullptr;

    for (auto& unit : knobUnits)
        unit = nullptr;
}

void KoVARDELO_LfoUnit::applyToggleColours()
{
    koWidgets::setToggleColours (syncToggle, *this, 47);
}

void KoVARDELO_LfoUnit::timerCallback()
{
    // Nothing to do while the rate knob shows the switch's mode.
    if ((syncToggle.getToggleState() ? 1 : 0) != lastSyncState)
        triggerAsyncUpdate();
}

void KoVARDELO_LfoUnit::handleAsyncUpdate()
{
    const int s = syncToggle.getToggleState() ? 1 : 0;

    if (s == lastSyncState)
        return;

    lastSyncState = s;

    // lastSyncState begins at -1, so the first update always passes the check above and sets the
    // rate knob's mode.
    if (knobUnits[0] != nullptr)
        knobUnits[0]->setRateSyncMode (s == 1);
}

void KoVARDELO_LfoUnit::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));

    // The tile behind the three knobs.
    const int top = rnd (0.08f, H);
    g.setColour (juce::Colour (0xea181818));
    g.fillRoundedRectangle ((float) rnd (0.148f, W), (float) top, (float) rnd (0.384f, W), (float) (H - 2 * top), 4.0f);

    // The arrow between the knobs and the target panel.
    const auto r = getLocalBounds().reduced (rnd (0.21f, H)).withTrimmedLeft (rnd (0.515f, W)).withTrimmedRight (rnd (0.361f, W));
    const auto box = r.reduced (1);
    g.setColour (getPaletteColour (6));
    // The font height is 58% of the box height, clamped to at least 0.1 so that a collapsed box
    // still gives a usable font size.
    g.setFont (juce::Font ("Arrows3", "Bold", juce::jlimit (0.1f, 10000.0f, (float) trunc (0.58f, box.getHeight()))));
    g.drawFittedText ("W", box, juce::Justification::centred, 1, 0.5f);
}

void KoVARDELO_LfoUnit::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const auto bounds = getLocalBounds();

    title.setBounds (bounds.withTrimmedLeft (rnd (0.025f, W)).withTrimmedRight (rnd (0.885f, W))
                           .withTrimmedBottom (rnd (0.67f, H)).withTrimmedTop (rnd (0.09f, H)));

    // Only the vertical extent of k is used; the knobs share its top and height.
    const auto k = bounds.reduced (rnd (0.2f, W), rnd (0.08f, H));
    const int kw = rnd (0.1f, W);
    // The knobs start at about 16% of the width, are 10% wide and sit 3% apart. They span roughly
    // 16% to 52%, inside the tile painted from 14.8% to 53.2%.
    int x = rnd (0.16f, W);

    for (auto& unit : knobUnits)
    {
        unit->setBounds (x, k.getY(), kw, k.getHeight());
        x = unit->getRight() + rnd (0.03f, W);
    }

    syncToggle.setBounds (rnd (0.014f, W), rnd (0.44f, H), rnd (0.11f, W), rnd (0.42f, H));

    targetPanel->setBounds (bounds.withTrimmedLeft (rnd (0.61f, W)).withTrimmedRight (rnd (0.122f, W))
                                  .withTrimmedTop (rnd (0.02f, H)).withTrimmedBottom (rnd (0.01f, H)));

    // The depth knob is square. Its side is the height left after trimming 13.5% at the top and
    // 33.2% at the bottom, about 53% of the height.
    const int d = bounds.withTrimmedTop (rnd (0.135f, H)).withTrimmedBottom (rnd (0.332f, H)).getHeight();
    depthKnob.setBounds (rnd (0.892f, W), rnd (0.089f, H), d, d);
    // The caption sits 3% of the height below the knob, as wide as the knob and 40% of its side
    // tall.
    depthCaption.setBounds (depthKnob.getX(), depthKnob.getY() + d + rnd (0.03f, H), d, trunc (0.4f, d));
}

void KoVARDELO_LfoUnit::applyColourTheme()
{
    title.setColour (juce::Label::textColourId, getPaletteColour (6));
    depthCaption.setColour (juce::Label::textColourId, getPaletteColour (6));

    // The child panels get the theme through forwardThemeTo. The depth knob and the switch reuse
    // the palette slots the constructor gave them.
    forwardThemeTo (*targetPanel);
    for (auto& unit : knobUnits)
        forwardThemeTo (*unit);

    koWidgets::setKnobColours (depthKnob, *this, 41, 42);
    applyToggleColours();
    repaint();
}
