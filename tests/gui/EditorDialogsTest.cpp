// The editor's message boxes and its own file dialog (KoEditorDialogs), in windows of a
// private X server: what each button answers, the file dialog's choices and its question
// before an existing file is handed over, and that deleting the dialogs closes every box
// without an answer.

#include "KoEditorHarness.h"
#include "plugin/TempFolder.h"

#include "gui/KoEditorDialogs.h"
#include "host/KoX11EditorWindow.h"

#include <cstdlib>
#include <optional>

namespace
{
// One X server for the whole program, started before the framework's GUI (the harness's
// test environment) connects to a display.
KoXvfb xServer;
const bool xServerUp = xServer.start();

class EditorDialogsTest : public ::testing::Test
{
protected:
    EditorDialogsTest()
    {
        editor.setBounds (0, 0, 600, 400);
        editor.addToDesktop (0);
        editor.setVisible (true);
    }

    // The boxes shown on the desktop, oldest first.
    static std::vector<juce::AlertWindow*> boxes()
    {
        std::vector<juce::AlertWindow*> found;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                if (box->isVisible())
                    found.push_back (box);

        return found;
    }

    // The button with this text on the newest box that has one.
    static juce::TextButton* findButton (const juce::String& text)
    {
        const auto shown = boxes();

        for (auto box = shown.rbegin(); box != shown.rend(); ++box)
            for (auto* child : (*box)->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    if (button->getButtonText() == text)
                        return button;

        return nullptr;
    }

    // A click of that button, and the messages run until its box has closed.
    static void press (const juce::String& text)
    {
        juce::Component::SafePointer<juce::TextButton> button (findButton (text));
        ASSERT_NE (button, nullptr) << "no button " << text;
        ASSERT_TRUE (button->isEnabled()) << text;

        button->triggerClick();
        koRunMessageLoop (koWaitLimitMs, [&] { return button == nullptr || ! button->isShowing(); });
    }

    // A name typed into the file dialog's browser, and the messages run until the dialog's
    // first button (Save or Open) is enabled or not, as expected.
    static void type (const juce::String& name, const juce::String& accept, bool valid)
    {
        browser().setFileName (name);
        koRunMessageLoop (koWaitLimitMs, [&] { return findButton (accept) != nullptr && findButton (accept)->isEnabled() == valid; });
        ASSERT_NE (findButton (accept), nullptr);
        EXPECT_EQ (findButton (accept)->isEnabled(), valid) << "\"" << name << "\"";
    }

    static juce::FileBrowserComponent& browser()
    {
        auto* found = boxes().empty() ? nullptr : findBrowser (*boxes().back());

        if (found == nullptr)
            throw std::runtime_error ("no file browser shown");

        return *found;
    }

    static juce::FileBrowserComponent* findBrowser (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (child))
                return b;

            if (auto* b = findBrowser (*child))
                return b;
        }
        return nullptr;
    }

    juce::Component editor;
    KoEditorDialogs dialogs { editor, false };
    TempFolder files { "ko-dialogs" };
};
} // namespace

TEST_F (EditorDialogsTest, EachButtonGivesItsAnswer)
{
    ASSERT_TRUE (xServerUp);
    std::vector<int> answers;

    dialogs.showMessageBox (juce::MessageBoxOptions().withMessage ("Note").withButton ("OK"),
                            [&] (int a) { answers.push_back (a); });
    ASSERT_EQ (boxes().size(), 1u);
    EXPECT_FALSE (boxes()[0]->isCurrentlyModal()) << "a host closing the editor would find it modal";
    EXPECT_TRUE (boxes()[0]->isAlwaysOnTop());
    press ("OK");

    const auto file = files.folder.getChildFile ("Lead.kopreset");
    const std::pair<const char*, bool> questions[] { { "Replace", true }, { "Cancel", false } };

    for (const auto& [button, replace] : questions)
    {
        std::optional<bool> answer;
        dialogs.askToReplace (file, [&] (bool r) { answer = r; });
        press (button);
        EXPECT_EQ (answer, replace) << button;
    }

    EXPECT_EQ (answers, std::vector<int> { 0 });
    EXPECT_TRUE (boxes().empty());
    EXPECT_EQ (dialogs.getNumOpenBoxes(), 0);
}

// Whether the system has a file dialog of its own is asked when a dialog is wanted, not as
// the dialogs are made with the editor: on Linux the question runs programs ("which zenity",
// "which kdialog") that opening the editor would wait for.
TEST_F (EditorDialogsTest, ThePlatformDialogIsLookedForOnlyWhenADialogOpens)
{
    ASSERT_TRUE (xServerUp);

    // A "which" of our own, first on the search path, notes each question and finds nothing.
    const auto asked = files.folder.getChildFile ("asked");
    const auto which = files.folder.getChildFile ("which");
    ASSERT_TRUE (which.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/asked\"\nexit 1\n",
                                        false, false, "\n"));
    ASSERT_TRUE (which.setExecutePermission (true));
    const struct RestoredPath
    {
        juce::String old;
        ~RestoredPath()     { ::setenv ("PATH", old.toRawUTF8(), 1); }
    } path { std::getenv ("PATH") };
    ::setenv ("PATH", (files.folder.getFullPathName() + ":" + path.old).toRawUTF8(), 1);

    // The programs the framework starts find it.
    juce::ChildProcess probe;
    ASSERT_TRUE (probe.start ("which probe"));
    probe.waitForProcessToFinish (koWaitLimitMs);
    ASSERT_EQ (asked.loadFileAsString(), "probe\n");

    {
        KoEditorDialogs platformOrOwn (editor);
        EXPECT_EQ (asked.loadFileAsString(), "probe\n") << "asked as the dialogs were made";

        // With no platform dialog (the framework asks once a process), the editor's own opens.
        platformOrOwn.chooseFile (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  "title", files.folder, "*.kopreset", [] (const juce::File&) {});
        EXPECT_EQ (boxes().size(), 1u);
    }
}

