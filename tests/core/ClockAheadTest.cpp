// A clock that ran ahead leaves times later than now behind it: change times noted while it
// ran ahead, or a settings file and a learn table written then (or copied from a machine
// whose clock did). Whatever they say, the change made last is the one in the files. Each
// change is made in a process of its own, as by two hosts.

#include "SettingsTestFolder.h"
#include "core/KovardeloAudioProcessor.h"
#include "platform/KoPlatform.h"

#include <functional>

namespace
{
constexpr juce::int64 twoHours = 2 * 60 * 60 * 1000;
constexpr const char* learnedId = "vardelo_lfo1_rate";

// The child: runs only when the test below starts this program with KO_CLOCK_CHILD set to
// "<settings folder>|<clock offset, ms>|<base note>|<controller>".
TEST (DISABLED_ClockChild, ChangeAndGo)
{
    const auto task = juce::StringArray::fromTokens (juce::String::fromUTF8 (KoPlatform::getEnvironment ("KO_CLOCK_CHILD").c_str()), "|", "");
    ASSERT_EQ (task.size(), 4);

    const juce::ScopedJuceInitialiser_GUI gui;
    const KoSettingsFiles::ScopedFolderOverride folder { juce::File (task[0]) };
    const KoSettingsFiles::ScopedClockOffset clock { task[1].getLargeIntValue() };

    KovardeloAudioProcessor p;
    p.setBaseMidiNote (task[2].getIntValue());
    p.armLearn (learnedId);
    ASSERT_TRUE (p.claimArmedLearn());
    p.assignController (task[3].getIntValue());
}

// Runs the child with its clock this far ahead; true when it ended well.
bool changeInAnotherProcess (const juce::File& folder, juce::int64 clockOffsetMs, int baseNote, int controller)
{
    KoPlatform::setEnvironment ("KO_CLOCK_CHILD", (folder.getFullPathName() + "|" + juce::String (clockOffsetMs) + "|"
                                                   + juce::String (baseNote) + "|" + juce::String (controller)).toStdString());
    juce::ChildProcess child;
    const bool started = child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_ClockChild.*" });
    KoPlatform::setEnvironment ("KO_CLOCK_CHILD", {});

    if (! started)
        return false;

    if (! child.waitForProcessToFinish (60000))
        child.kill();

    const bool ok = ! child.isRunning() && child.getExitCode() == 0;

    if (! ok)
        ADD_FAILURE() << child.readAllProcessOutput();

    return ok;
}

juce::String attribute (const juce::File& file, const char* name)
{
    const auto root = SettingsTestFolder::read (file);
    return root != nullptr ? root->getStringAttribute (name, "<missing>") : "<no file>";
}

void stampAhead (const juce::File& file)
{
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (juce::Time::currentTimeMillis() + twoHours)));
}

void writeChangeTime (const juce::File& file, const char* name, const char* value, const char* time)
{
    ASSERT_TRUE (file.getSiblingFile ("." + file.getFileName() + ".changes")
                     .replaceWithText (juce::String ("<KOVARDELO_CHANGES><change name=\"") + name + "\" time=\"" + time
                                       + "\" value=\"" + value + "\"/></KOVARDELO_CHANGES>"));
}
} // namespace

TEST (ClockAhead, TheChangeMadeLastIsInTheFiles)
{
    struct Case
    {
        const char* what;
        std::function<void (const SettingsTestFolder&)> before;   // base note 48 and controller 20 there first
    };

    const auto writeFiles = [] (const SettingsTestFolder& dir)
    {
        dir.write (dir.settingsFile(), "<KOVARDELO basemidinote=\"48\"/>");
        dir.write (dir.tableFile(), juce::String ("<KOVARDELO_MIDITABLE ") + learnedId + "=\"20\"/>");
    };

    const Case cases[] {
        { "changed while the clock ran two hours ahead, which was then set right", [] (const SettingsTestFolder& dir)
          {
              ASSERT_TRUE (changeInAnotherProcess (dir.folder, twoHours, 48, 20));

              // That clock wrote the files too.
              stampAhead (dir.settingsFile());
              stampAhead (dir.tableFile());
          } },
        { "files stamped two hours ahead", [&] (const SettingsTestFolder& dir)
          {
              writeFiles (dir);
              stampAhead (dir.settingsFile());
              stampAhead (dir.tableFile());
          } },
        { "change times of 9e18", [&] (const SettingsTestFolder& dir)
          {
              writeFiles (dir);
              writeChangeTime (dir.settingsFile(), "basemidinote", "48", "9000000000000000000");
              writeChangeTime (dir.tableFile(), learnedId, "20", "9000000000000000000");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const SettingsTestFolder dir;
        c.before (dir);

        if (::testing::Test::HasFatalFailure())
            return;

        ASSERT_EQ (attribute (dir.settingsFile(), "basemidinote"), "48");
        ASSERT_TRUE (changeInAnotherProcess (dir.folder, 0, 72, 30));

        EXPECT_EQ (attribute (dir.settingsFile(), "basemidinote"), juce::String ("72"));
        EXPECT_EQ (attribute (dir.tableFile(), learnedId), juce::String ("30"));
    }
}
