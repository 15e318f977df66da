#include "gui/KoEditorDialogs.h"

#include <algorithm>
#include <utility>

namespace
{
juce::TextButton* findButton (juce::AlertWindow& window, int answer)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getCommandID() == answer)
                return button;

    return nullptr;
}
} // namespace

//==============================================================================
// The framework's file browser with its filter, shown inside a message box. It reports
// whether the browser holds a file or folder that may be chosen, and a double click on a
// file (or Return in the name box) as a choice.
class KoEditorDialogs::FileBrowserContent : public juce::Component,
                                            private juce::FileBrowserListener
{
public:
    FileBrowserContent (int flags, const juce::File& start, const juce::String& pattern)
        : folders ((flags & juce::FileBrowserComponent::canSelectDirectories) != 0),
          filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? pattern : juce::String(),
                  folders ? "*" : juce::String(), {}),
          browser (flags, folders && start.isDirectory() ? start.getParentDirectory() : start, &filter, nullptr)
    {
        // A folder dialog shows the folder it starts with among its neighbours, chosen.
        if (folders && start.isDirectory())
            browser.setFileName (start.getFileName());

        browser.addListener (this);
        addAndMakeVisible (browser);
        setSize (560, 380);
    }

    ~FileBrowserContent() override
    {
        browser.removeListener (this);
    }

    // The file or folder the dialog would hand over now, or juce::File(). In a folder dialog
    // a new name in an existing folder counts: the caller makes the folder.
    juce::File getChoice() const
    {
        const auto chosen = browser.getSelectedFile (0);

        if (folders && ! chosen.exists() && chosen.getParentDirectory().isDirectory() && chosen != juce::File())
            return chosen;

        return browser.currentFileIsValid() ? chosen : juce::File();
    }

    // Gives the browser's name box the keyboard focus, where the text it holds is selected
    // (the box selects it whenever it gains the focus): now where the window system grants
    // the new window the focus at once, else when it does (the window then hands the focus
    // to the box first). Escape in the box cancels, as it does on the dialog's buttons.
    void focusNameBox (std::function<void()> cancel)
    {
        for (auto* child : browser.getChildren())
        {
            if (auto* nameBox = dynamic_cast<juce::TextEditor*> (child))
            {
                nameBox->setExplicitFocusOrder (1);
                nameBox->onEscapeKey = std::move (cancel);
                nameBox->grabKeyboardFocus();
                return;
            }
        }
    }

    std::function<void()> onChange, onChoice;

    void resized() override
    {
        browser.setBounds (getLocalBounds());
    }

private:
    void selectionChanged() override                                        { if (onChange != nullptr) onChange(); }
    void browserRootChanged (const juce::File&) override                    { if (onChange != nullptr) onChange(); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override  {}
    void fileDoubleClicked (const juce::File&) override                     { if (onChoice != nullptr) onChoice(); }

    const bool folders;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
};

//==============================================================================
KoEditorDialogs::KoEditorDialogs (juce::Component& e, std::optional<bool> platform) : editor (e), platformFileDialogs (platform) {}

// Deleting a window takes it off the screen; no answer is given.
KoEditorDialogs::~KoEditorDialogs() = default;

void KoEditorDialogs::showMessageBox (const juce::MessageBoxOptions& options, std::function<void (int)> done)
{
    openBox (options, nullptr, std::move (done));
}

void KoEditorDialogs::askToReplace (const juce::File& file, std::function<void (bool)> done)
{
    showMessageBox (juce::MessageBoxOptions()
                        .withIconType (juce::MessageBoxIconType::QuestionIcon)
                        .withTitle ("File exists")
                        .withMessage ("\"" + file.getFileName() + "\" already exists. Do you want to replace it?")
                        .withButton ("Replace")
                        .withButton ("Cancel")
                        .withAssociatedComponent (&editor),
                    [done] (int answer) { done (answer == 1); });
}

