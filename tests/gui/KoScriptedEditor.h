#pragma once

#include "KoEditorHarness.h"
#include "plugin/TempFolder.h"

#include <deque>
#include <vector>

// The real editor with its menus, dialogs and alerts answered by the test: each shown menu,
// dialog and message is recorded, and answered from a queue (nothing queued: cancel).
class KoScriptedEditor : public KovardeloAudioProcessorEditor
{
public:
    using KovardeloAudioProcessorEditor::KovardeloAudioProcessorEditor;

    std::vector<juce::PopupMenu> menus;
    std::deque<int> menuAnswers;
    std::vector<FileDialog> dialogs;
    std::deque<juce::File> fileAnswers;
    std::vector<juce::File> replaceQuestions;
    std::deque<bool> replaceAnswers;
    std::vector<juce::String> messages;
    std::vector<juce::String> opened;

    void showMessage (const juce::String& text) override        { messages.push_back (text); }
    void showAboutBox (const juce::String& text) override       { messages.push_back (text); }
    void openExternally (const juce::String& target) override   { opened.push_back (target); }

    void runMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> done) override
    {
        menus.push_back (menu);
        done (pop (menuAnswers, 0));
    }

    void runFileDialog (const FileDialog& dialog, std::function<void (const juce::File&)> done) override
    {
        dialogs.push_back (dialog);
        done (pop (fileAnswers, juce::File()));
    }

    void askToReplace (const juce::File& file, std::function<void (bool)> done) override
    {
        replaceQuestions.push_back (file);
        done (pop (replaceAnswers, false));
    }

private:
    template <class T>
    static T pop (std::deque<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        auto v = queue.front();
        queue.pop_front();
        return v;
    }
};

// A fixture with the scripted editor open and a temporary folder.
class KoScriptedEditorFixture : public KoEditorFixture
{
protected:
    KoScriptedEditorFixture()
    {
        reopen();
    }

    // A new scripted editor in place of the open one.
    void reopen()
    {
        closeEditor();
        editor.reset (scripted = new KoScriptedEditor (*processor));
        pump (20);
    }

    // A click of a button with this identifier, reported to the editor as the panels'
    // buttons report theirs.
    void click (const juce::String& id)
    {
        juce::TextButton button;
        button.setComponentID (id);
        editor->addChildComponent (button);   // the menus open at a button inside the editor
        editor->buttonClicked (&button);
        editor->removeChildComponent (&button);
    }

    // The editor asked exactly once, with this dialog.
    void expectOneDialog (const juce::String& title, const juce::String& pattern, const juce::File& start)
    {
        ASSERT_EQ (scripted->dialogs.size(), 1u);
        EXPECT_EQ (scripted->dialogs[0].title, title);
        EXPECT_EQ (scripted->dialogs[0].pattern, pattern);
        EXPECT_EQ (scripted->dialogs[0].start, start);
    }

    // A file below the temporary folder, with its folders created.
    juce::File file (const juce::String& relativePath) const
    {
        auto f = dir.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        return f;
    }

    TempFolder files { "ko-files" };
    const juce::File dir = files.folder;
    KoScriptedEditor* scripted = nullptr;
};
