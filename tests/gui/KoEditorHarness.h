#pragma once

#include "common/KoTestMessageLoop.h"
#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The real processor and its real editor, in-process, with a message manager and no
// display: controls are found by component identifier, driven, and the message loop run.
class KoEditorFixture : public ::testing::Test
{
protected:
    KoEditorFixture();
    ~KoEditorFixture() override;

    KovardeloAudioProcessorEditor& openEditor (int width = 0, int height = 0);
    void closeEditor();

    // Runs the message loop until what is due within the given time has run (asynchronous
    // updates, attachments, the ticker and the panels' polls of at most that interval):
    // waited for, however long that takes on a busy machine (koRunPendingWork).
    static void pump (int milliseconds = 60)            { koRunPendingWork (milliseconds); }

    // Runs the message loop until done() holds, for at most timeoutMs; returns done(). For
    // what a poll or an asynchronous update will show: a busy machine makes the wait
    // longer, never the test fail.
    static bool pumpUntil (const std::function<bool()>& done, int timeoutMs = koWaitLimitMs)
    {
        koRunMessageLoop (timeoutMs, done);
        return done();
    }

    // A component below the editor by path: "id" or "parentId/childId/...", each step
    // matching the first descendant, depth first, whose component identifier, or failing
    // that whose name, equals the step ("step[n]": the n-th such descendant, from 0). The
    // contents of tabs that are not shown are searched too. Fails the test when there is
    // none.
    juce::Component& find (const juce::String& path);
    juce::Component* tryFind (const juce::String& path);

    template <class T>
    T& findAs (const juce::String& path)
    {
        auto* c = dynamic_cast<T*> (&find (path));
        if (c == nullptr)
            ADD_FAILURE() << "component " << path << " has another type";
        return *c;
    }

    float plainValue (const juce::String& parameterId);
    void setPlainAsHost (const juce::String& parameterId, float plain);

    std::unique_ptr<KovardeloAudioProcessor> processor;
    std::unique_ptr<KovardeloAudioProcessorEditor> editor;
};

// The first descendant of root (depth first, root excluded) with this component
// identifier or, failing that, this name; "key[n]" gives the n-th of them.
juce::Component* koFindDescendant (juce::Component& root, const juce::String& idOrName);

// A component below the editor by path, as KoEditorFixture::find, or nullptr.
juce::Component* koFindInEditor (KovardeloAudioProcessorEditor& editor, const juce::String& path);

// Writes a plain value the way the host's automation does (the host's normalised value).
void koSetPlainAsHost (KovardeloAudioProcessor& processor, const juce::String& parameterId, float plain);
