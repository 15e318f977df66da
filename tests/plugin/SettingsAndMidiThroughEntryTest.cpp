// The built plug-in through VSTPluginMain with the user's home on a fresh folder: the
// per-user files on first start, learned controllers, the MIDI transposer and retrigger
// notes. The plug-in's message thread runs its timers (on Windows the host's thread, whose
// messages the waits dispatch); the tests wait for their effect.

#include <gtest/gtest.h>

#include "KoPluginMessages.h"
#include "common/KoTestHome.h"
#include "common/KoTestPlatform.h"
#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
constexpr const char* pluginPath = KO_PLUGIN_PATH;

constexpr int row1Step1NoteIndex = 3;
constexpr int row1TransposeIndex = 123;
constexpr int lfo1DepthIndex = 216;
constexpr int row2Step1ValueIndex = 124;
constexpr int row2TargetMainIndex = 164;
constexpr int row2TargetControllerIndex = 167;
constexpr int midiTransposeIndex = 233;

struct ThroughEntry : ::testing::Test
{
    KoScopedTestHome home;
    KoVstHost host;

    ~ThroughEntry() override { host.close(); }

    juce::File settingsFolder() const { return juce::File (home.applicationDataFolder()).getChildFile ("KO-Plugins"); }

    void writeFile (const char* name, const juce::String& text) const
    {
        settingsFolder().createDirectory();
        ASSERT_TRUE (settingsFolder().getChildFile (name).replaceWithText (text));
    }

    void load() { ASSERT_TRUE (host.load (pluginPath)) << host.getError(); }

    static bool eventually (const std::function<bool()>& condition)   { return koPluginEventually (condition); }
};

bool automatedByPlugin (const KoVstHost& host, int index)
{
    for (const auto& record : host.getAutomation())
        if (record.index == index)
            return true;

    return false;
}
} // namespace

TEST_F (ThroughEntry, AFirstStartCreatesBothFiles)
{
    load();

    auto settings = juce::parseXML (settingsFolder().getChildFile ("KO-VARDELO.settings"));
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTagName(), "KOVARDELO");

    juce::StringArray names;

    for (int i = 0; i < settings->getNumAttributes(); ++i)
        names.add (settings->getAttributeName (i));

    EXPECT_EQ (names, (juce::StringArray { "presetLocation", "window_width", "window_height", "midisettings_transpassignednote",
                                           "skincolor", "midisettings_retriggernote1", "midisettings_retriggernote2",
                                           "midisettings_retriggernote3", "basemidinote" }));
    EXPECT_EQ (settings->getStringAttribute ("presetLocation"), juce::File (home.documentsFolder()).getChildFile ("KO-Plugins/KO-VARDELO").getFullPathName());

    auto table = juce::parseXML (settingsFolder().getChildFile ("KO-VARDELO.miditable"));
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->getTagName(), "KOVARDELO_MIDITABLE");
    EXPECT_EQ (table->getNumAttributes(), 0);
}

TEST_F (ThroughEntry, ALearnedControllerMovesItsParameterWithoutTellingTheHost)
{
    writeFile ("KO-VARDELO.miditable", "<KOVARDELO_MIDITABLE vardelo_lfo1_depth=\"7\"/>");
    load();
    KoTransportPlayer player (host, {});

    host.queueMidiIn (juce::MidiMessage::controllerEvent (3, 7, 127), 10);
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return host.getParameter (lfo1DepthIndex) == 1.0f; }));

    host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 8, 127), 1);   // not learned
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return host.getParameter (lfo1DepthIndex) == 0.0f; }));

    EXPECT_FALSE (automatedByPlugin (host, lfo1DepthIndex));
    EXPECT_TRUE (player.getEvents().empty());   // incoming MIDI is not passed through
}

// A value row's step has 128 whole values, shown 0 to 127: a learned controller's value v,
// and the host's normalised v / 127, land on v, shown to the host and sent by the row.
TEST_F (ThroughEntry, ControllerAndHostValuesLandOnTheWholeNumbersTheyName)
{
    writeFile ("KO-VARDELO.miditable", "<KOVARDELO_MIDITABLE vardelo_row2_step1val=\"20\"/>");
    load();
    host.setParameter (row2TargetMainIndex, 0.75f);                   // CC
    host.setParameter (row2TargetControllerIndex, 74.0f / 128.0f);    // controller 74
    KoTransportPlayer player (host, {});

    // The row's first step, sent where the transport starts.
    const auto rowSends = [&]
    {
        player.clearEvents();
        player.jump (0.0);
        player.play();
        player.processBlock();
        player.stop();
        player.processBlock();

        for (const auto& e : player.getEvents())
            if (e.message.isControllerOfType (74))
                return e.message.getControllerValue();

        return -1;
    };

    // A learned controller's value is written on the message thread. Each value here differs
    // from the one before it (the step starts at 38, none of them), so the first wait sees it
    // land; the second waits until the row plays it, when the message thread is done with it.
    // The host writes only then: its write and the controller's at once could leave the row
    // playing one and the parameter showing the other (the framework's tree passes its
    // listeners a value read before the other write).
    host.setParameter (row2Step1ValueIndex, 0.3f);

    for (int v : { 0, 1, 2, 63, 64, 100, 126, 127 })
    {
        SCOPED_TRACE (v);
        host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 20, v), 0);
        player.processBlock();
        EXPECT_TRUE (eventually ([&] { return host.getParameter (row2Step1ValueIndex) == (float) v / 127.0f; }));
        EXPECT_EQ (host.getParameterDisplay (row2Step1ValueIndex), std::to_string (v));
        int sent = -1;
        EXPECT_TRUE (eventually ([&] { return (sent = rowSends()) == v; })) << "sent " << sent;

        host.setParameter (row2Step1ValueIndex, 0.5f);
        host.setParameter (row2Step1ValueIndex, (float) v / 127.0f);
        EXPECT_EQ (host.getParameterDisplay (row2Step1ValueIndex), std::to_string (v));
        EXPECT_EQ (rowSends(), v);
    }
}

