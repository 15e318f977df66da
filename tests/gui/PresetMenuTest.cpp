// The plug-in menu, the preset browser, preset files and stepping, through the real editor
// with its menus and dialogs answered by the test.

#include "KoScriptedEditor.h"
#include "common/KoTestHome.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
using Handler = KoVARDELO_PluginMenuPresetHandler;

// A menu as text: items "name:id", separators "|", sub-menus "name[...]".
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            parts.add ("|");
        else if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else
            parts.add (item.text + ":" + juce::String (item.itemID));
    }
    return parts.joinIntoString (" ");
}

int row2Value (int step) { return KoParamIndex::firstRow2Step + 2 * step; }

class PresetMenuTest : public KoScriptedEditorFixture
{
protected:
    // A valid preset of the current state, with row 2 step 1 at the given value.
    juce::File writePreset (const juce::String& relativePath, float row2Step1)
    {
        const float old = processor->getParameterValue (row2Value (0));
        processor->setParameterValue (row2Value (0), row2Step1);
        auto f = file (relativePath);
        EXPECT_TRUE (f.replaceWithText (processor->getStateXml()->toString()));
        processor->setParameterValue (row2Value (0), old);
        return f;
    }

    void usePresetFolder (const juce::File& folder = {})
    {
        processor->setPresetFolder ((folder == juce::File() ? dir : folder).getFullPathName());
    }

    float row2Step1() const    { return processor->getParameterValue (row2Value (0)); }
};
} // namespace

TEST_F (PresetMenuTest, PluginMenuHasItsItemsInOrder)
{
    click ("plugin_menu");
    ASSERT_EQ (scripted->menus.size(), 1u);
    EXPECT_EQ (describe (scripted->menus[0]),
               "Save:100000001 Save as...:100000002 | Initialize All Param Values:100000003 | "
               "Color[Default:100000015 Dark:100000016 Brown:100000017 Blue:100000018 Green:100000019] | "
               "Set Preset Folder Location:100000006 Open Preset Folder:100000007 | Reset Window Size:100000014 | "
               "Visit KO-Plugins:100000008 Go to Manual Page:100000009 Bug Report:100000010 | About:100000013");

    scripted->menuAnswers = { Handler::kAboutId };
    click ("plugin_menu");
    ASSERT_EQ (scripted->messages.size(), 1u);
    const auto lines = juce::StringArray::fromLines (scripted->messages[0]);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].contains ("KO-VARDELO"));
    EXPECT_EQ (lines[1], " ");
    EXPECT_EQ (lines[2], "VST is s trademark of Steinberg Media Technologies GmbH");
}

TEST_F (PresetMenuTest, MenuItemsActOnThemesWindowFolderAndLinks)
{
    editor->handlePluginMenuResult (Handler::kFirstColourId + 1);   // Dark
    EXPECT_EQ (processor->getSkinColor(), 1);
    EXPECT_EQ (editor->getMainPanel().getThemeId(), 3001);

    editor->setSize (1252, 760);
    editor->handlePluginMenuResult (Handler::kResetWindowSizeId);
    EXPECT_EQ (editor->getWidth(), 1126);
    EXPECT_EQ (editor->getHeight(), 684);

    processor->setPresetFolder ({});
    editor->handlePluginMenuResult (Handler::kOpenPresetFolderId);   // no folder: nothing
    usePresetFolder();
    editor->handlePluginMenuResult (Handler::kOpenPresetFolderId);
    editor->handlePluginMenuResult (Handler::kVisitWebId);
    editor->handlePluginMenuResult (Handler::kManualPageId);
    editor->handlePluginMenuResult (Handler::kBugReportId);
    ASSERT_EQ (scripted->opened.size(), 4u);
    EXPECT_EQ (scripted->opened[0], dir.getFullPathName());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE (scripted->opened[i].startsWith ("https://")) << scripted->opened[i];

    const auto before = processor->getParameterValue (row2Value (0));
    editor->handlePluginMenuResult (100000004);   // ids without an item do nothing
    editor->handlePluginMenuResult (100000005);
    EXPECT_EQ (processor->getParameterValue (row2Value (0)), before);
    EXPECT_TRUE (scripted->messages.empty());
}

