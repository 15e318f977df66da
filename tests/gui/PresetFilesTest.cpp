// Custom-scale files, and preset and custom-scale files that are damaged or hostile, through
// the real editor with its dialogs answered by the test.

#include "KoScriptedEditor.h"

#include "gui/menus/KoPresetFiles.h"

#include <string>

namespace
{
// Maps a key of 0 to 11 to the parameter ids customkey1 to customkey12.
juce::String keyId (int key)   { return "customkey" + juce::String (key + 1); }

class PresetFilesTest : public KoScriptedEditorFixture
{
protected:
    // Reads exactly twelve characters, so flags must hold at least twelve. Any character but '1'
    // clears its key.
    void setKeys (const char* flags)   // twelve '0' / '1'
    {
        for (int k = 0; k < 12; ++k)
            setPlainAsHost (keyId (k), flags[k] == '1' ? 1.0f : 0.0f);
        pump (5);
    }

    // Returns the keys in the same twelve-character form setKeys takes; a plain value above 0.5
    // counts as set.
    juce::String keys()
    {
        juce::String s;
        for (int k = 0; k < 12; ++k)
            s << (plainValue (keyId (k)) > 0.5f ? "1" : "0");
        return s;
    }

    // Queues the file as the answer to the next file dialog, then starts the editor's own load,
    // which asks for it.
    void loadScale (const juce::File& f)
    {
        scripted->fileAnswers = { f };
        editor->loadCustomScale();
    }

    // The bytes go in raw, zero bytes included, and an empty string still leaves a file that
    // exists.
    juce::File writeBytes (const juce::String& name, const std::string& bytes)
    {
        auto f = file (name);
        f.deleteFile();
        f.create();   // replaceWithData would delete an empty file instead
        f.appendData (bytes.data(), bytes.size());
        return f;
    }

    // Everything a load could change.
    juce::String state()
    {
        // Joins every parameter value with the preset name and path, so one string comparison
        // catches a change to any of them.
        juce::String s;
        for (int i = 0; i < KoParamIndex::count; ++i)
            s << processor->getParameterValue (i) << ",";
        return s + processor->getPresetName() + "|" + processor->getCurrentPresetPath();
    }