TEST_F (ThroughEntry, TransposerNotes)
{
    load();
    KoTransportPlayer player (host, {});
    host.setParameter (midiTransposeIndex, 1.0f);
    player.play();
    player.processBlock();   // the switch is taken in playing blocks

    const auto transpose = [&] { return host.getParameter (row1TransposeIndex) * 24.0f; };

    host.queueMidiIn (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 5);
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return std::abs (transpose() - 19.0f) < 1.0e-4f; }));

    // Two in one block: the later wins; a velocity of 0 is no note-on.
    host.queueMidiIn (juce::MidiMessage::noteOn (2, 50, (juce::uint8) 100), 3);
    host.queueMidiIn (juce::MidiMessage::noteOn (2, 70, (juce::uint8) 100), 9);
    host.queueMidiIn (juce::MidiMessage::noteOn (2, 48, (juce::uint8) 0), 20);
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return std::abs (transpose() - 22.0f) < 1.0e-4f; }));

    // A note outside the window is no transposer note: a later one in its block does not
    // win over one inside.
    host.queueMidiIn (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    host.queueMidiIn (juce::MidiMessage::noteOn (1, 73, (juce::uint8) 100), 7);   // outside the window
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return std::abs (transpose() - 22.0f) > 1.0e-4f; }));
    EXPECT_NEAR (transpose(), 13.0f, 1.0e-4f);
}

TEST_F (ThroughEntry, ARetriggerNoteRestartsRowOne)
{
    writeFile ("KO-VARDELO.settings", "<KOVARDELO midisettings_retriggernote1=\"36\" midisettings_retriggernote2=\"-1\""
                                      " midisettings_retriggernote3=\"-1\" midisettings_transpassignednote=\"60\"/>");
    load();
    host.setParameter (row1Step1NoteIndex, 1.0f);   // step 1 sounds apart from the others
    KoTransportPlayer player (host, { 44100.0, 512, 120.0 });
    player.play();
    player.processBlocks (48);   // steps 1 to 5 of the sixteenths

    std::vector<int> notes;

    for (const auto& e : player.getEvents())
        if (e.message.isNoteOn())
            notes.push_back (e.message.getNoteNumber());

    ASSERT_EQ (notes.size(), 5u);
    const int first = notes[0], other = notes[1];
    ASSERT_NE (first, other);

    player.clearEvents();
    host.queueMidiIn (juce::MidiMessage::noteOn (7, 36, (juce::uint8) 90), 0);
    player.processBlocks (12);

    int next = -1;

    for (const auto& e : player.getEvents())
    {
        if (e.message.isNoteOn())
        {
            next = e.message.getNoteNumber();
            break;
        }
    }

    EXPECT_EQ (next, first);   // without the restart, step 6 would sound `other`
}

namespace
{
// The attributes of an XML file's root, or nothing when it does not parse.
juce::StringPairArray attributesOf (const juce::File& file)
{
    juce::StringPairArray pairs;

    if (const auto root = juce::parseXML (file))
        for (int i = 0; i < root->getNumAttributes(); ++i)
            pairs.set (root->getAttributeName (i), root->getAttributeValue (i));

    return pairs;
}
} // namespace

