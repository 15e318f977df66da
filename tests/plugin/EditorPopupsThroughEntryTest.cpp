// The editor's popups in a real window, opened as a host of each format opens it: a host
// may close the editor while a menu, a combo box's list, the learn menu, a message box or a
// file dialog is open, and then play on, reopen the editor and unload the plug-in; and
// where a popup closed, the editor shows again at once.
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoEditorSession.h"
#include "KoPluginFiles.h"
#include "common/KoTestHome.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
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

constexpr Click pluginMenu { 480, 20, 1, 455, 100 };           // "Menu" in the header
constexpr Click colourMenu { 493, 160, 1, 706, 280, true };    // its "Color" item
constexpr Click darkTheme { 748, 189, 1, 700, 620, true };     // "Dark" in "Color": the panels darken
constexpr Click aboutBox { 495, 412, 1, -1, -1, true };        // its "About" item
constexpr Click saveDialog { 506, 76, 1, -1, -1, true };       // its "Save as..." item
constexpr Click presetAlert { 637, 20, 1, -1, -1 };            // the preset button, no preset folder set
constexpr Click speedList { 165, 128, 1, 135, 300 };           // row 1's speed box, "1/16"
constexpr Click learnMode { 920, 20, 1, 890, 12 };             // "Midi Learn"
constexpr Click learnMenu { 254, 90, 3, 240, 180 };            // step 1's note knob, right button

constexpr long pluginMenuBackground = 0xdddddd;

bool pluginMenuShown (KoEditorSession& s)
{
    return s.window.readPixel (pluginMenu.probeX, pluginMenu.probeY) == pluginMenuBackground;
}

bool clickAndWait (KoEditorSession& s, const Click& click)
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

// Writes a settings file naming no preset folder, so that the preset button asks for one.
void forgetPresetFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("KO-Plugins");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("KO-VARDELO.settings").replaceWithText ("<KOVARDELO presetLocation=\"\"/>"));
}
} // namespace

// A private X server on Linux for each test; Windows shows the windows on its desktop.
class EditorPopupsThroughEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
       #if ! defined (_WIN32)
        ASSERT_TRUE (xvfb.start()) << xvfb.getError();
       #endif
    }

   #if ! defined (_WIN32)
    KoXvfb xvfb;
   #endif
};

class EditorPopupsInEachFormat : public EditorPopupsThroughEntry,
                                 public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P (Formats, EditorPopupsInEachFormat, testing::ValuesIn (koPluginFiles), koPluginFormatName);

// Each case opens its popups and the host closes the editor: nothing of it stays on the
// screen, and blocks play on with the editor idled. The editor reopens and draws, the popups
// open again, the host closes the editor and unloads the plug-in at once. The transport
// plays throughout.
TEST_P (EditorPopupsInEachFormat, ClosingTheEditorWithAPopupOpen)
{
    struct Case
    {
        const char* name;
        std::vector<Click> clicks;
        bool noPresetFolder = false;
    };

    // Under wine, where each case takes some seconds, a sub-menu and a message box: the
    // editor's code is the same, and the platform's file dialog there is a window of wine's.
    const std::vector<Case> cases {
       #if ! defined (_WIN32)
        { "plug-in menu", { pluginMenu } },
       #endif
        { "colour sub-menu", { pluginMenu, colourMenu } },
       #if ! defined (_WIN32)
        { "combo box list", { speedList } },
        { "learn menu", { learnMode, learnMenu } },
       #endif
        { "preset folder alert", { presetAlert }, true },
       #if ! defined (_WIN32)
        { "About box", { pluginMenu, aboutBox } },
        { "save dialog", { pluginMenu, saveDialog } },
       #endif
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KoScopedTestHome home;

        if (c.noPresetFolder)
            forgetPresetFolder();

        KoEditorSession s (GetParam());
        s.player->play();

        const auto openAndClose = [&]
        {
            ASSERT_TRUE (s.open());
            ASSERT_EQ (s.window.countOtherWindows(), 0);

            for (const auto& click : c.clicks)
                ASSERT_TRUE (clickAndWait (s, click)) << "nothing opened at " << click.x << ", " << click.y;

            s.window.close();
            EXPECT_EQ (s.window.countOtherWindows(), 0) << "left on the screen";
        };

        openAndClose();
        s.run (50);
        EXPECT_TRUE (s.player->processBlock());

        openAndClose();
        s.host->close();
    }
}