TEST_F (PresetMenuTest, ChosenPresetFolderIsStored)
{
    auto folder = file ("mine/presets/x").getParentDirectory();
    folder.createDirectory();
    usePresetFolder (folder);
    scripted->fileAnswers = { dir };
    editor->handlePluginMenuResult (Handler::kSetPresetFolderId);

    ASSERT_EQ (scripted->dialogs.size(), 1u);
    EXPECT_EQ (scripted->dialogs[0].title, "select Preset Folder of KO-VARDELO");
    EXPECT_EQ (scripted->dialogs[0].start, folder);   // shown in its parent, chosen
    EXPECT_EQ (processor->getPresetFolder(), dir.getFullPathName());
    EXPECT_TRUE (processor->getSettingsFile().loadFileAsString().contains (dir.getFullPathName()));

    editor->handlePluginMenuResult (Handler::kSetPresetFolderId);   // cancelled: unchanged
    EXPECT_EQ (processor->getPresetFolder(), dir.getFullPathName());
}

TEST_F (PresetMenuTest, PresetButtonWithoutFolderAsksForOne)
{
    processor->setPresetFolder ({});
    click ("button_preset");
    EXPECT_TRUE (scripted->menus.empty());
    ASSERT_EQ (scripted->messages.size(), 1u);
    EXPECT_EQ (scripted->messages[0], "Please set preset folder");

    click ("button_preset_right");   // stepping without a folder does nothing
    EXPECT_EQ (scripted->messages.size(), 1u);
}

TEST_F (PresetMenuTest, PresetMenuListsSubFoldersSideBySideThenTheFolderItself)
{
    writePreset ("b/x.kopreset", 0.1f);
    writePreset ("A/y.kopreset", 0.2f);
    writePreset ("A/C/z.kopreset", 0.3f);
    writePreset ("top.kopreset", 0.4f);
    writePreset (".hidden/h.kopreset", 0.5f);     // hidden folders are left out
    writePreset (".top2.kopreset", 0.5f);         // and hidden files of the folder itself
    file ("A/notes.txt").replaceWithText ("not a preset");
    usePresetFolder();

    scripted->menuAnswers = { 3 };
    click ("button_preset");
    ASSERT_EQ (scripted->menus.size(), 1u);
    EXPECT_EQ (describe (scripted->menus[0]), "A[y:1] C[z:2] b[x:3] top:4");

    // Choosing x loads it, and it becomes the current preset.
    EXPECT_FLOAT_EQ (row2Step1(), 0.1f);
    EXPECT_EQ (processor->getCurrentPresetPath(), dir.getChildFile ("b/x.kopreset").getFullPathName());
    EXPECT_FALSE (processor->isFirstRestore());
}

TEST_F (PresetMenuTest, ArrowsStepThroughThePresetsAndWrapAround)
{
    const auto p1 = writePreset ("p1.kopreset", 0.1f);
    const auto p2 = writePreset ("p2.kopreset", 0.2f);
    const auto p3 = writePreset ("p3.kopreset", 0.3f);
    usePresetFolder();

    // Outside the folder and no step taken yet: next gives the first, previous the last.
    processor->setCurrentPresetPath (file ("elsewhere.kopreset").getFullPathName());
    click ("button_preset_right");
    EXPECT_EQ (processor->getCurrentPresetPath(), p1.getFullPathName());

    reopen();   // a new editor starts with no position
    processor->setCurrentPresetPath ("/nowhere/else.kopreset");
    editor->stepPreset (-1);
    EXPECT_EQ (processor->getCurrentPresetPath(), p3.getFullPathName());

    processor->setCurrentPresetPath (p2.getFullPathName());
    editor->stepPreset (1);
    EXPECT_EQ (processor->getCurrentPresetPath(), p3.getFullPathName());
    EXPECT_FLOAT_EQ (row2Step1(), 0.3f);
    editor->stepPreset (1);
    EXPECT_EQ (processor->getCurrentPresetPath(), p1.getFullPathName());
    editor->stepPreset (-1);
    EXPECT_EQ (processor->getCurrentPresetPath(), p3.getFullPathName());

    // No current preset: nothing to step from.
    processor->setCurrentPresetPath ({});
    editor->stepPreset (1);
    EXPECT_TRUE (processor->getCurrentPresetPath().isEmpty());
}