// A read-only settings file is not replaced, and stays read-only: the loader's correction
// waits until the file takes it. A settings file and a table that are links stay links: the
// files they point to are rewritten.
TEST_F (ThroughEntry, ReadOnlyFilesAreLeftAloneAndLinksWrittenThrough)
{
    const juce::String settings ("<KOVARDELO midisettings_transpassignednote=\"200\" basemidinote=\"48\"/>");

    {
        SCOPED_TRACE ("read-only");
        writeFile ("KO-VARDELO.settings", settings);
        const auto file = settingsFolder().getChildFile ("KO-VARDELO.settings");
        ASSERT_TRUE (file.setReadOnly (true));

        load();
        EXPECT_EQ (file.loadFileAsString(), settings);
        EXPECT_TRUE (koIsReadOnly (file.getFullPathName().toStdString())) << "made writable";

        // Made writable, the file takes the kept correction with the next retry.
        ASSERT_TRUE (file.setReadOnly (false));
        EXPECT_TRUE (eventually ([&] { return attributesOf (file)["midisettings_transpassignednote"] == "60"; }));
        EXPECT_EQ (attributesOf (file)["basemidinote"], "48");
        host.close();
    }

    // Wine (8) makes no symbolic links.
    if (! koTestsUnderWine)
    {
        SCOPED_TRACE ("links");
        const auto elsewhere = juce::File (home.getFolder()).getChildFile ("synced");
        ASSERT_TRUE (elsewhere.createDirectory());
        const auto settingsTarget = elsewhere.getChildFile ("mine.settings");
        const auto tableTarget = elsewhere.getChildFile ("mine.miditable");
        ASSERT_TRUE (settingsTarget.replaceWithText (settings));
        ASSERT_TRUE (tableTarget.replaceWithText ("<KOVARDELO_MIDITABLE vardelo_lfo1_depth=\"7\" vardelo_lfo1_ra"));   // cut short

        const auto settingsLink = settingsFolder().getChildFile ("KO-VARDELO.settings");
        const auto tableLink = settingsFolder().getChildFile ("KO-VARDELO.miditable");
        ASSERT_TRUE (settingsLink.deleteFile());
        ASSERT_TRUE (tableLink.deleteFile());
        ASSERT_TRUE (settingsTarget.createSymbolicLink (settingsLink, true));
        ASSERT_TRUE (tableTarget.createSymbolicLink (tableLink, true));

        load();
        EXPECT_TRUE (settingsLink.isSymbolicLink());
        EXPECT_TRUE (tableLink.isSymbolicLink());
        EXPECT_EQ (attributesOf (settingsTarget)["midisettings_transpassignednote"], "60");
        EXPECT_EQ (attributesOf (tableTarget)["vardelo_lfo1_depth"], "7");

        // The damaged table is kept beside the file it was.
        EXPECT_TRUE (elsewhere.getChildFile ("mine.miditable.damaged").existsAsFile());

        KoTransportPlayer player (host, {});
        host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
        player.processBlock();
        EXPECT_TRUE (eventually ([&] { return host.getParameter (lfo1DepthIndex) == 1.0f; }));
    }
}

// A damaged settings file or table (cut short, as a full disk or a crash of another program
// leaves it) is kept beside the new one, which keeps what could still be read from it.
TEST_F (ThroughEntry, DamagedFilesAreKeptAndWhatIsReadableStays)
{
    const auto presets = juce::File (home.getFolder()).getChildFile (juce::String::fromUTF8 ("Pr\xc3\xa9sets")).getFullPathName();
    const auto settingsText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KOVARDELO presetLocation=\"" + presets
                              + "\" window_width=\"900\" window_height=\"546\" midisettings_transpassignednote=\"48\" skincolor=\"2\""
                                " midisettings_retriggernote1=\"36\" midisettings_retrigger";
    const juce::String tableText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KOVARDELO_MIDITABLE vardelo_lfo1_depth=\"7\" vardelo_row1_step1note=\"1");
    writeFile ("KO-VARDELO.settings", settingsText);
    writeFile ("KO-VARDELO.miditable", tableText);
    const auto settingsBefore = settingsFolder().getChildFile ("KO-VARDELO.settings").loadFileAsString();
    const auto tableBefore = settingsFolder().getChildFile ("KO-VARDELO.miditable").loadFileAsString();

    load();

    const auto settings = attributesOf (settingsFolder().getChildFile ("KO-VARDELO.settings"));
    EXPECT_EQ (settings["presetLocation"], presets);
    EXPECT_EQ (settings["window_width"], "900");
    EXPECT_EQ (settings["skincolor"], "2");
    EXPECT_EQ (settings["midisettings_retriggernote1"], "36");
    EXPECT_EQ (settings["midisettings_retriggernote2"], "-1");   // lost: the new file's value
    EXPECT_EQ (settings["basemidinote"], "36");

    const auto table = attributesOf (settingsFolder().getChildFile ("KO-VARDELO.miditable"));
    EXPECT_EQ (table.size(), 1);
    EXPECT_EQ (table["vardelo_lfo1_depth"], "7");

    EXPECT_EQ (settingsFolder().getChildFile ("KO-VARDELO.settings.damaged").loadFileAsString(), settingsBefore);
    EXPECT_EQ (settingsFolder().getChildFile ("KO-VARDELO.miditable.damaged").loadFileAsString(), tableBefore);

    // The binding that was read works.
    KoTransportPlayer player (host, {});
    host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    player.processBlock();
    EXPECT_TRUE (eventually ([&] { return host.getParameter (lfo1DepthIndex) == 1.0f; }));

    // A later damage replaces the earlier copy.
    host.close();
    writeFile ("KO-VARDELO.settings", "<KOVARDELO skincolor=\"4\"");
    load();
    EXPECT_EQ (settingsFolder().getChildFile ("KO-VARDELO.settings.damaged").loadFileAsString(), "<KOVARDELO skincolor=\"4\"");
    EXPECT_EQ (attributesOf (settingsFolder().getChildFile ("KO-VARDELO.settings"))["skincolor"], "4");
}
