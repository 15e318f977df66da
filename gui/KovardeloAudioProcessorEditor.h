#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoPluginStateHandler.h"
#include "gui/KoEditorDispatch.h"
#include "gui/KoVARDELO_GuiMain.h"
#include "gui/KoVARDELO_StyleSet.h"
#include "gui/menus/KoVARDELO_PluginMenuPresetHandler.h"
#include "gui/menus/RandomizeHandler.h"

#include <memory>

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

    void mouseDown (const juce::MouseEvent&) override;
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
    // Editing tools, plug-in menu, preset and custom-scale files: not available yet; each
    // of these does nothing until it is built.
    void setAllStepValues (float value);
    void applySetAllButton (int row, int buttonIndex);
    void randomizeRow1Step (int step, bool reset);
    void randomizeValueRowColumn (int row, int column, bool reset);
    void showPluginMenu (juce::Button& button);
    void showPresetMenu (juce::Button& button);
    void stepPreset (int direction);
    void handlePluginMenuResult (int result);
    void saveCustomScale();
    void loadCustomScale();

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
    // Shows a message in an alert window without blocking (overridden by tests).
    virtual void showMessage (const juce::String& message);

private:
    // Shared with every panel; created first so that it outlives them all.
    juce::SharedResourcePointer<KoVARDELO_StyleSet> styleSet;

    std::unique_ptr<KoVARDELO_GuiMain> mainPanel;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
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

    const KoEditorDispatch<juce::Button> buttonActions;
    const KoEditorDispatch<juce::ComboBox> comboActions;
    const KoEditorDispatch<juce::Slider> sliderActions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovardeloAudioProcessorEditor)
};
