// The per-user settings file: creation on first start, read rules and fallbacks for
// corrupt and hostile files, the writers, instances sharing one file, and whole-file writes.
#include "SettingsTestFolder.h"
#include "common/KoTestMessageLoop.h"
#include "common/KoTestPlatform.h"
#include "core/KoMidiLearnHandler.h"
#include "core/KoPluginStateHandler.h"
#include "core/KovardeloAudioProcessor.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <thread>

namespace
{
using Attributes = std::vector<std::pair<juce::String, juce::String>>;

struct SettingsFile : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    SettingsTestFolder dir;

    std::unique_ptr<KoPluginStateHandler> load()
    {
        auto h = std::make_unique<KoPluginStateHandler>();
        h->loadSettings();
        h->startMessageThreadWork();
        return h;
    }

    juce::String attribute (const char* name) const
    {
        auto root = SettingsTestFolder::read (dir.settingsFile());
        return root != nullptr ? root->getStringAttribute (name, "<missing>") : "<no file>";
    }

    static juce::String documentsPresetFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("KO-Plugins/KO-VARDELO").getFullPathName();
    }
};

const juce::StringArray loaderOrder { "presetLocation", "window_width", "window_height", "midisettings_transpassignednote",
                                      "skincolor", "midisettings_retriggernote1", "midisettings_retriggernote2",
                                      "midisettings_retriggernote3", "basemidinote" };
} // namespace

TEST_F (SettingsFile, FirstStartCreatesTheFolderAndBothFiles)
{
    ASSERT_FALSE (dir.folder.exists());

    auto h = load();
    KoMidiLearnHandler learn;
    learn.loadMidiTable();

    const Attributes expected { { "presetLocation", documentsPresetFolder() },
                                { "window_width", "1126" },
                                { "window_height", "684" },
                                { "midisettings_transpassignednote", "60" },
                                { "skincolor", "0" },
                                { "midisettings_retriggernote1", "-1" },
                                { "midisettings_retriggernote2", "-1" },
                                { "midisettings_retriggernote3", "-1" },
                                { "basemidinote", "36" } };
    EXPECT_EQ (SettingsTestFolder::attributes (dir.settingsFile()), expected);
    EXPECT_TRUE (documentsPresetFolder().endsWith (juce::File::getSeparatorString() + "KO-Plugins" + juce::File::getSeparatorString() + "KO-VARDELO"));
    EXPECT_EQ (h->getPresetFolder(), documentsPresetFolder());
    EXPECT_EQ (h->getWindowSize(), (KoWindowSize { 1126, 684 }));

    const auto text = dir.settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.contains ("DOCTYPE"));
    EXPECT_EQ (SettingsTestFolder::read (dir.settingsFile())->getTagName(), "KOVARDELO");

    auto table = SettingsTestFolder::read (dir.tableFile());
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->getTagName(), "KOVARDELO_MIDITABLE");
    EXPECT_EQ (table->getNumAttributes(), 0);
}

TEST_F (SettingsFile, LoadingAgainLeavesAnUnchangedFileAloneAndRewritesACorrectedOne)
{
    auto inodeOf = [] (const juce::File& f) { return koFileIdentity (f.getFullPathName().toStdString()); };

    load();
    const auto text = dir.settingsFile().loadFileAsString();
    const auto inode = inodeOf (dir.settingsFile());
    ASSERT_NE (inode, 0u);

    load();   // nothing to correct: the same bytes, so no new file replaces it
    EXPECT_EQ (inodeOf (dir.settingsFile()), inode);
    EXPECT_EQ (dir.settingsFile().loadFileAsString(), text);

    ASSERT_TRUE (dir.settingsFile().replaceWithText (text.replace ("window_width=\"1126\"", "window_width=\"5\"")));
    const auto edited = inodeOf (dir.settingsFile());
    load();   // the window size is limited and written back
    EXPECT_NE (inodeOf (dir.settingsFile()), edited);
    EXPECT_TRUE (dir.settingsFile().loadFileAsString().contains ("window_width=\"500\""));
}

// What a settings file holds, what the handler takes from it, and what is in the file
// after loading (written back or left alone; "<missing>" for an attribute not there).
struct FileCase
{
    const char* what;
    juce::String text;
    int centre, retrigger1, retrigger2, retrigger3, base, skin;
    KoWindowSize size;
    Attributes fileAfter;
};