void KoEditorDialogs::chooseFile (int flags, const juce::String& title, const juce::File& start,
                                  const juce::String& pattern, std::function<void (const juce::File&)> done)
{
    closeFileDialog();

    if (platformFileDialogs.has_value() ? *platformFileDialogs : juce::FileChooser::isPlatformDialogAvailable())
    {
        // Deleting the chooser closes the platform's dialog without calling back.
        chooser = std::make_unique<juce::FileChooser> (title, start, pattern);
        chooser->launchAsync (flags, [done] (const juce::FileChooser& c) { done (c.getResult()); });
        return;
    }

    const bool saving = (flags & juce::FileBrowserComponent::saveMode) != 0;
    const bool confirm = saving && (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0;

    auto content = std::make_unique<FileBrowserContent> (flags, start, pattern);
    auto& browser = *content;

    auto& box = openBox (juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::NoIcon)
                             .withTitle (title)
                             .withButton (saving ? "Save" : "Open")
                             .withButton ("Cancel")
                             .withAssociatedComponent (&editor),
                         std::move (content),
                         [this, &browser, confirm, done] (int answer)
                         {
                             fileBox = nullptr;
                             const auto chosen = answer == 1 ? browser.getChoice() : juce::File();

                             if (confirm && chosen.existsAsFile())
                                 askToReplace (chosen, [chosen, done] (bool replace) { done (replace ? chosen : juce::File()); });
                             else
                                 done (chosen);
                         });

    fileBox = &box;

    // The first button answers only while the browser holds a valid choice.
    browser.onChange = [&browser, &window = *box.window]
    {
        if (auto* accept = findButton (window, 1))
            accept->setEnabled (browser.getChoice() != juce::File());
    };
    browser.onChoice = [this, &box, &browser]
    {
        if (browser.getChoice() != juce::File())
            closeBox (box, 1);
    };
    browser.onChange();

    // A save dialog opens ready for a name typed over the one it suggests.
    if (saving)
        browser.focusNameBox ([this, &box] { closeBox (box, 0); });
}

//==============================================================================
KoEditorDialogs::Box& KoEditorDialogs::openBox (const juce::MessageBoxOptions& options, std::unique_ptr<juce::Component> content,
                                                std::function<void (int)> done)
{
    auto* associated = options.getAssociatedComponent();
    auto& look = associated != nullptr ? associated->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();

    auto box = std::make_unique<Box>();
    box->done = std::move (done);
    box->window.reset (look.createAlertWindow (options.getTitle(), options.getMessage(),
                                               options.getButtonText (0), options.getButtonText (1), options.getButtonText (2),
                                               options.getIconType(), options.getNumButtons(), associated));
    auto& window = *box->window;

    // The look gives each button its answer as its command; the button answers here instead
    // of ending a modal state.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->onClick = [this, b = box.get(), answer = button->getCommandID()] { closeBox (*b, answer); };

    if (content != nullptr)
    {
        window.addCustomComponent (content.get());
        box->content = std::move (content);
    }

    window.setAlwaysOnTop (true);
    window.setVisible (true);
    window.toFront (true);

    open.push_back (std::move (box));
    return *open.back();
}

void KoEditorDialogs::closeBox (Box& box, int answer)
{
    const auto found = std::find_if (open.begin(), open.end(), [&box] (const auto& b) { return b.get() == &box; });

    if (found == open.end())
        return;

    closed.push_back (std::move (*found));
    open.erase (found);
    hide (box);

    juce::MessageManager::callAsync ([weak = juce::WeakReference<KoEditorDialogs> (this)]
    {
        if (auto* self = weak.get())
            self->closed.clear();
    });

    // The box stays until the next message, so that done may read its content; done may
    // open another box.
    if (auto done = std::move (box.done))
        done (answer);
}

void KoEditorDialogs::hide (Box& box)
{
    auto& window = *box.window;

    if (editor.isShowing() && window.isVisible())
        editor.repaint (editor.getLocalArea (nullptr, window.getScreenBounds()));

    window.setVisible (false);
}

void KoEditorDialogs::closeFileDialog()
{
    chooser = nullptr;

    if (auto* box = std::exchange (fileBox, nullptr))
    {
        box->done = nullptr;
        closeBox (*box, 0);
    }
}