    // Loads the one preset of the preset folder through the browser.
    void loadOnlyPreset()
    {
        // Item 1 is the first entry of the browser menu; with more than one file in the folder, it
        // is whichever lists first.
        processor->setPresetFolder (dir.getChildFile ("presets").getFullPathName());
        scripted->menuAnswers = { 1 };
        click ("button_preset");
    }
};

// n copies of s, one after another; n of 0 gives an empty string.
std::string repeat (const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// Files that must load as nothing, whatever their extension.
struct Hostile { const char* name; std::string bytes; };

std::vector<Hostile> hostileFiles (const std::string& tag)
{
    // An unclosed start tag carrying the attributes a load reads; most cases below build on it.
    const std::string open = "<" + tag + " presetName=\"x\" customscale=\"0_0_0\"";
    return {
        { "empty", "" },
        { "not XML", "this is not a preset" },
        { "unclosed element", open },
        { "unclosed attribute", open + " a=\"1/>" },
        { "other element", "<SOMETHING customscale=\"0_0_0\" presetName=\"x\"/>" },
        { "deep nesting", open + ">" + repeat ("<a>", 200000) + repeat ("</a>", 200000) + "</" + tag + ">" },
        { "nesting just too deep", open + ">" + repeat ("<a>", 40) + repeat ("</a>", 40) + "</" + tag + ">" },
        { "invalid UTF-8", open + " b=\"\xff\xfe\x80\"/>" },
        { "UTF-8 cut short at the end", open + "/><!-- \xe2\x82" },
        { "overlong UTF-8", open + " b=\"\xc0\xaf\"/>" },
        { "zero byte", open + std::string ("\0/>", 3) },
        { "document type with entities", "<!DOCTYPE x [<!ENTITY a \"" + repeat ("A", 1000) + "\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                         + open + " presetName2=\"&b;&b;&b;\"/>" },
        { "comment left open", "<!-- " + open + "/>" },
        { "too large", open + " big=\"" + repeat ("0123456789", 450000) + "\"/>" },
        { "binary", std::string ("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) },
    };
}
} // namespace

TEST_F (PresetFilesTest, SavedScaleHoldsTheKeysAndLoadsBackIdentical)
{
    processor->setPresetFolder (dir.getFullPathName());
    // Saved as "Triad" with no extension; the file below shows that the extension is added.
    setKeys ("100010010000");
    scripted->fileAnswers = { file ("Triad") };
    editor->saveCustomScale();

    expectOneDialog ("save custom scale as...", "*.kocustomscale", dir.getChildFile ("Custom Scale.kocustomscale"));

    const auto saved = dir.getChildFile ("Triad.kocustomscale");
    ASSERT_TRUE (saved.existsAsFile());
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KOCUSTOMSCALE");
    // The keys in key order, joined by '_'.
    EXPECT_EQ (xml->getStringAttribute ("customscale"), "1_0_0_0_1_0_0_1_0_0_0_0");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    EXPECT_TRUE (saved.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A pattern different from the saved one, so the load has to change keys.
    setKeys ("011101011110");
    loadScale (saved);
    EXPECT_EQ (keys(), "100010010000");
    EXPECT_TRUE (scripted->messages.empty());
    EXPECT_TRUE (processor->getLastBrowsePath().isEmpty());   // neither operation changes it

    // A name whose extension differs only in case keeps it; an appended name that exists
    // is asked about first.
    scripted->fileAnswers = { file ("Other.KoCustomScale") };
    editor->saveCustomScale();
    EXPECT_TRUE (dir.getChildFile ("Other.KoCustomScale").existsAsFile());

    setKeys ("111111111111");
    scripted->fileAnswers = { file ("Triad") };
    // Declined, so the file still holds the first scale even though every key is now set.
    scripted->replaceAnswers = { false };
    editor->saveCustomScale();
    ASSERT_EQ (scripted->replaceQuestions.size(), 1u);
    EXPECT_EQ (juce::parseXML (saved)->getStringAttribute ("customscale"), "1_0_0_0_1_0_0_1_0_0_0_0");
}

TEST_F (PresetFilesTest, ScaleFilesLoadAsWritten)
{
    const struct { const char* content; const char* expectedKeys; } cases[] = {
        { "<KOCUSTOMSCALE customscale=\"1_1_0\"/>",                       "110000000000" },
        { "<kocustomscale customscale=\"0_0_1_0_0_0_0_0_0_0_0_1\"/>",     "001000000001" },
        { "<?xml version=\"1.0\"?>\n<KOCUSTOMSCALE/>",                    "111111111111" },
        { "<KOCUSTOMSCALE customscale=\"1_x_1\"/>",                       "101000000000" },
        { "<KOCUSTOMSCALE customscale=\"1_0_1_0_1_1_0_1_0_1_0_1\"></KOCUSTOMSCALE>", "101011010101" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        // A start pattern that differs from every expected result, so each load has to change it.
        setKeys ("010101010101");
        loadScale (writeBytes ("scale.kocustomscale", c.content));
        EXPECT_EQ (keys(), c.expectedKeys);
        EXPECT_TRUE (scripted->messages.empty());
    }

    EXPECT_EQ (scripted->dialogs.back().title, "choose a custom scale preset");
    EXPECT_EQ (scripted->dialogs.back().kind, KovardeloAudioProcessorEditor::FileDialog::Kind::openFile);

    // Cancelled: nothing.
    editor->loadCustomScale();
    EXPECT_EQ (keys(), "101011010101");
}

TEST_F (PresetFilesTest, HostileScaleFilesChangeNothing)
{
    for (const auto& h : hostileFiles ("KOCUSTOMSCALE"))
    {
        SCOPED_TRACE (h.name);
        setKeys ("010101010101");
        const auto before = state();
        scripted->messages.clear();
        loadScale (writeBytes ("bad.kocustomscale", h.bytes));
        pump (5);
        EXPECT_EQ (state(), before);
        // Exactly one message for each hostile file.
        EXPECT_EQ (scripted->messages.size(), 1u);
    }
}

TEST_F (PresetFilesTest, HostilePresetFilesChangeNothingAndDoNotBecomeTheCurrentPreset)
{
    // A known name and no path beforehand, so state() would show any load that took hold.
    processor->setCurrentPresetPath ("");
    processor->setPresetName ("Kept");

    for (const auto& h : hostileFiles ("KOVARDELO"))
    {
        SCOPED_TRACE (h.name);
        const auto before = state();
        scripted->messages.clear();
        writeBytes ("presets/bad.kopreset", h.bytes);
        loadOnlyPreset();
        pump (5);
        EXPECT_EQ (state(), before);
        EXPECT_EQ (scripted->messages.size(), 1u);

        // A following "Save" must not write over the file.
        editor->handlePluginMenuResult (KoVARDELO_PluginMenuPresetHandler::kSaveId);
        // The size still equals the hostile bytes, so Save did not write over the file.
        EXPECT_EQ (file ("presets/bad.kopreset").getSize(), (juce::int64) h.bytes.size());
    }
}

TEST_F (PresetFilesTest, MutatedPresetsLoadOrChangeNothing)
{
    processor->setParameterValue (KoParamIndex::firstRow2Step, 0.25f);
    const auto valid = processor->getStateXml()->toString().toStdString();
    // A fixed seed, so every run applies the same mutations.
    juce::Random random (77);
    int loaded = 0;

    for (int n = 0; n < 150; ++n)
    {
        std::string text = valid;

        // 1 + nextInt (4) gives 1 to 4 edits, and the post-decrement runs the loop that many
        // times: for 3, it runs with 2, 1 and 0.
        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            const auto at = (size_t) random.nextInt ((int) text.size());
            switch (random.nextInt (4))
            {
                // The edits overwrite a byte, erase up to 199 characters, duplicate up to 299
                // following characters, or insert one of < > " & / =.
                case 0:  text[at] = (char) random.nextInt (256); break;
                case 1:  text.erase (at, (size_t) random.nextInt (200)); break;
                case 2:  text.insert (at, text.substr (at, (size_t) random.nextInt (300))); break;
                default: text.insert (at, 1, "<>\"&/="[random.nextInt (6)]); break;
            }
        }

        SCOPED_TRACE (n);
        const auto path = writeBytes ("presets/m.kopreset", text);
        // The reader's own verdict, taken before the load, decides which outcome is expected.
        const bool readable = KoPresetFiles::readPreset (path) != nullptr;
        const auto before = state();
        scripted->messages.clear();
        loadOnlyPreset();

        if (readable)
        {
            ++loaded;
            EXPECT_EQ (processor->getCurrentPresetPath(), path.getFullPathName());
        }
        else
        {
            EXPECT_EQ (state(), before);
            EXPECT_EQ (scripted->messages.size(), 1u);
        }
    }
    // At least one mutated file must still load, so the readable branch is exercised.
    EXPECT_GT (loaded, 0);
}

TEST_F (PresetFilesTest, TheCustomScaleButtonsSaveAndLoad)
{
    setKeys ("101011010101");
    scripted->fileAnswers = { file ("Major") };
    findAs<juce::Button> ("customScale_save").triggerClick();
    pump (20);
    EXPECT_EQ (juce::parseXML (dir.getChildFile ("Major.kocustomscale"))->getStringAttribute ("customscale"),
               "1_0_1_0_1_1_0_1_0_1_0_1");

    setKeys ("000000000000");
    scripted->fileAnswers = { dir.getChildFile ("Major.kocustomscale") };
    findAs<juce::Button> ("customScale_load").triggerClick();
    pump (20);
    EXPECT_EQ (keys(), "101011010101");
    // One dialog for the save and one for the load.
    EXPECT_EQ (scripted->dialogs.size(), 2u);
}
