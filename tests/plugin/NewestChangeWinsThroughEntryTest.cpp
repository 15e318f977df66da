// Two hosts in two processes, each with the plug-in's editor in a real window, make the same
// change with two values while the settings folder is locked (as another instance writing,
// or a backup program, holds it): both changes wait to be written. The later one lands
// first; then the earlier one's retry, and its last try when its plug-in goes, must not put
// the older value over it. The changes: a controller learned for a control (the learn
// table), and the base note chosen in the "Midi" tab (the settings file). Linux only: the
// earlier process is held still with a stop signal until the later change has landed, so
// that their retries come in this order.

#include "KoEditorPopups.h"
#include "KoPluginMessages.h"
#include "common/KoTestHome.h"
#include "common/KoTestPlatform.h"
#include "platform/KoPlatform.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iterator>

#include <signal.h>
#include <unistd.h>

namespace
{
constexpr int row1Step1NoteIndex = 3;   // the control the learn menu is opened on

inline constexpr Click learnItem { 260, 135, 1, learnMenu.probeX, learnMenu.probeY, true };   // "Midi Learn": the menu closes
inline constexpr Click midiTab { 149, 663, 1, 200, 600 };           // the "Midi" tab: the base note's menu shows
inline constexpr Click baseNoteMenu { 206, 599, 1, 245, 460 };      // its base note menu: the list opens above it

// Row 1's step 1 learns the first controller message; learned, the next ones move it.
bool learnController (KoEditorSession& s, int controller)
{
    return clickAndWait (s, learnMode) && clickAndWait (s, learnMenu) && clickAndWait (s, learnItem)
        && s.idleUntil ([&]
           {
               s.host->queueMidiIn (juce::MidiMessage::controllerEvent (1, controller, 127), 0);
               return s.host->getParameter (row1Step1NoteIndex) == 1.0f;
           });
}

// The base note's list holds 12, 24, ... 96 from the top, 18 pixels apart; the default
// sequence, playing, sends the base note.
bool chooseBaseNote (KoEditorSession& s, int note)
{
    const Click item { 190, 451 + 18 * (note / 12 - 1), 1, baseNoteMenu.probeX, baseNoteMenu.probeY, true };   // the list closes
    s.player->play();

    const auto lastNoteOn = [&]
    {
        const auto& events = s.player->getEvents();
        const auto last = std::find_if (events.rbegin(), events.rend(), [] (const KoRecordedEvent& e) { return e.message.isNoteOn(); });
        return last != events.rend() ? last->message.getNoteNumber() : -1;
    };

    return clickAndWait (s, midiTab) && clickAndWait (s, baseNoteMenu) && clickAndWait (s, item)
        && s.idleUntil ([&] { return lastNoteOn() == note; }, 30000);
}

struct ChangeCase
{
    const char* name;
    bool (*change) (KoEditorSession&, int value);
    const char* file;        // in the settings folder
    const char* attribute;   // the file's attribute that holds the change
    int older, newer;
};

const ChangeCase changeCases[] {
    { "LearnedController", learnController, "KO-VARDELO.miditable", "vardelo_row1_step1note", 20, 30 },
    { "BaseNote", chooseBaseNote, "KO-VARDELO.settings", "basemidinote", 48, 72 },
};

// The files through which the test and a child process talk: the child writes "<name>.ready"
// (holding its process id) and "<name>.changed"; the test writes "<name>.go" and "<name>.close".
juce::File signalFile (const juce::String& folder, const juce::String& name, const char* what)
{
    return juce::File (folder).getChildFile (name + "." + what);
}

bool waitForFile (const juce::File& file)
{
    return koPluginEventually ([&] { return file.existsAsFile(); });
}
} // namespace

// The child: runs only when the test below starts this program with KO_CHANGE_CHILD set to
// "<folder>|<name>|<case>|<value>|<home>" (case: an index into changeCases). The home is the
// test's (this program made one of its own when it started).
TEST (DISABLED_NewestChangeWinsChild, ChangeWhenTold)
{
    const auto task = juce::StringArray::fromTokens (juce::String::fromUTF8 (KoPlatform::getEnvironment ("KO_CHANGE_CHILD").c_str()), "|", "");
    ASSERT_EQ (task.size(), 5);
    const auto folder = task[0], name = task[1];
    const auto& change = changeCases[task[2].getIntValue()];
    const int value = task[3].getIntValue();
    KoPlatform::setEnvironment (koHomeVariable, task[4].toStdString());

    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();
    KoEditorSession s;
    ASSERT_TRUE (s.open());
    ASSERT_TRUE (signalFile (folder, name, "ready").replaceWithText (juce::String ((int) ::getpid())));

    ASSERT_TRUE (s.idleUntil ([&] { return signalFile (folder, name, "go").existsAsFile(); }, 60000));
    ASSERT_TRUE (change.change (s, value));
    ASSERT_TRUE (signalFile (folder, name, "changed").replaceWithText ("1"));

    ASSERT_TRUE (s.idleUntil ([&] { return signalFile (folder, name, "close").existsAsFile(); }, 60000));
    s.window.close();
    s.host->close();
}