// The stand-in file dialog for systems without a platform dialog: a name typed or a file
// picked in the framework's browser; a save over an existing file asks first.
TEST_F (EditorDialogsTest, TheFileDialogHandsOverWhatWasChosen)
{
    ASSERT_TRUE (xServerUp);
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    constexpr int save = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;
    constexpr int open = Flags::openMode | Flags::canSelectFiles;
    constexpr int folder = Flags::openMode | Flags::canSelectDirectories;

    const auto existing = files.folder.getChildFile ("Old.kopreset");
    ASSERT_TRUE (existing.replaceWithText ("<KOVARDELO/>"));
    const auto fresh = files.folder.getChildFile ("New.kopreset");

    const struct
    {
        const char* what;
        int flags;
        const char* name;                  // typed into the browser's name box; null: none
        std::vector<const char*> buttons;  // pressed in turn, on the dialog and the question after it
        juce::File expected;
    } cases[] {
        { "a new name saved", save, "New.kopreset", { "Save" }, fresh },
        { "an existing file replaced", save, "Old.kopreset", { "Save", "Replace" }, existing },
        { "an existing file kept", save, "Old.kopreset", { "Save", "Cancel" }, {} },
        { "a save cancelled", save, "New.kopreset", { "Cancel" }, {} },
        { "a file opened", open, "Old.kopreset", { "Open" }, existing },
        { "the folder shown chosen", folder, nullptr, { "Open" }, files.folder },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<juce::File> chosen;
        dialogs.chooseFile (c.flags, "title", files.folder, "*.kopreset", [&] (const juce::File& f) { chosen.push_back (f); });

        if (c.name != nullptr)
            type (c.name, c.buttons[0], true);

        for (auto* button : c.buttons)
            press (button);

        EXPECT_EQ (chosen, std::vector<juce::File> { c.expected });
        EXPECT_TRUE (boxes().empty());
    }

    // Nothing can be saved under no name, nor opened that is not there.
    const std::pair<int, const char*> invalid[] { { save, "Save" }, { open, "Open" } };

    for (const auto& [flags, accept] : invalid)
    {
        dialogs.chooseFile (flags, "title", files.folder, "*.kopreset", [] (const juce::File&) {});
        type ("Old.kopreset", accept, true);
        type (flags == save ? "" : "Missing.kopreset", accept, false);
        press ("Cancel");
    }

    // A new dialog closes the open one, which gives no answer.
    bool firstAnswered = false;
    dialogs.chooseFile (open, "first", files.folder, "*.kopreset", [&] (const juce::File&) { firstAnswered = true; });
    dialogs.chooseFile (open, "second", files.folder, "*.kopreset", [] (const juce::File&) {});
    koRunPendingWork (1);
    EXPECT_EQ (boxes().size(), 1u);
    EXPECT_FALSE (firstAnswered);
}

// A save dialog opens ready for a name, as file dialogs do: the name box has the keyboard
// focus with the suggested name selected, so typing replaces it; Return there saves under
// the typed name and Escape cancels. Keys come through the X server, as a user's do.
TEST_F (EditorDialogsTest, ASaveDialogTakesTheNameTypedAtOnce)
{
    ASSERT_TRUE (xServerUp);
    constexpr int save = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    const struct
    {
        std::vector<std::string> keys;
        juce::File expected;
    } cases[] {
        { { "b", "a", "s", "s", "Return" }, files.folder.getChildFile ("bass") },
        { { "b", "Escape" }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys.back());
        std::vector<juce::File> chosen;
        dialogs.chooseFile (save, "title", files.folder.getChildFile ("Lead.kopreset"), "*.kopreset",
                            [&] (const juce::File& f) { chosen.push_back (f); });

        juce::TextEditor* nameBox = nullptr;
        for (auto* child : browser().getChildren())
            if (auto* editorChild = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editorChild;

        ASSERT_NE (nameBox, nullptr);
        koRunMessageLoop (koWaitLimitMs, [&] { return nameBox->hasKeyboardFocus (false); });
        ASSERT_TRUE (nameBox->hasKeyboardFocus (false)) << "the name box has no keyboard focus";
        EXPECT_EQ (nameBox->getHighlightedText(), "Lead.kopreset");

        ASSERT_TRUE (xServer.pressKeys (c.keys));
        koRunMessageLoop (koWaitLimitMs, [&] { return ! chosen.empty(); });

        EXPECT_EQ (chosen, std::vector<juce::File> { c.expected });
        EXPECT_TRUE (boxes().empty());
    }
}

// The editor deletes its dialogs when it goes: every box leaves the screen at once, and no
// answer comes, then or later.
TEST_F (EditorDialogsTest, DeletedDialogsCloseEveryBoxWithoutAnAnswer)
{
    ASSERT_TRUE (xServerUp);
    int answers = 0;
    {
        KoEditorDialogs doomed (editor, false);
        doomed.showMessageBox (juce::MessageBoxOptions().withMessage ("Note").withButton ("OK"), [&] (int) { ++answers; });
        doomed.askToReplace (files.folder.getChildFile ("x"), [&] (bool) { ++answers; });
        doomed.chooseFile (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                           "title", files.folder, "*", [&] (const juce::File&) { ++answers; });
        ASSERT_EQ (boxes().size(), 3u);

        // A box answered just before waits for the next message to be deleted.
        findButton ("OK")->onClick();
        ASSERT_EQ (answers, 1);
    }

    EXPECT_TRUE (boxes().empty());
    koRunPendingWork (1);
    EXPECT_EQ (answers, 1);
}
