/*
 * Implements the editor-wide look and the second alert look. Text buttons get a flat face chosen
 * by toggle state and inset bold "Robot Medium" text. Both looks return fixed alert fonts, a
 * button height of 28 and the same window flags. The constructor hands a typeface name and three
 * numbers to KoCLAF_PopupMenuFamily, which decides what they mean.
 */
#include "lookandfeel/KoCLAF_EditorLook.h"

#include "lookandfeel/KoButtonDrawing.h"

using namespace juce;

namespace
{
// Shown on the task bar, with a drop shadow.
constexpr int kAlertWindowFlags = ComponentPeer::windowAppearsOnTaskbar | ComponentPeer::windowHasDropShadow;
} // namespace

KOVARDELO_CustomLookAndFeel::KOVARDELO_CustomLookAndFeel()
    : KoCLAF_PopupMenuFamily ({ "Robot Medium", 0.65f, 0.1f, 1.0f })
{
}

void KOVARDELO_CustomLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // One flat face per toggle state: no hover or pressed highlight.
    g.setColour (KoButtonDrawing::byToggle (button, TextButton::buttonOnColourId, TextButton::buttonColourId));
    // Fills the whole bounds, corners included, so the face is square and hover or press never
    // changes it.
    g.fillRect (0, 0, button.getWidth(), button.getHeight());
}

void KOVARDELO_CustomLookAndFeel::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The font is three quarters of the button height, so a 28-pixel button gets a 21-pixel font.
    const auto font = boldFont ("Robot Medium", 0.75f * (float) button.getHeight());
    // The text colour comes from the look's own colour ids by toggle state, so a colour set on the
    // button never reaches the text. The font height is passed again as the inset size.
    KoButtonDrawing::drawInsetText (*this, g, button, button.getButtonText(), font,
                                    findColour (button.getToggleState() ? TextButton::textColourOnId
                                                                        : TextButton::textColourOffId),
                                    font.getHeight(), 0.0f);
}

// The message font is 1.4 times the 14-pixel base and the title 0.8 times it. The second look's
// message is 1.6 times its base (22.4).
Font KOVARDELO_CustomLookAndFeel::getAlertWindowFont()        { return boldFont ("Robot Medium", 14.0f); }
Font KOVARDELO_CustomLookAndFeel::getAlertWindowMessageFont() { return boldFont ("Robot Medium", 19.6f); }
Font KOVARDELO_CustomLookAndFeel::getAlertWindowTitleFont()   { return boldFont ("Robot Medium", 11.2f); }
int KOVARDELO_CustomLookAndFeel::getAlertWindowButtonHeight() { return 28; }
int KOVARDELO_CustomLookAndFeel::getAlertBoxWindowFlags()     { return kAlertWindowFlags; }

Font KoCLAF_AlertWindow::getAlertWindowFont()                 { return boldFont ("Robot Bold", 14.0f); }
Font KoCLAF_AlertWindow::getAlertWindowMessageFont()          { return boldFont ("Robot Bold", 22.4f); }
Font KoCLAF_AlertWindow::getAlertWindowTitleFont()            { return boldFont ("Robot Bold", 11.2f); }
int KoCLAF_AlertWindow::getAlertWindowButtonHeight()          { return 28; }
int KoCLAF_AlertWindow::getAlertBoxWindowFlags()              { return kAlertWindowFlags; }
