#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_LfoTargetParamSelectButton.h"

#include <array>
#include <memory>

// Where a value row or an LFO sends its output: the main choice (none, SEQ, MIDI or CC)
// and the menu that belongs to it, which is the only one of the three menus shown. All
// four are bound to their "_targetmenu_..." parameters.
class KoVARDELO_TargetParamPanel : public KoVARDELO_GuiCommon
{
public:
    enum Menu { seqMenu = 0, midiMenu = 1, ccMenu = 2 };

    // isValueRow: rows 2 and 3 (index 1 and 2); otherwise LFO 1 and 2 (index 0 and 1).
    KoVARDELO_TargetParamPanel (juce::AudioProcessorValueTreeState& parameters, bool isValueRow, int index);
    ~KoVARDELO_TargetParamPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    KoVARDELO_LfoTargetParamSelectButton& getMainSelector() noexcept   { return *mainSelector; }
    juce::ComboBox& getMenu (Menu m) noexcept                           { return menus[(size_t) m]; }

private:
    const bool isValueRow;
    const int index;
    std::unique_ptr<KoVARDELO_LfoTargetParamSelectButton> mainSelector;
    std::array<juce::ComboBox, 3> menus;
    std::array<std::unique_ptr<KoComboBoxAttachment>, 3> attachments;
    int lastShown = -1;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_TargetParamPanel)
};