TEST_F (SettingsFile, CorruptAndHostileFilesGetTheFallbacks)
{
    const auto settings = [] (const char* attrs) { return juce::String ("<KOVARDELO ") + attrs + "/>"; };
    const Attributes recreated { { "presetLocation", documentsPresetFolder() }, { "midisettings_retriggernote1", "-1" }, { "window_width", "1126" } };

    const std::vector<FileCase> cases {
        { "not XML", "this is not a settings file", 60, -1, -1, -1, 36, 0, { 1126, 684 }, recreated },
        { "empty file", "", 60, -1, -1, -1, 36, 0, { 1126, 684 }, recreated },
        { "larger than any settings file", settings (("pad=\"" + juce::String::repeatedString ("x", 1 << 20) + "\" skincolor=\"3\"").toRawUTF8()),
          60, -1, -1, -1, 36, 0, { 1126, 684 }, recreated },
        { "another root tag is read all the same",
          "<OTHER window_width=\"800\" window_height=\"486\" skincolor=\"2\" midisettings_transpassignednote=\"48\" basemidinote=\"24\""
          " midisettings_retriggernote1=\"1\" midisettings_retriggernote2=\"2\" midisettings_retriggernote3=\"3\"/>",
          48, 1, 2, 3, 24, 2, { 800, 486 }, { { "window_width", "800" }, { "skincolor", "2" } } },
        { "missing attributes", settings (""), 0, 0, 0, 0, 36, 0, { 1126, 684 },
          { { "window_width", "1126" }, { "window_height", "684" }, { "midisettings_transpassignednote", "<missing>" }, { "basemidinote", "<missing>" } } },
        { "notes out of range",
          settings ("midisettings_transpassignednote=\"200\" midisettings_retriggernote1=\"-1\" midisettings_retriggernote2=\"-5\" midisettings_retriggernote3=\"128\""),
          60, -1, -1, -1, 36, 0, { 1126, 684 },
          { { "midisettings_transpassignednote", "60" }, { "midisettings_retriggernote2", "-1" }, { "midisettings_retriggernote3", "-1" } } },
        { "notes that are no whole numbers, or too long for one",
          settings ("midisettings_transpassignednote=\"abc\" midisettings_retriggernote1=\"12.5\" midisettings_retriggernote2=\"4294967332\" midisettings_retriggernote3=\" 64 \""),
          60, -1, -1, 64, 36, 0, { 1126, 684 },
          { { "midisettings_transpassignednote", "60" }, { "midisettings_retriggernote1", "-1" }, { "midisettings_retriggernote2", "-1" }, { "midisettings_retriggernote3", " 64 " } } },
        { "huge base note and colour theme", settings ("basemidinote=\"100000000000\" skincolor=\"99999999999\""),
          0, 0, 0, 0, 127, INT_MAX, { 1126, 684 }, { { "basemidinote", "100000000000" }, { "skincolor", "99999999999" } } },
        { "negative base note and colour theme", settings ("basemidinote=\"-20\" skincolor=\"-1\""), 0, 0, 0, 0, 0, -1, { 1126, 684 }, {} },
        { "zero width", settings ("window_width=\"0\" window_height=\"900\""), 0, 0, 0, 0, 36, 0, { 1126, 684 },
          { { "window_width", "1126" }, { "window_height", "684" } } },
        { "width that is no number", settings ("window_width=\"wide\" window_height=\"900\""), 0, 0, 0, 0, 36, 0, { 1126, 684 }, { { "window_width", "1126" } } },
        { "too small", settings ("window_width=\"200\" window_height=\"100\""), 0, 0, 0, 0, 36, 0, { 500, 304 },
          { { "window_width", "500" }, { "window_height", "304" } } },
        { "too large", settings ("window_width=\"20000\" window_height=\"99999999999\""), 0, 0, 0, 0, 36, 0, { 6260, 3800 }, { { "window_width", "6260" } } },
        { "off the aspect ratio", settings ("window_width=\"100000\" window_height=\"684\""), 0, 0, 0, 0, 36, 0, { 1127, 684 }, { { "window_width", "1127" } } },
        { "height missing", settings ("window_width=\"1252\""), 0, 0, 0, 0, 36, 0, { 1252, 760 }, { { "window_height", "760" } } },
        { "size in range is kept", settings ("window_width=\"1000\" window_height=\"608\""), 0, 0, 0, 0, 36, 0, { 1000, 608 }, { { "window_width", "1000" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dir.write (dir.settingsFile(), c.text);

        auto h = load();
        EXPECT_EQ (h->getTransposeAssignedNote(), c.centre);
        EXPECT_EQ (h->getRetriggerNote (0), c.retrigger1);
        EXPECT_EQ (h->getRetriggerNote (1), c.retrigger2);
        EXPECT_EQ (h->getRetriggerNote (2), c.retrigger3);
        EXPECT_EQ (h->getBaseMidiNote(), c.base);
        EXPECT_EQ (h->getSkinColor(), c.skin);
        EXPECT_EQ (h->getWindowSize(), c.size);

        for (const auto& [name, value] : c.fileAfter)
            EXPECT_EQ (attribute (name.toRawUTF8()), value) << name;
    }
}

// Text that must not reach the XML parser: nested deep enough to overflow the stack, or
// no valid UTF-8 (a sequence cut short at the end made the parser read past the text).
// Both files treat such text as damaged: what came whole before the damage is read, the
// file is written anew and the damaged one kept beside it.
TEST_F (SettingsFile, FilesNestedTooDeepOrNotUtf8AreDamaged)
{
    const std::string settings = "<KOVARDELO skincolor=\"3\" basemidinote=\"40\"";
    const std::string table = "<KOVARDELO_MIDITABLE vardelo_lfo1_rate=\"7\"";

    // Each file's text: before, the file's start tag up to its attributes, after, then
    // "<a>" repeated.
    struct Case
    {
        const char* what;
        std::string before, after;
        int nesting = 0;
    };

    const std::vector<Case> cases {
        { "nested 300000 levels deep", "", ">", 300000 },
        { "UTF-8 cut short at the end", "", "/>\xf0\x9f\x98" },
        { "a lone continuation byte", "", "/>\x80" },
        { "an overlong form", "", " x=\"\xc0\xbc\"/>" },
        { "a surrogate half", "", " x=\"\xed\xa0\x80\"/>" },
        { "a zero byte", "", std::string ("/>\0<b/>", 6) },
        { "a document type", "<!DOCTYPE KOVARDELO>", "/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = [&c] (const std::string& start)
        {
            auto t = c.before + start + c.after;

            for (int i = 0; i < c.nesting; ++i)
                t += "<a>";

            return t;
        };

        dir.folder.createDirectory();
        const auto settingsText = text (settings);
        const auto tableText = text (table);
        ASSERT_TRUE (dir.settingsFile().replaceWithData (settingsText.data(), settingsText.size()));
        ASSERT_TRUE (dir.tableFile().replaceWithData (tableText.data(), tableText.size()));

        // The attributes before the damage are read; each file is written anew, its damaged
        // text kept beside it.
        auto h = load();
        EXPECT_EQ (h->getSkinColor(), 3);
        EXPECT_EQ (h->getBaseMidiNote(), 40);
        EXPECT_EQ (attribute ("skincolor"), "3");
        EXPECT_EQ (attribute ("window_width"), "1126");

        KoMidiLearnHandler learn;
        learn.addLearnableId ("vardelo_lfo1_rate");
        learn.loadMidiTable();
        EXPECT_EQ (learn.findAssignedController ("vardelo_lfo1_rate"), 7);
        EXPECT_EQ (SettingsTestFolder::attributes (dir.tableFile()).size(), 1u);
        EXPECT_LT (dir.tableFile().getSize(), 100);

        for (const auto& [file, original] : { std::pair (dir.settingsFile(), settingsText), std::pair (dir.tableFile(), tableText) })
        {
            juce::MemoryBlock kept;
            ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".damaged").loadFileAsData (kept));
            EXPECT_TRUE (kept.matches (original.data(), original.size()));
        }
    }
}

TEST_F (SettingsFile, ADamagedFilesSizeIsWrittenBackAsTheInstanceUsesIt)
{
    // The width survives the damage, the height does not: the size the instance makes of
    // them is what the new file holds, so the next instance starts with it.
    const std::string text = "<KOVARDELO window_width=\"200\" skincolor=\"2\" window_height";
    dir.folder.createDirectory();
    ASSERT_TRUE (dir.settingsFile().replaceWithData (text.data(), text.size()));

    auto h = load();
    EXPECT_EQ (h->getSkinColor(), 2);
    EXPECT_EQ (attribute ("window_width"), juce::String (h->getWindowSize().width));
    EXPECT_EQ (attribute ("window_height"), juce::String (h->getWindowSize().height));
}

TEST_F (SettingsFile, ExternalEntitiesAreNotRead)
{
    const auto secret = dir.temp.folder.getChildFile ("secret.txt");
    secret.replaceWithText ("SECRET-TEXT");
    dir.write (dir.settingsFile(), "<!DOCTYPE KOVARDELO [<!ENTITY x SYSTEM \"" + secret.getFullPathName() + "\">]>"
                                   "<KOVARDELO presetLocation=\"&x;\" skincolor=\"4\"/>");

    auto h = load();
    EXPECT_FALSE (h->getPresetFolder().contains ("SECRET"));
    EXPECT_FALSE (dir.settingsFile().loadFileAsString().contains ("SECRET"));
}

TEST_F (SettingsFile, EachSetterWritesItsAttributeAndKeepsOtherInstancesValues)
{
    auto a = load();
    auto b = load();

    a->setSkinColor (3);
    b->setRetriggerNote (1, 36);
    b->setWindowSize (800, 486);
    a->setTransposeAssignedNote (48);
    b->setBaseMidiNote (24);
    a->setRetriggerNote (2, 40);
    a->savePresetFolder ("/music/presets");
    b->setRetriggerNote (7, 50);   // no such row: nothing

    const Attributes expected { { "presetLocation", "/music/presets" },
                                { "window_width", "800" },
                                { "window_height", "486" },
                                { "midisettings_transpassignednote", "48" },
                                { "skincolor", "3" },
                                { "midisettings_retriggernote1", "-1" },
                                { "midisettings_retriggernote2", "36" },
                                { "midisettings_retriggernote3", "40" },
                                { "basemidinote", "24" } };
    EXPECT_EQ (SettingsTestFolder::attributes (dir.settingsFile()), expected);
    EXPECT_EQ (a->getPresetFolder(), "/music/presets");
    EXPECT_EQ (b->getPresetFolder(), documentsPresetFolder());   // not watched

    auto c = load();
    EXPECT_EQ (c->getSkinColor(), 3);
    EXPECT_EQ (c->getRetriggerNote (1), 36);
    EXPECT_EQ (c->getRetriggerNote (2), 40);
    EXPECT_EQ (c->getTransposeAssignedNote(), 48);
    EXPECT_EQ (c->getBaseMidiNote(), 24);
    EXPECT_EQ (c->getWindowSize(), (KoWindowSize { 800, 486 }));
    EXPECT_EQ (c->getPresetFolder(), "/music/presets");

    // saveSettings itself writes all of this instance's note settings and its colour.
    b->saveSettings();
    EXPECT_EQ (attribute ("skincolor"), "0");
    EXPECT_EQ (attribute ("midisettings_transpassignednote"), "60");
}

// Each writer on a missing file creates a whole new one, with its own set of attributes.
TEST_F (SettingsFile, WritersRecreateAMissingFile)
{
    struct WriterCase
    {
        const char* what;
        std::function<void (KoPluginStateHandler&)> write;
        juce::StringArray order;
        juce::String presetFolderAfter;
        juce::String retrigger1After;
    };

    const std::vector<WriterCase> cases {
        { "saveSettings", [] (KoPluginStateHandler& h) { h.saveSettings(); },
          { "presetLocation", "window_width", "window_height", "midisettings_transpassignednote", "skincolor", "basemidinote",
            "midisettings_retriggernote1", "midisettings_retriggernote2", "midisettings_retriggernote3" },
          documentsPresetFolder(), "12" },
        { "a setter", [] (KoPluginStateHandler& h) { h.setSkinColor (2); },
          { "presetLocation", "window_width", "window_height", "midisettings_transpassignednote", "skincolor", "basemidinote",
            "midisettings_retriggernote1", "midisettings_retriggernote2", "midisettings_retriggernote3" },
          documentsPresetFolder(), "12" },
        { "setWindowSize", [] (KoPluginStateHandler& h) { h.setWindowSize (1000, 608); },
          { "presetLocation", "window_width", "window_height", "midisettings_transpassignednote",
            "midisettings_retriggernote1", "midisettings_retriggernote2", "midisettings_retriggernote3", "basemidinote" },
          documentsPresetFolder(), "-1" },   // "none" whatever this instance holds
        { "savePresetFolder", [] (KoPluginStateHandler& h) { h.savePresetFolder ("/chosen"); },
          { "presetLocation", "window_width", "window_height", "skincolor", "basemidinote", "midisettings_transpassignednote",
            "midisettings_retriggernote1", "midisettings_retriggernote2", "midisettings_retriggernote3" },
          "/chosen", "12" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto h = load();
        h->setRetriggerNote (0, 12);
        h->setPresetFolder ("/somewhere");
        ASSERT_TRUE (dir.settingsFile().deleteFile());

        c.write (*h);
        EXPECT_EQ (SettingsTestFolder::attributeNames (dir.settingsFile()), c.order);
        EXPECT_EQ (h->getPresetFolder(), c.presetFolderAfter);
        EXPECT_EQ (attribute ("midisettings_retriggernote1"), c.retrigger1After);
    }

    // savePresetFolder does not create a missing folder; the choice still holds in memory.
    auto h = load();
    ASSERT_TRUE (dir.folder.deleteRecursively());
    h->savePresetFolder ("/elsewhere");
    EXPECT_FALSE (dir.folder.exists());
    EXPECT_EQ (h->getPresetFolder(), "/elsewhere");
}

// A write that fails (a full disk, or on Windows a reader that never lets go of the file)
// leaves the old file as it was and no temporary file behind.
TEST_F (SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    auto h = load();
    h->setSkinColor (4);
    const auto before = dir.settingsFile().loadFileAsString();

    {
        const KoScopedWriteFailure failure (dir.settingsFile().getFullPathName().toStdString());
        ASSERT_TRUE (failure.isActive());

        h->setSkinColor (1);
        h->setWindowSize (700, 425);
    }

    EXPECT_EQ (dir.settingsFile().loadFileAsString(), before);
    EXPECT_EQ (dir.fileNames(), (juce::StringArray { ".KO-VARDELO.lock", "KO-VARDELO.settings" }));
    EXPECT_EQ (h->getSkinColor(), 1);   // memory keeps the new value

    h->setSkinColor (2);
    EXPECT_EQ (attribute ("skincolor"), "2");
}

// A file that is there but cannot be read (on Windows another program holding it without
// sharing for half a second, on Linux no permission) is not taken for a missing one: a
// setting or binding written meanwhile is not written (no file of defaults replaces the
// user's), a new instance keeps its defaults in memory, and the files keep every value.
// A binding learned meanwhile is written with the next one.
TEST_F (SettingsFile, AFileThatCannotBeReadIsLeftAsItIs)
{
    const juce::StringArray learnable { "vardelo_lfo1_rate", "vardelo_lfo1_depth" };
    const auto newLearnHandler = [&learnable]
    {
        auto learn = std::make_unique<KoMidiLearnHandler>();

        for (const auto& id : learnable)
            learn->addLearnableId (id);

        learn->loadMidiTable();
        return learn;
    };

    auto h = load();
    h->setSkinColor (3);
    h->setBaseMidiNote (24);
    h->setWindowSize (800, 486);
    auto learn = newLearnHandler();
    learn->armLearn ("vardelo_lfo1_rate");
    ASSERT_TRUE (learn->claimArmedLearn());
    learn->assignController (74);

    const auto settingsBefore = dir.settingsFile().loadFileAsString();
    const auto tableBefore = dir.tableFile().loadFileAsString();
    ASSERT_TRUE (tableBefore.contains ("vardelo_lfo1_rate=\"74\""));

    // Runs the action while the file cannot be read; false when it could not be made so.
    const auto whileUnreadable = [] (const juce::File& file, const std::function<void()>& action)
    {
        const KoScopedUnreadableFile unreadable (file.getFullPathName().toStdString(), koWaitLimitMs);

        if (unreadable.isActive())
            action();

        return unreadable.isActive();
    };

    if (! whileUnreadable (dir.settingsFile(), [&] { h->setRetriggerNote (0, 40); }))
        GTEST_SKIP() << "this file system lets the process read a file without permissions";

    ASSERT_TRUE (whileUnreadable (dir.settingsFile(), [&]
    {
        const auto fresh = load();
        EXPECT_EQ (fresh->getSkinColor(), 0);
        EXPECT_EQ (fresh->getBaseMidiNote(), 36);
        EXPECT_EQ (fresh->getWindowSize(), (KoWindowSize { 1126, 684 }));
        EXPECT_EQ (fresh->getPresetFolder(), documentsPresetFolder());
    }));
    ASSERT_TRUE (whileUnreadable (dir.tableFile(), [&]
    {
        learn->armLearn ("vardelo_lfo1_depth");
        ASSERT_TRUE (learn->claimArmedLearn());
        learn->assignController (7);
    }));
    ASSERT_TRUE (whileUnreadable (dir.tableFile(), [&] { EXPECT_EQ (newLearnHandler()->getAssignedId (74), ""); }));

    EXPECT_EQ (dir.settingsFile().loadFileAsString(), settingsBefore);
    EXPECT_EQ (dir.tableFile().loadFileAsString(), tableBefore);
    EXPECT_EQ (h->getRetriggerNote (0), 40);   // memory keeps the new value
    EXPECT_EQ (dir.fileNames(), (juce::StringArray { ".KO-VARDELO.lock", "KO-VARDELO.miditable", "KO-VARDELO.settings" }));

    // Readable again, both files are read and written as before.
    const auto later = load();
    EXPECT_EQ (later->getSkinColor(), 3);
    EXPECT_EQ (later->getWindowSize(), (KoWindowSize { 800, 486 }));
    EXPECT_EQ (newLearnHandler()->getAssignedId (74), "vardelo_lfo1_rate");
    learn->armLearn ("vardelo_lfo1_rate");   // the next binding brings the one learned meanwhile along
    ASSERT_TRUE (learn->claimArmedLearn());
    learn->assignController (75);
    const auto reread = newLearnHandler();
    EXPECT_EQ (reread->getAssignedId (75), "vardelo_lfo1_rate");
    EXPECT_EQ (reread->getAssignedId (7), "vardelo_lfo1_depth");
    EXPECT_EQ (reread->getAssignedId (74), "");
    h->setRetriggerNote (1, 50);
    EXPECT_EQ (attribute ("midisettings_retriggernote2"), "50");
    EXPECT_EQ (attribute ("basemidinote"), "24");
}

// Stand-ins for what keeps a file from being written, let go in the reverse order of taking
// them (two of them may change one setting of the process, or of one folder).
struct Holds
{
    std::vector<std::shared_ptr<void>> items;

    ~Holds()
    {
        while (! items.empty())
            items.pop_back();
    }
};

// What keeps both files from being written while it lives: each file unreadable (held by
// another program, no permission), read-only, or held open by a reader that never lets go
// (on Linux a full disk), or the folder's lock held by a stuck instance.
struct FileFailure
{
    const char* what;
    std::function<bool (Holds& holds, const SettingsTestFolder& dir)> hold;
};

template <typename Hold, typename... Args>
bool holdOnBoth (Holds& holds, const SettingsTestFolder& dir, Args... args)
{
    bool active = true;

    for (const auto& file : { dir.settingsFile(), dir.tableFile() })
    {
        auto h = std::make_shared<Hold> (file.getFullPathName().toStdString(), args...);
        active = active && h->isActive();
        holds.items.push_back (h);
    }

    return active;
}

const std::vector<FileFailure> fileFailures {
    { "unreadable", [] (auto& holds, auto& dir) { return holdOnBoth<KoScopedUnreadableFile> (holds, dir, koWaitLimitMs); } },
    { "read-only", [] (auto& holds, auto& dir) { return holdOnBoth<KoScopedReadOnlyTarget> (holds, dir); } },
    { "not replaceable", [] (auto& holds, auto& dir) { return holdOnBoth<KoScopedWriteFailure> (holds, dir); } },
    { "lock held", [] (auto& holds, auto& dir)
      {
          auto lock = std::make_shared<KoPlatform::FileLock> (dir.folder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString(), 0);
          holds.items.push_back (lock);
          return lock->isLocked();
      } },
};

// A setting or a binding changed while its file cannot be taken is not lost, and nothing
// waits for the file: the change is written with the next write that succeeds, by the
// retry while the instance lives, or when the instance goes. (The window size is written
// by the editor's timer through setWindowSize.)
TEST_F (SettingsFile, ChangesTheFilesCouldNotTakeAreWrittenLater)
{
    enum class WayOut { nextWrite, retry, close };
    int n = 0;

    for (const auto& failure : fileFailures)
    {
        for (const auto way : { WayOut::nextWrite, WayOut::retry, WayOut::close })
        {
            SCOPED_TRACE (juce::String (failure.what) + ", way out " + juce::String ((int) way));
            ++n;
            const int retrigger = 40 + n, width = 800 + 2 * n, height = (int) std::lround (width * 760.0 / 1252.0), controller = 20 + n;
            const auto folder = juce::String::fromUTF8 ("/presets J\xc3\xb6rg \xe9\x9f\xb3 ") + juce::String (n);

            auto p = std::make_unique<KovardeloAudioProcessor>();
            const auto settingsBefore = dir.settingsFile().loadFileAsString();
            const auto tableBefore = dir.tableFile().loadFileAsString();

            {
                Holds holds;
                ASSERT_TRUE (failure.hold (holds, dir));

                p->setRetriggerNote (0, retrigger);
                p->setWindowSize (width, height);
                p->savePresetFolder (folder);
                p->armLearn ("vardelo_lfo1_rate");
                ASSERT_TRUE (p->claimArmedLearn());
                p->assignController (controller);
            }

            EXPECT_EQ (dir.settingsFile().loadFileAsString(), settingsBefore);
            EXPECT_EQ (dir.tableFile().loadFileAsString(), tableBefore);

            switch (way)
            {
                case WayOut::nextWrite:
                    p->setBaseMidiNote (24 + n);
                    p->armLearn ("vardelo_lfo1_depth");
                    ASSERT_TRUE (p->claimArmedLearn());
                    p->assignController (controller + 50);
                    EXPECT_EQ (attribute ("basemidinote"), juce::String (24 + n));
                    break;

                case WayOut::retry:
                    koRunMessageLoop (koWaitLimitMs, [&]
                    {
                        const auto table = SettingsTestFolder::read (dir.tableFile());
                        return attribute ("midisettings_retriggernote1") == juce::String (retrigger)
                            && table != nullptr && table->getIntAttribute ("vardelo_lfo1_rate") == controller;
                    });
                    break;

                case WayOut::close:
                    p.reset();
                    break;
            }

            const KovardeloAudioProcessor next;
            EXPECT_EQ (next.getRetriggerNote (0), retrigger);
            EXPECT_EQ (next.getWindowSize(), (KoWindowSize { width, height }));
            EXPECT_EQ (next.getPresetFolder(), folder);
            EXPECT_EQ (next.getAssignedId (controller), "vardelo_lfo1_rate");

            if (way == WayOut::nextWrite)
                EXPECT_EQ (next.getAssignedId (controller + 50), "vardelo_lfo1_depth");
        }
    }
}

// A write that fails before its instance is whole (a host may build it on any thread) is
// not tried again until the instance has been built; then its retry writes it. (The
// table's handler writes at load only what it found missing or damaged, and holds no
// change then: a failed load write waits for the next change or instance.)
TEST_F (SettingsFile, WritesThatFailBeforeTheInstanceIsBuiltAreRetriedOnceItIs)
{
    ASSERT_TRUE (dir.folder.createDirectory());
    const auto lockFile = dir.folder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString();

    {
        SCOPED_TRACE ("the table's handler");
        KoMidiLearnHandler learn;
        learn.addLearnableId ("vardelo_lfo1_rate");
        learn.loadMidiTable();
        const auto bound = [this]
        {
            const auto table = SettingsTestFolder::read (dir.tableFile());
            return table != nullptr && table->getStringAttribute ("vardelo_lfo1_rate") == "7";
        };

        {
            const KoPlatform::FileLock held (lockFile, 0);
            ASSERT_TRUE (held.isLocked());
            learn.armLearn ("vardelo_lfo1_rate");
            ASSERT_TRUE (learn.claimArmedLearn());
            learn.assignController (7);
        }

        koRunPendingWork (KoSettingsFiles::RetriedWrite::retryIntervalMs);
        EXPECT_FALSE (bound()) << "tried again before the instance was built";

        learn.startTableRetries();
        koRunMessageLoop (koWaitLimitMs, bound);
        EXPECT_TRUE (bound());
    }

    {
        SCOPED_TRACE ("the processor, built on a thread of its own");
        std::unique_ptr<KovardeloAudioProcessor> p;

        {
            const KoPlatform::FileLock held (lockFile, 0);
            ASSERT_TRUE (held.isLocked());
            std::atomic<bool> built { false };
            std::thread builder ([&] { p = std::make_unique<KovardeloAudioProcessor>(); built = true; });
            koRunMessageLoop (koWaitLimitMs, [&] { return built.load(); });
            builder.join();
        }

        ASSERT_FALSE (dir.settingsFile().exists());
        koRunMessageLoop (koWaitLimitMs, [&] { return dir.settingsFile().existsAsFile(); });
        EXPECT_EQ (attribute ("window_width"), "1126");
    }
}

// A damaged file is copied once: a write that then fails (the file read-only) and is tried
// again every second leaves the copy as it is. An earlier copy that is read-only is left as
// it is and keeps nothing from being written: the damaged file is copied beside it.
TEST_F (SettingsFile, ADamagedFileIsCopiedOnceAndAReadOnlyEarlierCopyStopsNothing)
{
    struct Case
    {
        const char* what;
        juce::File file;
        juce::String damaged;
        std::function<std::shared_ptr<void>()> load;   // an instance that reads the file, retries started
        std::function<bool()> rewritten;               // the file written anew from what was readable
    };

    const std::vector<Case> cases {
        { "settings", dir.settingsFile(), "<KOVARDELO skincolor=\"3\"", [this] { return std::shared_ptr<void> (load()); },
          [this] { return attribute ("skincolor") == "3" && attribute ("window_width") == "1126"; } },
        // (The table's handler writes no damaged file again without a change: it binds one.)
        { "table", dir.tableFile(), "<KOVARDELO_MIDITABLE vardelo_lfo1_depth=\"5\"",
          []
          {
              auto learn = std::make_shared<KoMidiLearnHandler>();
              learn->addLearnableId ("vardelo_lfo1_rate");
              learn->addLearnableId ("vardelo_lfo1_depth");
              learn->loadMidiTable();
              learn->startTableRetries();
              learn->armLearn ("vardelo_lfo1_rate");
              EXPECT_TRUE (learn->claimArmedLearn());
              learn->assignController (7);
              return std::shared_ptr<void> (learn);
          },
          [this]
          {
              const auto table = KoSettingsFiles::read (dir.tableFile());
              return ! table.damaged && table.root != nullptr && table.root->getStringAttribute ("vardelo_lfo1_depth") == "5"
                     && table.root->getStringAttribute ("vardelo_lfo1_rate") == "7";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto copy = c.file.getSiblingFile (c.file.getFileName() + ".damaged");
        const auto nextCopy = c.file.getSiblingFile (c.file.getFileName() + ".damaged-2");
        dir.write (c.file, c.damaged);
        std::shared_ptr<void> instance;

        {
            const KoScopedReadOnlyTarget readOnly (c.file.getFullPathName().toStdString());
            ASSERT_TRUE (readOnly.isActive());
            instance = c.load();
            ASSERT_EQ (copy.loadFileAsString(), c.damaged);
            const auto copied = koFileIdentity (copy.getFullPathName().toStdString());

            koRunPendingWork (KoSettingsFiles::RetriedWrite::retryIntervalMs);
            EXPECT_FALSE (c.rewritten());
            EXPECT_EQ (koFileIdentity (copy.getFullPathName().toStdString()), copied) << "copied again";
        }

        // Writable again, the file takes the retry; the copy stays.
        koRunMessageLoop (koWaitLimitMs, c.rewritten);
        EXPECT_TRUE (c.rewritten());
        EXPECT_EQ (copy.loadFileAsString(), c.damaged);
        instance.reset();

        // Damaged again, with a read-only copy of other bytes beside it.
        dir.write (c.file, c.damaged);
        dir.write (copy, "an earlier copy");

        {
            const KoScopedReadOnlyTarget readOnlyCopy (copy.getFullPathName().toStdString());
            ASSERT_TRUE (readOnlyCopy.isActive());
            instance = c.load();
            EXPECT_TRUE (c.rewritten());
            EXPECT_EQ (copy.loadFileAsString(), "an earlier copy");
            EXPECT_EQ (nextCopy.loadFileAsString(), c.damaged);
            instance.reset();
        }
    }
}

// Replacing a file: a target that another program holds for a moment is replaced when it
// lets go, and one that no wait makes replaceable (read-only) is refused at once, however
// long the writer would wait for a passing cause.
TEST (FileReplace, AHeldTargetIsWaitedForAndAReadOnlyOneRefusedAtOnce)
{
    TempFolder temp;
    const auto target = temp.path ("target.settings"), source = temp.path ("new.settings");
    ASSERT_TRUE (temp.folder.getChildFile ("target.settings").replaceWithText ("old"));
    ASSERT_TRUE (temp.folder.getChildFile ("new.settings").replaceWithText ("new"));
    constexpr int tenMinutes = 600000;

    {
        const KoScopedReadOnlyTarget readOnly (target);
        ASSERT_TRUE (readOnly.isActive());
        EXPECT_EQ (KoPlatform::replaceFile (source, target, tenMinutes), KoPlatform::ReplaceResult::refused);
    }

    if (koFilesCanBeHeld)
    {
        const KoScopedUnreadableFile held (target, 100);
        EXPECT_EQ (KoPlatform::replaceFile (source, target, tenMinutes), KoPlatform::ReplaceResult::replaced);
    }
    else
    {
        // (Nothing holds a file here: a file without permissions is read-only, refused above.)
        EXPECT_EQ (KoPlatform::replaceFile (source, target, tenMinutes), KoPlatform::ReplaceResult::replaced);
    }

    EXPECT_EQ (temp.folder.getChildFile ("target.settings").loadFileAsString(), "new");
    EXPECT_FALSE (temp.folder.getChildFile ("new.settings").exists());
}

// A process killed while writing leaves its temporary file beside the target. The next
// write into the folder removes those of ours whose writer is gone or that are too old to
// belong to a write under way, and nothing else.
TEST_F (SettingsFile, StaleTemporaryFilesAreRemovedByTheNextWrite)
{
    const juce::String self (KoPlatform::currentProcessId());
    const juce::String live (koOtherLiveProcessId());
    const juce::String gone ("2147483646");   // beyond any process id
    const juce::StringArray stale { "KO-VARDELO.settings.tmp-" + gone + "-0-0", "KO-VARDELO.miditable.tmp-" + gone + "-17-2",
                                    "KO-VARDELO.settings.tmp-" + live + "-3-0" };   // a live process, but an hour old
    const juce::StringArray kept { "KO-VARDELO.settings.tmp-" + self + "-99-0",    // perhaps being written now
                                   "KO-VARDELO.miditable.tmp-" + live + "-4-0",    // a live process, just now
                                   "other.settings.tmp-" + gone + "-0-0", "KO-VARDELO.settings.tmp-" + gone + "-x-0",
                                   "KO-VARDELO.settings.tmp-" + gone + "-1", "KO-VARDELO.settings.bak" };

    ASSERT_NE (live, "0");

    for (const auto& name : stale)
        dir.write (dir.folder.getChildFile (name), "<KOVARDELO");

    for (const auto& name : kept)
        dir.write (dir.folder.getChildFile (name), "<KOVARDELO");

    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    ASSERT_TRUE (dir.folder.getChildFile (stale[2]).setLastModificationTime (anHourAgo));

    auto h = load();   // writes the settings file

    juce::StringArray expected (kept);
    expected.addArray ({ ".KO-VARDELO.lock", "KO-VARDELO.settings" });
    expected.sort (false);
    EXPECT_EQ (dir.fileNames(), expected);
}

// A reader never finds the file missing, empty or cut short while another instance
// rewrites it.
TEST_F (SettingsFile, ReadersAlwaysSeeAWholeFile)
{
    auto h = load();
    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 }, bad { 0 };

    std::thread reader ([&]
    {
        while (! done)
        {
            auto root = juce::parseXML (dir.settingsFile());

            if (root == nullptr || root->getNumAttributes() != 9)
                ++bad;

            ++reads;
        }
    });

    for (int i = 0; i < 300; ++i)
        h->setWindowSize (600 + i, 400);

    done = true;
    reader.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (bad.load(), 0);

    // A rewrite the reader held up for too long goes out with the retry.
    koRunMessageLoop (koWaitLimitMs, [&] { return attribute ("window_width") == "899"; });
    EXPECT_EQ (attribute ("window_width"), "899");
}

// Every rewrite lands while another thread keeps reading the file through the framework's
// streams. (On Windows an open reader refuses the replace: the writer waits for it a
// moment, and a rewrite that the reader held up for longer is made again.)
TEST_F (SettingsFile, EveryRewriteLandsWhileAReaderKeepsOpeningTheFile)
{
    load();
    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 };

    std::thread reader ([&]
    {
        while (! done)
        {
            juce::FileInputStream in (dir.settingsFile());

            if (in.openedOk() && in.readEntireStreamAsString().isNotEmpty())
                ++reads;
        }
    });

    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) koWaitLimitMs;
    int landed = 0;

    for (int i = 1; i <= 100; ++i)
    {
        const auto rewrite = [i] (KoSettingsFiles::Update& file)
        {
            auto& root = file.root;

            if (root != nullptr)
                root->setAttribute ("skincolor", i);

            return root != nullptr;
        };

        while (! KoSettingsFiles::update (dir.settingsFile(), rewrite) && juce::Time::getMillisecondCounter() < until)
            juce::Thread::yield();

        landed += attribute ("skincolor") == juce::String (i) ? 1 : 0;
    }

    done = true;
    reader.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (landed, 100);
}

// An instance that loads while another holds the folder's lock writes back nothing it read
// unchanged: its write-back waits for the retry, and must not then undo a change another
// instance made meanwhile.
TEST_F (SettingsFile, ALoadThatFoundTheLockBusyUndoesNoLaterChange)
{
    dir.write (dir.settingsFile(), "<KOVARDELO window_width=\"1000\" window_height=\"608\" basemidinote=\"40\"/>");
    std::unique_ptr<KoPluginStateHandler> first;

    {
        const KoPlatform::FileLock stuck (dir.folder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString(), 0);
        ASSERT_TRUE (stuck.isLocked());
        first = load();
    }

    EXPECT_EQ (first->getWindowSize(), (KoWindowSize { 1000, 608 }));
    EXPECT_EQ (first->getBaseMidiNote(), 40);

    auto second = load();
    second->setWindowSize (1252, 760);
    second->setBaseMidiNote (50);
    ASSERT_EQ (attribute ("window_width"), "1252");

    koRunPendingWork (KoSettingsFiles::RetriedWrite::retryIntervalMs);
    EXPECT_EQ (attribute ("window_width"), "1252");
    EXPECT_EQ (attribute ("window_height"), "760");
    EXPECT_EQ (attribute ("basemidinote"), "50");
}

// Two instances writing at the same time, as two hosts' message threads would.
TEST_F (SettingsFile, TwoInstancesWritingAtOnceKeepBothValues)
{
    auto a = load();
    auto b = load();
    constexpr int writes = 150;

    std::thread first ([&] { for (int i = 1; i <= writes; ++i) a->setSkinColor (i); });
    std::thread second ([&]
    {
        for (int i = 1; i <= writes; ++i)
        {
            b->setWindowSize (600 + i, 400);
            b->setRetriggerNote (2, i % 100);
        }
    });

    first.join();
    second.join();

    // A write that found the other instance holding the lock goes out with the retry.
    koRunMessageLoop (koWaitLimitMs, [&]
    {
        return attribute ("skincolor") == juce::String (writes) && attribute ("window_width") == juce::String (600 + writes)
            && attribute ("midisettings_retriggernote3") == juce::String (writes % 100);
    });

    EXPECT_EQ (attribute ("skincolor"), juce::String (writes));
    EXPECT_EQ (attribute ("window_width"), juce::String (600 + writes));
    EXPECT_EQ (attribute ("midisettings_retriggernote3"), juce::String (writes % 100));
    EXPECT_EQ (dir.fileNames(), (juce::StringArray { ".KO-VARDELO.lock", "KO-VARDELO.settings" }));
}

// Two instances change the same setting or binding while the folder's lock is held (as
// another instance writing, or a stuck one, holds it), so that both changes wait. However
// their writes come afterwards (the later change's first, or the earlier's first: here the
// order in which the instances go, each writing what waits), the later change is in the
// file. The same when only the earlier change waited and the later one was written at once;
// the earlier change's instance then takes the later value.
TEST_F (SettingsFile, AWaitingChangeNeverLandsOverANewerOne)
{
    struct Change
    {
        const char* what;
        std::function<void (KovardeloAudioProcessor&, int)> make;   // the n-th value of the change
        std::function<juce::String()> inFile;
        std::function<juce::String (int)> expected;
        std::function<juce::String (KovardeloAudioProcessor&)> shown;
    };

    const std::vector<Change> changes {
        { "base note", [] (auto& p, int n) { p.setBaseMidiNote (40 + n); },
          [this] { return attribute ("basemidinote"); }, [] (int n) { return juce::String (40 + n); },
          [] (auto& p) { return juce::String (p.getBaseMidiNote()); } },
        { "window size", [] (auto& p, int n) { p.setWindowSize (801 + 100 * n, (int) std::lround ((801 + 100 * n) * 760.0 / 1252.0)); },
          [this] { return attribute ("window_width"); }, [] (int n) { return juce::String (801 + 100 * n); },
          [] (auto& p) { return juce::String (p.getWindowSize().width); } },
        { "learned controller",
          [] (auto& p, int n) { p.armLearn ("vardelo_lfo1_rate"); ASSERT_TRUE (p.claimArmedLearn()); p.assignController (20 + n); },
          [this] { const auto t = SettingsTestFolder::read (dir.tableFile()); return t != nullptr ? t->getStringAttribute ("vardelo_lfo1_rate") : juce::String(); },
          [] (int n) { return juce::String (20 + n); },
          [] (auto& p) { return juce::String (p.findAssignedController ("vardelo_lfo1_rate")); } },
    };

    const auto lockFile = dir.folder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString();
    const auto nextMillisecond = [] { const auto t = KoSettingsFiles::now(); while (KoSettingsFiles::now() == t) std::this_thread::yield(); };

    // Every change sets a value no instance had before: the editor hands its window size
    // over every second, and only a new size counts as a change.
    for (const auto& change : changes)
    {
        for (const bool laterGoesFirst : { true, false })
        {
            const int n = laterGoesFirst ? 0 : 2;
            SCOPED_TRACE (juce::String (change.what) + (laterGoesFirst ? ", both waiting, the later written first" : ", both waiting, the earlier written first"));
            auto earlier = std::make_unique<KovardeloAudioProcessor>();
            auto later = std::make_unique<KovardeloAudioProcessor>();

            {
                const KoPlatform::FileLock held (lockFile, 0);
                ASSERT_TRUE (held.isLocked());
                change.make (*earlier, n + 1);
                nextMillisecond();
                change.make (*later, n + 2);
            }

            (laterGoesFirst ? later : earlier).reset();
            (laterGoesFirst ? earlier : later).reset();
            EXPECT_EQ (change.inFile(), change.expected (n + 2));
        }

        {
            SCOPED_TRACE (juce::String (change.what) + ", the earlier waiting, the later written at once");
            auto earlier = std::make_unique<KovardeloAudioProcessor>();
            auto later = std::make_unique<KovardeloAudioProcessor>();

            {
                const KoPlatform::FileLock held (lockFile, 0);
                ASSERT_TRUE (held.isLocked());
                change.make (*earlier, 5);
            }

            nextMillisecond();
            change.make (*later, 6);
            ASSERT_EQ (change.inFile(), change.expected (6));

            koRunPendingWork (KoSettingsFiles::RetriedWrite::retryIntervalMs);   // the earlier one's retry
            EXPECT_EQ (change.shown (*earlier), change.expected (6));
            earlier.reset();
            EXPECT_EQ (change.inFile(), change.expected (6));
        }
    }
}

// A program that keeps no change times (an older version of the plug-in, a user's editor)
// changes a setting after a change here began to wait: its value counts as changed when it
// wrote the file, and stays. A setting it left as it was takes the waiting change. The same
// when the settings file is a link: what counts is when the file it points to was written,
// never the link's own time.
TEST_F (SettingsFile, AWaitingChangeNeverLandsOverOneMadeWithoutChangeTimes)
{
    const auto lockFile = dir.folder.getChildFile (".KO-VARDELO.lock").getFullPathName().toStdString();
    const auto elsewhere = dir.temp.folder.getChildFile ("synced/mine.settings");

    for (const bool link : { false, true })
    {
        SCOPED_TRACE (link ? "a link" : "a file");
        auto written = dir.settingsFile();

        if (link)
        {
            ASSERT_TRUE (dir.settingsFile().deleteFile());
            ASSERT_TRUE (dir.folder.getChildFile (".KO-VARDELO.settings.changes").deleteFile());
            ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());
            ASSERT_TRUE (elsewhere.replaceWithText ("<KOVARDELO/>"));

            // (Wine 8 makes no symbolic links, and Windows only with the privilege for them.)
            const bool made = elsewhere.createSymbolicLink (dir.settingsFile(), true);

            if (! made && koTestsUnderWine)
                continue;

            ASSERT_TRUE (made);
            written = elsewhere;
        }

        auto h = load();

        {
            const KoPlatform::FileLock held (lockFile, 0);
            ASSERT_TRUE (held.isLocked());
            h->setBaseMidiNote (40);
            h->setSkinColor (3);

            const auto changedAt = KoSettingsFiles::now();
            koRunMessageLoop (koWaitLimitMs, [&] { return KoSettingsFiles::now() > changedAt + 50; });   // past the file times' steps
            auto root = SettingsTestFolder::read (written);
            ASSERT_NE (root, nullptr);
            root->setAttribute ("basemidinote", 55);
            ASSERT_TRUE (root->writeTo (written));
        }

        h.reset();
        EXPECT_EQ (attribute ("basemidinote"), "55");
        EXPECT_EQ (attribute ("skincolor"), "3");
        EXPECT_EQ (dir.settingsFile().isSymbolicLink(), link);
    }
}
