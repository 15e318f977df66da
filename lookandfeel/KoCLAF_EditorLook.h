#pragma once

#include "lookandfeel/KoCLAF_PopupMenuStyles.h"

// The editor-wide look: installed by the editor as the framework's Desktop default, so it
// draws message boxes, menus and text buttons without a style of their own, tooltips, and
// through its inherited typeface lookup decides the typeface of all text.
//
// Alert windows are created and drawn as the framework does (inherited), so asynchronous
// message boxes work unchanged.
class KOVARDELO_CustomLookAndFeel : public KoCLAF_PopupMenuFamily
{
public:
    KOVARDELO_CustomLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    juce::Font getAlertWindowFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowTitleFont() override;
    int getAlertWindowButtonHeight() override;
    int getAlertBoxWindowFlags() override;
};

// A second alert look with "Robot Bold" fonts and a larger message; no window uses it.
class KoCLAF_AlertWindow : public KoVARDELO_CLAF_Common
{
public:
    juce::Font getAlertWindowFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowTitleFont() override;
    int getAlertWindowButtonHeight() override;
    int getAlertBoxWindowFlags() override;
};