TEST_F (PresetMenuTest, SaveAsWritesAPresetThatLoadsBack)
{
    usePresetFolder();
    processor->setParameterValue (row2Value (0), 0.6f);

    scripted->fileAnswers = { file ("Lead.txt") };
    editor->handlePluginMenuResult (Handler::kSaveAsId);
    expectOneDialog ("save preset as...", "*.kopreset", dir.getChildFile ("Preset.kopreset"));   // the preset's name

    const auto saved = dir.getChildFile ("Lead.txt.kopreset");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (dir.getChildFile ("Lead.txt").exists());
    EXPECT_EQ (processor->getCurrentPresetPath(), saved.getFullPathName());
    EXPECT_EQ (processor->getPresetName(), "Lead.txt");
    EXPECT_EQ (processor->getLastBrowsePath(), dir.getFullPathName());
    EXPECT_TRUE (saved.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A name whose extension differs only in case keeps it.
    scripted->fileAnswers = { file ("sub/Bass.KOPRESET") };
    editor->savePresetAs();
    EXPECT_TRUE (dir.getChildFile ("sub/Bass.KOPRESET").existsAsFile());
    EXPECT_EQ (scripted->dialogs.back().start, dir.getChildFile ("Lead.txt.kopreset"));   // the last browse path
    EXPECT_EQ (processor->getLastBrowsePath(), dir.getChildFile ("sub").getFullPathName());

    // Change the state, then load the first preset back through the browser.
    processor->setParameterValue (row2Value (0), 0.1f);
    scripted->menuAnswers = { 1 + 1 };   // sub[Bass:1] Lead.txt:2
    click ("button_preset");
    EXPECT_EQ (describe (scripted->menus.back()), "sub[Bass:1] Lead.txt:2");
    EXPECT_FLOAT_EQ (row2Step1(), 0.6f);
    EXPECT_EQ (processor->getPresetName(), "Lead.txt");

    // Cancelled: nothing written.
    const auto count = dir.findChildFiles (juce::File::findFiles, true).size();
    editor->savePresetAs();
    EXPECT_EQ (dir.findChildFiles (juce::File::findFiles, true).size(), count);
}

TEST_F (PresetMenuTest, SaveAsAsksBeforeReplacingTheNameWithTheExtension)
{
    const auto existing = writePreset ("Lead.kopreset", 0.9f);
    const auto before = existing.loadFileAsString();

    scripted->fileAnswers = { file ("Lead") };
    scripted->replaceAnswers = { false };
    editor->savePresetAs();
    ASSERT_EQ (scripted->replaceQuestions.size(), 1u);
    EXPECT_EQ (scripted->replaceQuestions[0], existing);
    EXPECT_EQ (existing.loadFileAsString(), before);
    EXPECT_TRUE (processor->getCurrentPresetPath().isEmpty());

    scripted->fileAnswers = { file ("Lead") };
    scripted->replaceAnswers = { true };
    editor->savePresetAs();
    EXPECT_NE (existing.loadFileAsString(), before);
    EXPECT_EQ (processor->getCurrentPresetPath(), existing.getFullPathName());

    // The dialog itself warned about a name it was given as it stands: no second question.
    scripted->fileAnswers = { existing };
    editor->savePresetAs();
    EXPECT_EQ (scripted->replaceQuestions.size(), 2u);
}

TEST_F (PresetMenuTest, SaveWritesOverOnlyAPresetOfOurs)
{
    // The current preset is one of ours: "Save" writes over it without asking.
    const auto preset = writePreset ("Keys.kopreset", 0.2f);
    processor->setCurrentPresetPath (preset.getFullPathName());
    processor->setParameterValue (row2Value (0), 0.7f);
    editor->handlePluginMenuResult (Handler::kSaveId);
    EXPECT_TRUE (scripted->dialogs.empty());
    EXPECT_EQ (processor->getPresetName(), "Keys");
    EXPECT_TRUE (preset.loadFileAsString().contains ("0.7"));

    // A path that names something else, from a host's project or a crafted preset: asked.
    const auto victim = file ("important.txt");
    victim.replaceWithText ("keep me");
    const auto notOurs = file ("other.kopreset");
    notOurs.replaceWithText ("<SOMETHINGELSE/>");

    for (const auto& path : { victim.getFullPathName(), notOurs.getFullPathName(), juce::String ("relative.kopreset"),
                              file ("missing.kopreset").getFullPathName() })
    {
        SCOPED_TRACE (path);
        scripted->dialogs.clear();
        juce::XmlElement state ("KOVARDELO");
        processor->buildStateXml (state);
        state.setAttribute ("curPresetPath", path);
        processor->applyStateXml (&state);
        ASSERT_EQ (processor->getCurrentPresetPath(), path);

        editor->handlePluginMenuResult (Handler::kSaveId);   // cancelled dialog
        EXPECT_EQ (scripted->dialogs.size(), 1u);
    }
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_EQ (notOurs.loadFileAsString(), "<SOMETHINGELSE/>");
    EXPECT_FALSE (file ("missing.kopreset").exists());
}

TEST_F (PresetMenuTest, SaveRightAfterInitializeAllAsksForAFile)
{
    const auto preset = writePreset ("Keys.kopreset", 0.2f);
    processor->setCurrentPresetPath (preset.getFullPathName());

    editor->handlePluginMenuResult (Handler::kInitializeAllId);
    EXPECT_EQ (processor->getPresetName(), "init*");
    editor->handlePluginMenuResult (Handler::kSaveId);
    EXPECT_EQ (scripted->dialogs.size(), 1u);
}

TEST_F (PresetMenuTest, InitializeAllMakesTheNextHostRestoreALaterOne)
{
    // A host state with the channel lock off and output channel 10.
    juce::MemoryBlock chunk;
    {
        KovardeloAudioProcessor source;
        source.setParameterValueById ("vardelo_midichlock", 0.0f);
        source.setParameterValueById ("vardelo_midi_midich", 9.0f / 15.0f);
        source.getStateInformation (chunk);
    }

    // A new instance's first restore takes the lock and the channel from the state. After
    // initialise-all from the plug-in menu the restore is a later one: the lock stays on
    // and keeps the output channel.
    for (const bool initializeFirst : { false, true })
    {
        SCOPED_TRACE (initializeFirst);
        closeEditor();
        processor = std::make_unique<KovardeloAudioProcessor>();
        reopen();

        if (initializeFirst)
        {
            scripted->menuAnswers = { Handler::kInitializeAllId };
            click ("plugin_menu");
            ASSERT_EQ (processor->getPresetName(), "init*");
        }

        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (plainValue ("vardelo_midichlock"), initializeFirst ? 1.0f : 0.0f);
        EXPECT_EQ (plainValue ("vardelo_midi_midich"), initializeFirst ? 0.0f : 9.0f);
    }
}

TEST_F (PresetMenuTest, FailedSaveSaysSoAndKeepsTheCurrentPreset)
{
    processor->setPresetName ("Before");
    const auto folderNamedLikeAPreset = file ("Dir.kopreset");
    folderNamedLikeAPreset.createDirectory();
    file ("Dir.kopreset/inside.txt").replaceWithText ("x");

    scripted->fileAnswers = { folderNamedLikeAPreset };
    editor->savePresetAs();
    ASSERT_EQ (scripted->messages.size(), 1u);
    EXPECT_TRUE (scripted->messages[0].startsWith ("Could not save the preset"));
    EXPECT_EQ (processor->getPresetName(), "Before");
    EXPECT_TRUE (processor->getCurrentPresetPath().isEmpty());
    EXPECT_TRUE (file ("Dir.kopreset/inside.txt").existsAsFile());

    scripted->fileAnswers = { dir.getChildFile ("no/such/folder/x.kopreset") };
    editor->savePresetAs();
    ASSERT_EQ (scripted->messages.size(), 2u);
    EXPECT_TRUE (scripted->messages[1].contains ("does not exist")) << scripted->messages[1];
    EXPECT_FALSE (dir.getChildFile ("no").exists());
}

// On a new install the default preset folder does not exist yet: the save dialogs make it
// (with the folders above it) and open on a file in it named with its extension, so that
// accepting at once saves; the folder dialog accepted at once keeps the folder.
TEST_F (PresetMenuTest, OnANewInstallTheDefaultPresetFolderIsMadeAndTheFirstSaveWorks)
{
    const KoScopedTestHome newHome;
    const juce::File folder (processor->getDefaultPresetFolder());
    ASSERT_FALSE (folder.getParentDirectory().exists());
    processor->setPresetFolder (folder.getFullPathName());

    const auto preset = folder.getChildFile ("Preset.kopreset");
    scripted->fileAnswers = { preset };
    editor->savePresetAs();
    expectOneDialog ("save preset as...", "*.kopreset", preset);
    EXPECT_TRUE (preset.existsAsFile());
    EXPECT_TRUE (scripted->messages.empty());

    processor->setLastBrowsePath ({});
    const auto scale = folder.getChildFile ("Custom Scale.kocustomscale");
    scripted->fileAnswers = { scale };
    editor->saveCustomScale();
    EXPECT_EQ (scripted->dialogs.back().start, scale);
    EXPECT_TRUE (scale.existsAsFile());

    ASSERT_TRUE (folder.deleteRecursively());
    scripted->fileAnswers = { folder };
    editor->handlePluginMenuResult (Handler::kSetPresetFolderId);
    EXPECT_EQ (scripted->dialogs.back().start, folder);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (processor->getPresetFolder(), folder.getFullPathName());
}

TEST_F (PresetMenuTest, LargeFolderWithALinkLoopIsWalkedOnceWithinBounds)
{
    for (int folder = 0; folder < 10; ++folder)
        for (int i = 0; i < 300; ++i)
            file ("f" + juce::String (folder) + "/" + juce::String (i) + (i % 2 == 0 ? ".kopreset" : ".wav")).create();

    // A link back up to the preset folder, and a chain deeper than the walk goes.
    ASSERT_TRUE (dir.createSymbolicLink (dir.getChildFile ("f0/loop"), true));
    juce::String deep;
    for (int level = 0; level < Handler::maxFolderDepth + 4; ++level)
        deep += "d" + juce::String (level) + "/";
    file (deep + "deepest.kopreset").create();

    usePresetFolder();
    click ("button_preset");
    ASSERT_EQ (scripted->menus.size(), 1u);
    EXPECT_EQ (editor->getNumPresets(), 1500);   // each file once; the deepest left out
    EXPECT_FALSE (describe (scripted->menus[0]).contains ("loop"));
    EXPECT_FALSE (describe (scripted->menus[0]).contains ("deepest"));

    // Many more files than the menu takes: the list stops at its bound.
    for (int i = 0; i < Handler::maxPresets; ++i)
        file ("g/" + juce::String (i) + ".kopreset").create();
    click ("button_preset");
    EXPECT_EQ (editor->getNumPresets(), Handler::maxPresets);
}

//==============================================================================
namespace
{
// The editor with its real opener, which the test can call.
struct OpeningEditor : KovardeloAudioProcessorEditor
{
    using KovardeloAudioProcessorEditor::KovardeloAudioProcessorEditor;
    using KovardeloAudioProcessorEditor::openExternally;
};

// Children of this process, running or exited and never waited for.
int childProcesses()
{
    int children = 0;
    const auto self = juce::String (::getpid());

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});

        if (fields.size() > 1 && fields[1] == self)
            ++children;
    }
    return children;
}
} // namespace

// The opener runs detached: it gets the path as its argument, and no process is left behind
// as a child of the host, running or a zombie, whenever the editor closes.
TEST (EditorOpenerTest, TheOpenerGetsThePathAndLeavesNoProcessBehind)
{
    TempFolder bin { "ko-bin" };
    const auto opener = bin.folder.getChildFile ("xdg-open");
    const auto received = bin.folder.getChildFile ("received");   // one line per opener run
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/received\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    const auto target = bin.folder.getChildFile ("a folder; with $(odd) 'characters'").getFullPathName();
    const int before = childProcesses();
    {
        KovardeloAudioProcessor processor;
        std::unique_ptr<OpeningEditor> editor (new OpeningEditor (processor));
        editor->openExternally ("relative/path");          // neither absolute nor https: not opened
        editor->openExternally (target);
        EXPECT_EQ (childProcesses(), before);   // the opener runs on, but not as a child of ours

        for (int waited = 0; waited < koWaitLimitMs && ! received.loadFileAsString().contains (target); waited += 10)
            juce::Thread::sleep (10);
        processor.editorBeingDeleted (editor.get());
    }
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);

    EXPECT_EQ (received.loadFileAsString(), target + "\n");
    EXPECT_EQ (childProcesses(), before);
}
