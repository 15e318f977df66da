#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_ModePanel_VARDELO.h"
#include "gui/panels/KoVARDELO_SnapshotButton.h"

#include <array>
#include <memory>

// The panel that fills the editor: the header (title, maker label, version, plug-in menu,
// preset name with its browse and step buttons, undo and redo, MIDI mute, MIDI learn and
// panic), the sequencer body (mode panel) and, along the bottom, the snapshot selector with
// the copy-and-paste bar. Buttons and combos report to the editor's listeners; only the
// "Mute" toggle is bound to its parameter.
class KoVARDELO_GuiMain : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_GuiMain (juce::AudioProcessorValueTreeState& parameters, const KoVARDELO_ModePanel_VARDELO::Links& links,
                       const juce::String& versionText, const juce::Value& presetNameValue);
    ~KoVARDELO_GuiMain() override;

    // The custom-scale map text (12 integers joined by "_") for the note read-outs.
    void setCustomScaleMapString (const juce::String& mapText);

    void setUndoEnabled (bool on);
    void setRedoEnabled (bool on);

    // Clears both copy-and-paste choices 100 ms from now (restarted by every call).
    void startCopyPasteResetTimer();

    KoVARDELO_ModePanel_VARDELO& getModePanel() noexcept      { return *modePanel; }
    KoVARDELO_SnapshotButton& getSnapshotSelector() noexcept  { return *snapshotSelector; }
    const juce::Label& getPresetNameLabel() const noexcept    { return presetNameLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void applyColourTheme() override;

    static constexpr juce::uint32 disabledTextColour = 0xff282828;
    static constexpr juce::uint32 enabledTextColour = 0xffcccccc;

private:
    void applyCopyPasteColours();

    std::unique_ptr<KoVARDELO_ModePanel_VARDELO> modePanel;
    juce::String versionText;
    juce::Label companyLabel;
    juce::Label presetNameLabel;
    juce::TextButton panicButton;
    juce::TextButton muteButton;
    std::unique_ptr<KoButtonAttachment> muteAttachment;
    juce::TextButton menuButton, presetButton, presetLeftButton, presetRightButton, versionButton;
    juce::TextButton undoButton, redoButton;
    juce::Value guiWidthValue;
    std::array<juce::Label, 4> captionLabels;     // "Snapshot", "Copy & Paste", ">", ">"
    std::unique_ptr<KoVARDELO_SnapshotButton> snapshotSelector;
    juce::ComboBox copyCombo, pasteCombo;
    juce::TextButton pushButton;
    juce::TextButton midiLearnButton;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiMain)
};
