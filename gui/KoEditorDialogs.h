#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The editor's message boxes and file dialogs. The editor owns this object: deleting it
// closes every box and dialog at once, and no answer arrives after that.
//
// A message box is the framework's alert window, built by the look's createAlertWindow as
// the framework builds its own message boxes, but it never enters the modal state: its
// buttons answer here. A host may close the editor while a box is open, and a plug-in
// wrapper that finds a modal component at that moment keeps the editor alive and deletes it
// later (at unload, while the framework's message thread may be painting the same window).
// Without a modal component the editor is deleted at the close, and the box with it. A box
// stays above other windows until one of its buttons (or the Return or Escape key) closes
// it; the part of the editor it covered is repainted at once.
//
// File dialogs are the platform's where there is one (the framework's file chooser, owned
// here). Elsewhere a message box holding the framework's file browser stands in for the
// framework's own dialog, which would be modal.
class KoEditorDialogs
{
public:
    // platformFileDialogs: whether file dialogs are the platform's; when not given, the
    // framework is asked at the first file dialog (on Linux it runs programs to find out,
    // which opening the editor should not wait for).
    explicit KoEditorDialogs (juce::Component& editor, std::optional<bool> platformFileDialogs = std::nullopt);
    ~KoEditorDialogs();

    // A box with the options' icon, title, message and one to three buttons, centred on the
    // options' associated component (or on the screen). done, when given, gets the answer of
    // the button pressed, numbered as the framework numbers them: 0 for a single button; 1
    // and 0 for two; 1, 2 and 0 for three.
    void showMessageBox (const juce::MessageBoxOptions& options, std::function<void (int)> done = {});

    // Asks whether an existing file may be replaced; done gets true for "Replace".
    void askToReplace (const juce::File& file, std::function<void (bool)> done);

    // A file dialog with the framework's file browser flags (juce::FileBrowserComponent):
    // done gets the chosen file or folder, or juce::File() when the dialog was cancelled. A
    // dialog with warnAboutOverwriting asks before it hands over an existing file. A folder
    // dialog given a folder opens in its parent with that folder chosen, and may hand over
    // a folder not made yet (a new name typed in an existing folder). A save dialog opens
    // with the keyboard in its name box, the suggested name selected. Opening a dialog
    // closes one still open, without an answer.
    void chooseFile (int browserFlags, const juce::String& title, const juce::File& start,
                     const juce::String& pattern, std::function<void (const juce::File&)> done);

    // Message boxes shown now (a stand-in file dialog included).
    int getNumOpenBoxes() const noexcept                { return (int) open.size(); }

private:
    class FileBrowserContent;

    struct Box
    {
        std::unique_ptr<juce::Component> content;   // inside the window; deleted after it
        std::unique_ptr<juce::AlertWindow> window;
        std::function<void (int)> done;
    };

    Box& openBox (const juce::MessageBoxOptions&, std::unique_ptr<juce::Component> content, std::function<void (int)> done);
    void closeBox (Box&, int answer);
    void hide (Box&);
    void closeFileDialog();

    juce::Component& editor;
    const std::optional<bool> platformFileDialogs;
    std::vector<std::unique_ptr<Box>> open;

    // Closed boxes wait here for the next message: a box closes from a click of its own
    // button, which must not delete the window under it.
    std::vector<std::unique_ptr<Box>> closed;

    std::unique_ptr<juce::FileChooser> chooser;
    Box* fileBox = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KoEditorDialogs)
    JUCE_DECLARE_NON_COPYABLE (KoEditorDialogs)
};
