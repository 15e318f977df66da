#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoPluginStateHandler.h"
#include "gui/KoEditorDialogs.h"
#include "gui/KoEditorDispatch.h"
#include "gui/KoLearnClickCatcher.h"
#include "gui/KoVARDELO_GuiMain.h"
#include "gui/KoVARDELO_StyleSet.h"
#include "gui/menus/KoVARDELO_PluginMenuPresetHandler.h"
#include "gui/menus/RandomizeHandler.h"
#include "platform/KoEditorWindowWatch.h"

#include <functional>
#include <memory>
#include <vector>

class KovardeloAudioProcessor;

// The plug-in's editor window. It owns the main panel, which owns every other panel; it
// installs the editor-wide look, keeps the window within its size limits at a fixed aspect
// ratio and stores the size in the settings file, and it is where the clicks of buttons,
// combo boxes and the set-all sliders reach the processor: every panel hands its controls to
// the editor's listeners, which dispatch them by component identifier. Controls bound to
// parameters by attachments do not pass through the editor.
class KovardeloAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Slider::Listener,
                                      public juce::Button::Listener,
                                      public juce::ComboBox::Listener,
                                      public juce::MultiTimer,
                                      public juce::AsyncUpdater,
                                      public KoVARDELO_PluginMenuPresetHandler,
                                      public juce::Value::Listener,
                                      public RandomizeHandler
{
public:
    enum TimerIds { kUndoRedoTimerId = 0, kWindowSizeTimerId = 2, kScaleMapTimerId = 3 };

    static constexpr float kEditorBaseWidth = 1252.0f;
    static constexpr float kEditorBaseHeight = 760.0f;

    explicit KovardeloAudioProcessorEditor (KovardeloAudioProcessor&);
    ~KovardeloAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override {}
    void valueChanged (juce::Value&) override;

    // The theme identifier of a stored skin colour: 3000 + n for n = 0..4, else 3000.
    static int themeIdForSkinColour (int skinColour) noexcept;

    // Gives the main panel, and through it every panel, the theme of a skin colour.
    void applySkinColour (int skinColour);

    //==============================================================================
    // Editing tools.

    // By the processor's set-all target (1 velocity, 2 gate, 3 probability; 0 none): that
    // field of all 16 row-1 steps := value (normalised).
    void setAllStepValues (float value);

    // Set-all button 0..6 (min, down, left, centre, right, up, max) of row 0..2: row 1's
    // notes or the values of row 2 or 3. Rotations of rows 2 and 3 take the on/off switches
    // along.
    void applySetAllButton (int row, int buttonIndex);

    // The seven parameters of one row-1 step (0..15) drawn at random, or back to defaults.
    void randomizeRow1Step (int step, bool reset);

    // Row 2 or 3; column 0 the values, 1 the on/off switches. Values move within the row's
    // random range (at range 1 they are drawn anew); switches are on four times in five.
    void randomizeValueRowColumn (int row, int column, bool reset);

    // Parameters 3 to 231 to their defaults; the preset becomes "init*" with no path, so
    // that the next "Save" asks for a file, and a later restore no longer counts as the
    // instance's first.
    void initializeAllParamValues();

    //==============================================================================
    // Plug-in menu, preset browser and preset files.

    // Show the plug-in menu or the preset folder's menu at the button; a chosen item goes to
    // handlePluginMenuResult.
    void showPluginMenu (juce::Button& button);
    void showPresetMenu (juce::Button& button);

    // Loads the previous (direction < 0) or next preset of the preset folder.
    void stepPreset (int direction);

    // Acts on a plug-in menu item, or loads the preset of a preset menu id.
    void handlePluginMenuResult (int result);

    // Saves over the current preset when it is a preset file (or the file last chosen here);
    // otherwise asks for a file as savePresetAs does.
    void savePreset();
    void savePresetAs();
    void loadPreset (int id);
    void choosePresetFolder();
    void resetWindowSize();

    // The custom scale's twelve keys to and from a ".kocustomscale" file.
    void saveCustomScale();
    void loadCustomScale();

    // Shows the processor's set-all target on the target selector, wherever the row panel
    // placed it (done when the editor opens).
    void showSetAllTarget();

    // A file dialog the editor asks the user to answer (see runFileDialog).
    struct FileDialog
    {
        enum class Kind { saveFile, openFile, chooseFolder };

        Kind kind = Kind::openFile;
        juce::String title;
        juce::File start;
        juce::String pattern;   // such as "*.kopreset"; empty for a folder
    };

    //==============================================================================
    KoVARDELO_GuiMain& getMainPanel() noexcept                      { return *mainPanel; }
    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept  { return sizeConstrainer; }
    juce::ResizableCornerComponent& getResizeCorner() noexcept     { return *resizeCorner; }
    int getCopyFromSnapshot() const noexcept                        { return copyFromSnapshot; }
    int getPasteToSnapshot() const noexcept                         { return pasteToSnapshot; }
    bool isMidiLearnMode() const noexcept                           { return midiLearnMode; }

    // The identifiers each listener acts on.
    juce::StringArray getButtonIdentifiers() const                  { return buttonActions.getIdentifiers(); }

protected:
    // What the editor shows the user, and the user's answers. Each returns at once and
    // answers later through its callback, which is not called once the editor is gone: the
    // editor's message boxes and dialogs close with it (see KoEditorDialogs), and so do its
    // open menus (see closeMenus). Tests override them to answer without a display.

    // Shows a message in an alert window without blocking.
    virtual void showMessage (const juce::String& message);

    // The About box, tied to the editor.
    virtual void showAboutBox (const juce::String& message);

    // Shows a menu; done gets the chosen item id, 0 when none.
    virtual void runMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                          std::function<void (int)> done);

    // Asks for a file or folder; done gets it, or juce::File() when the dialog was cancelled.
    // A save dialog warns before the user picks an existing file.
    virtual void runFileDialog (const FileDialog& dialog, std::function<void (const juce::File&)> done);

    // Asks whether an existing file may be replaced.
    virtual void askToReplace (const juce::File& file, std::function<void (bool)> done);

    // Opens a folder in the file manager or a web page in the browser; failures are silent.
    virtual void openExternally (const juce::String& pathOrUrl);

