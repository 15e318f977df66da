#pragma once

// What the real-window popup tests share: the clicks that open the editor's popups at its
// default size, waiting for what a click opens, and the display each test opens its
// windows on (a private X server on Linux, the desktop on Windows).

#include "KoEditorSession.h"

#include <gtest/gtest.h>

// A click on the editor (at the default size, 1126 x 684, as the editor's pictures show it)
// and where what it opens shows: the pixel at the probe changes, or, for a probe at (-1, -1),
// a window of its own appears. A menu takes no click in the first quarter second after it
// opened (so that the release of the click that opened it chooses nothing): a click on a
// menu item is repeated until it acts.
struct Click
{
    int x, y, button, probeX, probeY;
    bool onMenuItem = false;
};

inline constexpr Click pluginMenu { 480, 20, 1, 455, 100 };           // "Menu" in the header
inline constexpr Click colourMenu { 493, 160, 1, 706, 280, true };    // its "Color" item
inline constexpr Click darkTheme { 748, 189, 1, 700, 620, true };     // "Dark" in "Color": the panels darken
inline constexpr Click aboutBox { 495, 412, 1, -1, -1, true };        // its "About" item
inline constexpr Click saveDialog { 506, 76, 1, -1, -1, true };       // its "Save as..." item
inline constexpr Click presetAlert { 637, 20, 1, -1, -1 };            // the preset button, no preset folder set
inline constexpr Click speedList { 165, 128, 1, 135, 300 };           // row 1's speed box, "1/16"
inline constexpr Click learnMode { 920, 20, 1, 890, 12 };             // "Midi Learn"
inline constexpr Click learnMenu { 254, 90, 3, 240, 180 };            // step 1's note knob, right button

inline constexpr long pluginMenuBackground = 0xdddddd;

inline bool pluginMenuShown (KoEditorSession& s)
{
    return s.window.readPixel (pluginMenu.probeX, pluginMenu.probeY) == pluginMenuBackground;
}

inline bool clickAndWait (KoEditorSession& s, const Click& click)
{
    const auto windows = s.window.countOtherWindows();
    const auto before = s.window.readPixel (click.probeX, click.probeY);
    const auto shown = [&]
    {
        return click.probeX < 0 ? s.window.countOtherWindows() > windows
                                : s.window.readPixel (click.probeX, click.probeY) != before;
    };

    for (int attempt = 0; attempt < (click.onMenuItem ? 10 : 1); ++attempt)
    {
        if (! s.window.click (click.x, click.y, click.button))
            return false;

        if (s.idleUntil (shown, click.onMenuItem ? 500 : 5000))
            return true;
    }
    return false;
}

class EditorPopupsThroughEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (display.start()) << display.getError();
    }

    KoEditorDisplay display;
};
