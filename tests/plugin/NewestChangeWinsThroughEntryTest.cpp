// Two hosts in two processes, each with the plug-in's editor in a real window, learn one
// control to two controllers while the settings folder is locked (as another instance
// writing, or a backup program, holds it): both bindings wait to be written. The later one
// lands first; then the earlier one's retry, and its last try when its plug-in goes, must
// not put the older binding over it. Linux only: the earlier process is held still with a
// stop signal until the later binding has landed, so that their retries come in this order.

#include "KoEditorPopups.h"
#include "KoPluginMessages.h"
#include "common/KoTestHome.h"
#include "common/KoTestPlatform.h"
#include "platform/KoPlatform.h"

#include <juce_core/juce_core.h>

#include <signal.h>
#include <unistd.h>

namespace
{
constexpr int row1Step1NoteIndex = 3;   // the control the learn menu is opened on

inline constexpr Click learnItem { 260, 135, 1, learnMenu.probeX, learnMenu.probeY, true };   // "Midi Learn": the menu closes

// The files through which the test and a child process talk: the child writes "<name>.ready"
// (holding its process id) and "<name>.learned"; the test writes "<name>.go" and "<name>.close".
juce::File signalFile (const juce::String& folder, const juce::String& name, const char* what)
{
    return juce::File (folder).getChildFile (name + "." + what);
}

bool waitForFile (const juce::File& file)
{
    return koPluginEventually ([&] { return file.existsAsFile(); });
}
} // namespace

// The child: runs only when the test below starts this program with KO_LEARN_CHILD set to
// "<folder>|<name>|<controller>|<home>". The home is the test's (this program made one of
// its own when it started).
TEST (DISABLED_NewestChangeWinsChild, LearnWhenTold)
{
    const auto task = juce::StringArray::fromTokens (juce::String::fromUTF8 (KoPlatform::getEnvironment ("KO_LEARN_CHILD").c_str()), "|", "");
    ASSERT_EQ (task.size(), 4);
    const auto folder = task[0], name = task[1];
    const int controller = task[2].getIntValue();
    KoPlatform::setEnvironment (koHomeVariable, task[3].toStdString());

    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();
    KoEditorSession s;
    ASSERT_TRUE (s.open());
    ASSERT_TRUE (signalFile (folder, name, "ready").replaceWithText (juce::String ((int) ::getpid())));

    ASSERT_TRUE (s.idleUntil ([&] { return signalFile (folder, name, "go").existsAsFile(); }, 60000));
    ASSERT_TRUE (clickAndWait (s, learnMode));
    ASSERT_TRUE (clickAndWait (s, learnMenu));
    ASSERT_TRUE (clickAndWait (s, learnItem));

    // The first controller message is learned; learned, the next ones move the control.
    ASSERT_TRUE (s.idleUntil ([&]
    {
        s.host->queueMidiIn (juce::MidiMessage::controllerEvent (1, controller, 127), 0);
        return s.host->getParameter (row1Step1NoteIndex) == 1.0f;
    }));
    ASSERT_TRUE (signalFile (folder, name, "learned").replaceWithText ("1"));

    ASSERT_TRUE (s.idleUntil ([&] { return signalFile (folder, name, "close").existsAsFile(); }, 60000));
    s.window.close();
    s.host->close();
}

TEST (NewestChangeWins, LearnedControllersOfTwoProcesses)
{
    const KoScopedTestHome home;
    const auto folder = juce::File (juce::String::fromUTF8 (home.getFolder().c_str())).getChildFile ("signals");
    ASSERT_TRUE (folder.createDirectory());
    const auto settingsFolder = juce::File (juce::String::fromUTF8 (home.applicationDataFolder().c_str())).getChildFile ("KO-Plugins");
    const auto table = settingsFolder.getChildFile ("KO-VARDELO.miditable");

    // However the test ends, no child outlives it: one that a failed check left waiting (or
    // stopped) is killed and reaped, and its X server, which ends with its last client,
    // goes with it.
    struct Child
    {
        juce::String name;
        int controller;
        juce::ChildProcess process;
        int pid = 0;

        ~Child()
        {
            if (process.isRunning())
            {
                process.kill();
                process.waitForProcessToFinish (10000);
            }
        }
    };

    Child older { "older", 20, {} }, newer { "newer", 30, {} };
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    for (auto* child : { &older, &newer })
    {
        KoPlatform::setEnvironment ("KO_LEARN_CHILD", (folder.getFullPathName() + "|" + child->name + "|" + juce::String (child->controller)
                                                       + "|" + juce::String::fromUTF8 (home.getFolder().c_str())).toStdString());
        ASSERT_TRUE (child->process.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                               "--gtest_filter=DISABLED_NewestChangeWinsChild.*" }, 0));
    }

    KoPlatform::setEnvironment ("KO_LEARN_CHILD", {});

    for (auto* child : { &older, &newer })
    {
        ASSERT_TRUE (waitForFile (signalFile (folder.getFullPathName(), child->name, "ready")));
        child->pid = signalFile (folder.getFullPathName(), child->name, "ready").loadFileAsString().getIntValue();
    }

    const auto bindingInFile = [&]
    {
        const auto root = juce::parseXML (table);
        return root != nullptr ? root->getStringAttribute ("vardelo_row1_step1note") : juce::String();
    };

    {
        const KoPlatform::FileLock held (settingsFolder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString(), 10000);
        ASSERT_TRUE (held.isLocked());

        for (auto* child : { &older, &newer })
        {
            ASSERT_TRUE (signalFile (folder.getFullPathName(), child->name, "go").replaceWithText ("1"));
            ASSERT_TRUE (waitForFile (signalFile (folder.getFullPathName(), child->name, "learned")))
                << child->name << ": " << (child->process.kill(), child->process.readAllProcessOutput());
        }

        EXPECT_EQ (bindingInFile(), "");
        ASSERT_EQ (::kill (older.pid, SIGSTOP), 0);
    }

    // The newer binding lands with its retry while the older process stands still.
    EXPECT_TRUE (koPluginEventually ([&] { return bindingInFile() == "30"; }));
    ASSERT_EQ (::kill (older.pid, SIGCONT), 0);

    // The older one's retries, and its last try at the close, leave it there.
    ASSERT_TRUE (signalFile (folder.getFullPathName(), older.name, "close").replaceWithText ("1"));
    EXPECT_TRUE (older.process.waitForProcessToFinish (60000));
    EXPECT_EQ (older.process.getExitCode(), 0u) << older.process.readAllProcessOutput();
    EXPECT_EQ (bindingInFile(), "30");

    ASSERT_TRUE (signalFile (folder.getFullPathName(), newer.name, "close").replaceWithText ("1"));
    EXPECT_TRUE (newer.process.waitForProcessToFinish (60000));
    EXPECT_EQ (newer.process.getExitCode(), 0u);
    EXPECT_EQ (bindingInFile(), "30");
}