class NewestChangeWins : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (TwoProcesses, NewestChangeWins, ::testing::Range (0, (int) std::size (changeCases)),
                          [] (const ::testing::TestParamInfo<int>& info) { return std::string (changeCases[info.param].name); });

TEST_P (NewestChangeWins, AnOlderPendingChangeDoesNotLandOverANewerOne)
{
    const auto& c = changeCases[GetParam()];
    const KoScopedTestHome home;
    const auto folder = juce::File (juce::String::fromUTF8 (home.getFolder().c_str())).getChildFile ("signals");
    ASSERT_TRUE (folder.createDirectory());
    const auto settingsFolder = juce::File (juce::String::fromUTF8 (home.applicationDataFolder().c_str())).getChildFile ("KO-Plugins");
    const auto file = settingsFolder.getChildFile (c.file);

    // However the test ends, no child outlives it: one that a failed check left waiting (or
    // stopped) is killed and reaped, and its X server, which ends with its last client,
    // goes with it.
    struct Child
    {
        juce::String name;
        int value;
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

    Child older { "older", c.older, {} }, newer { "newer", c.newer, {} };
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    for (auto* child : { &older, &newer })
    {
        KoPlatform::setEnvironment ("KO_CHANGE_CHILD", (folder.getFullPathName() + "|" + child->name + "|" + juce::String (GetParam())
                                                        + "|" + juce::String (child->value) + "|"
                                                        + juce::String::fromUTF8 (home.getFolder().c_str())).toStdString());
        ASSERT_TRUE (child->process.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                               "--gtest_filter=DISABLED_NewestChangeWinsChild.*" }, 0));
    }

    KoPlatform::setEnvironment ("KO_CHANGE_CHILD", {});

    for (auto* child : { &older, &newer })
    {
        ASSERT_TRUE (waitForFile (signalFile (folder.getFullPathName(), child->name, "ready")));
        child->pid = signalFile (folder.getFullPathName(), child->name, "ready").loadFileAsString().getIntValue();
    }

    const auto valueInFile = [&]
    {
        const auto root = juce::parseXML (file);
        return root != nullptr ? root->getStringAttribute (c.attribute) : juce::String();
    };

    const auto newerValue = juce::String (c.newer);

    {
        const KoPlatform::FileLock held (settingsFolder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString(), 10000);
        ASSERT_TRUE (held.isLocked());
        const auto before = valueInFile();

        for (auto* child : { &older, &newer })
        {
            ASSERT_TRUE (signalFile (folder.getFullPathName(), child->name, "go").replaceWithText ("1"));
            ASSERT_TRUE (waitForFile (signalFile (folder.getFullPathName(), child->name, "changed")))
                << child->name << ": " << (child->process.kill(), child->process.readAllProcessOutput());
        }

        EXPECT_EQ (valueInFile(), before);
        ASSERT_EQ (::kill (older.pid, SIGSTOP), 0);
    }

    // The newer change lands with its retry while the older process stands still.
    EXPECT_TRUE (koPluginEventually ([&] { return valueInFile() == newerValue; }));
    ASSERT_EQ (::kill (older.pid, SIGCONT), 0);

    // The older one's retries, and its last try at the close, leave it there.
    ASSERT_TRUE (signalFile (folder.getFullPathName(), older.name, "close").replaceWithText ("1"));
    EXPECT_TRUE (older.process.waitForProcessToFinish (60000));
    EXPECT_EQ (older.process.getExitCode(), 0u) << older.process.readAllProcessOutput();
    EXPECT_EQ (valueInFile(), newerValue);

    ASSERT_TRUE (signalFile (folder.getFullPathName(), newer.name, "close").replaceWithText ("1"));
    EXPECT_TRUE (newer.process.waitForProcessToFinish (60000));
    EXPECT_EQ (newer.process.getExitCode(), 0u);
    EXPECT_EQ (valueInFile(), newerValue);
}
