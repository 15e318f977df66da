// The editor's popups in a real window, opened as a host of each format opens it: a host
// may close the editor while a menu, a combo box's list, the learn menu, a message box or a
// file dialog is open, and then play on, reopen the editor and unload the plug-in.
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoEditorPopups.h"
#include "KoPluginFiles.h"
#include "common/KoTestHome.h"
#include "common/KoTestPlatform.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace
{
// Writes a settings file naming no preset folder, so that the preset button asks for one.
void forgetPresetFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("KO-Plugins");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("KO-VARDELO.settings").replaceWithText ("<KOVARDELO presetLocation=\"\"/>"));
}
} // namespace

class EditorPopupsInEachFormat : public EditorPopupsThroughEntry,
                                 public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P (Formats, EditorPopupsInEachFormat, testing::ValuesIn (koClickedPluginFiles()), koPluginFormatName);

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
        bool underWine = false;    // run under wine too
    };

    // Under wine, where each case takes some seconds, a sub-menu and a message box: the
    // editor's code is the same, and the platform's file dialog there is a window of wine's.
    const std::vector<Case> cases {
        { "plug-in menu", { pluginMenu } },
        { "colour sub-menu", { pluginMenu, colourMenu }, false, true },
        { "combo box list", { speedList } },
        { "learn menu", { learnMode, learnMenu } },
        { "preset folder alert", { presetAlert }, true, true },
        { "About box", { pluginMenu, aboutBox } },
        { "save dialog", { pluginMenu, saveDialog } },
    };

    for (const auto& c : cases)
    {
        if (koTestsUnderWine && ! c.underWine)
            continue;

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