private:
    // Shared with every panel; created first so that it outlives them all.
    juce::SharedResourcePointer<KoVARDELO_StyleSet> styleSet;

    std::unique_ptr<KoVARDELO_GuiMain> mainPanel;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    // Over everything: right presses never reach the controls; in learn mode they open the
    // learn menu.
    std::unique_ptr<KoLearnClickCatcher> learnClickCatcher;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    KovardeloAudioProcessor& processor;
    juce::TooltipWindow tooltipWindow;
    const float designWidth = kEditorBaseWidth;
    const float designHeight = kEditorBaseHeight;
    int copyFromSnapshot = 0;
    int pasteToSnapshot = 0;
    juce::Value customScaleMapValue;
    bool midiLearnMode = false;

    // The size last written to the settings file.
    KoWindowSize storedWindowSize;

    // The preset file last chosen in a save dialog here: "Save" may write over it.
    juce::File presetFileChosenHere;

    // Writes the state to a preset file and makes it the current preset; on failure says
    // so and leaves the file and the current preset as they were.
    bool writePresetFile (const juce::File& file);

    // Runs a save dialog, opened on a file named name plus the extension in the dialogs'
    // folder, so that accepting it at once saves; a chosen name gets the extension, and a
    // name that then names an existing file is confirmed first. write gets the file.
    void askForFileToSave (const juce::String& title, const juce::String& name, const juce::String& extension,
                           std::function<void (const juce::File&)> write);

    // The folder the file dialogs open in: the last browse path, or the preset folder. The
    // default preset folder (with the folders above it) is made here when it is missing.
    juce::File getDialogStart() const;
    juce::File getPresetFolderMadeIfDefault() const;

    // Hides the menus open over the editor and detaches them from it (see the cpp).
    void closeMenus();

    // Ends a mouse drag still held on one of the editor's controls, through a peer (see the
    // cpp).
    void endDrags (juce::ComponentPeer* peer);

    KoEditorDialogs dialogs { *this };

    // What the host does to the window the editor is shown in (see its header).
    std::unique_ptr<KoEditorWindowWatch> windowWatch;

    const KoEditorDispatch<juce::Button> buttonActions;
    const KoEditorDispatch<juce::ComboBox> comboActions;
    const KoEditorDispatch<juce::Slider> sliderActions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovardeloAudioProcessorEditor)
};