// Instance A opens and closes its editor while instance B has its plug-in menu open: B's
// editor goes on working (its menu changes the theme), and B closes with a menu open.
TEST_F (EditorPopupsThroughEntry, AnotherInstanceClosingItsEditor)
{
    KoScopedTestHome home;

    KoEditorSession b;
    ASSERT_TRUE (b.open());
    ASSERT_TRUE (clickAndWait (b, pluginMenu));

    {
        KoEditorSession a;
        ASSERT_TRUE (a.open());
        a.window.close();
        a.run (10);
        a.host->close();
    }

    // The framework's wrapper closes every menu of the process when an editor closes; B's
    // menu opens again if it went.
    b.idleUntil ([&] { return ! pluginMenuShown (b); }, 1000);

    if (! pluginMenuShown (b))
        ASSERT_TRUE (clickAndWait (b, pluginMenu));

    ASSERT_TRUE (clickAndWait (b, colourMenu));
    ASSERT_TRUE (clickAndWait (b, darkTheme));

    ASSERT_TRUE (clickAndWait (b, pluginMenu));
    b.window.close();
    b.run (10);
    b.host->close();
}

#if ! defined (_WIN32)
namespace
{
// Two pixels alike: the edges of a part painted anew may differ slightly from a full paint.
bool alike (std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 24)
            return false;

    return true;
}

struct Area
{
    int x = 0, y = 0, w = 0, h = 0;

    bool contains (int px, int py) const noexcept   { return px >= x && px < x + w && py >= y && py < y + h; }
};
} // namespace

// Where a popup closed, the editor shows again at once, with the pointer at rest: a combo
// box's list after a choice, and the About box closed with Return. The pointer rests from
// the start where the choice leaves it, over parts of the editor whose look does not
// follow the pointer, so that the editor looks as it did before the popup opened; only the
// combo box shows its new value. Transport stopped: nothing else moves. On X11 only: there
// a window of its own that closed over the editor left its picture until the pointer moved.
TEST_F (EditorPopupsThroughEntry, TheEditorShowsAgainWhereAPopupClosed)
{
    KoScopedTestHome home;

    KoEditorSession s;
    ASSERT_TRUE (s.open());

    int speed = -1;
    for (int i = 0; i < s.host->getNumParams() && speed < 0; ++i)
        if (s.host->getParameterName (i) == "SEQ1 Speed")
            speed = i;

    ASSERT_GE (speed, 0);

    const auto grab = [&] { return s.window.readArea (0, 0, s.window.getWidth(), s.window.getHeight()); };

    // Pixels that differ from before, outside the area left out.
    const auto differing = [&] (const std::vector<std::uint32_t>& before, Area leftOut)
    {
        const auto now = grab();
        int count = 0;

        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            if (! alike (now[i], before[i]) && ! leftOut.contains ((int) i % s.window.getWidth(), (int) i / s.window.getWidth()))
                ++count;

        return count;
    };

    // The pointer moved to a place, and the editor's look settled there: unchanged for 30
    // rounds, longer than its slowest display poll.
    const auto restAt = [&] (int x, int y)
    {
        std::vector<std::uint32_t> last;
        int unchanged = 0;

        return s.window.movePointer (x, y) && s.idleUntil ([&]
        {
            auto now = grab();
            unchanged = now == last ? unchanged + 1 : 0;
            last = std::move (now);
            return unchanged >= 30;
        }, 10000);
    };

    {
        SCOPED_TRACE ("combo box list");

        // "1/8", under the list's third item, lies over the start-step box.
        constexpr int itemX = 165, itemY = 181;
        const Area speedBox { 120, 115, 90, 25 };
        ASSERT_TRUE (restAt (itemX, itemY));
        const auto before = grab();

        ASSERT_TRUE (clickAndWait (s, speedList));

        for (int attempt = 0; attempt < 10 && s.host->getParameter (speed) != 2.0f / 11.0f; ++attempt)
            if (s.window.click (itemX, itemY))
                s.idleUntil ([&] { return s.host->getParameter (speed) == 2.0f / 11.0f; }, 500);

        ASSERT_EQ (s.host->getParameter (speed) * 11.0f, 2.0f) << "1/8 not chosen";
        EXPECT_TRUE (s.idleUntil ([&] { return differing (before, speedBox) == 0; }))
            << differing (before, speedBox) << " pixels still show the list";
    }

    {
        SCOPED_TRACE ("About box");

        // The menu's "About" item here lies between two of row 2's switches.
        constexpr int itemX = 560, itemY = aboutBox.y;
        ASSERT_TRUE (restAt (itemX, itemY));
        const auto before = grab();

        ASSERT_TRUE (clickAndWait (s, pluginMenu));
        ASSERT_TRUE (clickAndWait (s, { itemX, itemY, 1, -1, -1, true }));
        ASSERT_TRUE (s.window.pressReturn());
        ASSERT_TRUE (s.idleUntil ([&] { return s.window.countOtherWindows() == 0; })) << "Return did not close the box";
        EXPECT_TRUE (s.idleUntil ([&] { return differing (before, {}) == 0; }))
            << differing (before, {}) << " pixels still show the box or the menu";

    }

    s.window.close();
    s.host->close();
}
#endif
