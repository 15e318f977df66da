#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// The mode panel's tab bar: hanging tab shapes with rounded corners, the front tab in its own
// colour, the others grey, and a shadow line behind the front tab.
class KoVARDELO_CLAF_TabPanel : public KoVARDELO_CLAF_Common
{
public:
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool isMouseOver,
                             bool isMouseDown) override;
};

// A shaded, tab-like text button; built by the panels, drawn with by no widget.
class KoVARDELO_CLAF_TabButton : public KoVARDELO_CLAF_Common
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// A flat, tab-like text button; built by the panels, drawn with by no widget.
class KoVARDELO_CLAF_FlatTabButton : public KoVARDELO_CLAF_Common
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
