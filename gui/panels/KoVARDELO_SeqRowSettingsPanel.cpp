/*
 * Builds the SEQ settings tab from three row units that share the caller's parameter tree and
 * button listener. resized gives row 1 the left column and rows 2 and 3 equal columns. paint draws
 * one-pixel separators at the same 0.4 and 0.7 width fractions. applyColourTheme forwards the
 * theme to each unit and then repaints.
 */
#include "gui/panels/KoVARDELO_SeqRowSettingsPanel.h"

#include "gui/KoLayout.h"

using koLayout::rnd;

KoVARDELO_SeqRowSettingsPanel::KoVARDELO_SeqRowSettingsPanel (juce::AudioProcessorValueTreeState& parameters,
                                                              juce::Button::Listener* buttonListener)
{
    for (int row = 0; row < 3; ++row)
    {
        units[(size_t) row] = std::make_unique<KoVARDELO_SeqRowSettingPanelUnit> (parameters, buttonListener, row);
        addAndMakeVisible (*units[(size_t) row]);
    }

    setOpaque (true);
}

KoVARDELO_SeqRowSettingsPanel::~KoVARDELO_SeqRowSettingsPanel()
{
    // The units are released in reverse order of creation, row 3 first.
    for (int row = 2; row >= 0; --row)
        units[(size_t) row] = nullptr;
}

void KoVARDELO_SeqRowSettingsPanel::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();

    g.fillAll (getPaletteColour (1));
    g.setColour (getPaletteColour (5));
    g.fillRect (rnd (0.4f, W), 0, 1, H);
    g.fillRect (rnd (0.7f, W), 0, 1, H);
}

void KoVARDELO_SeqRowSettingsPanel::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    // Example: for W = 1000, x1 = 400 and w3 = 300, so the units span 0 to 400, 400 to 700 and 700
    // to 1000, matching the separator lines.
    const int x1 = W - rnd (0.6f, W);
    const int w3 = rnd (0.3f, W);

    // Row 1 is inset 1 pixel on every side and rows 2 and 3 are inset 2 pixels horizontally, which
    // leaves the separator lines uncovered.
    units[0]->setBounds (juce::Rectangle<int> (0, 0, x1, H).reduced (1, 1));
    units[1]->setBounds (juce::Rectangle<int> (x1, 0, w3, H).reduced (2, 1));
    units[2]->setBounds (juce::Rectangle<int> (x1 + w3, 0, w3, H).reduced (2, 1));
}

void KoVARDELO_SeqRowSettingsPanel::applyColourTheme()
{
    for (auto& unit : units)
        forwardThemeTo (*unit);

    repaint();
}
