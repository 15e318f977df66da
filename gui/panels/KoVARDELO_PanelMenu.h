/*
 * Declares a panel that owns one combo box and the attachment binding it to a row parameter.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <memory>

// A row's speed, step-size or start-step menu with its caption on the left.
class KoVARDELO_PanelMenu : public KoVARDELO_GuiCommon
{
public:
    // Passed to the constructor as a plain int; any value other than speed or stepSize builds a
    // start-step menu.
    enum Type { speed = 0, stepSize = 1, startStep = 2 };

    KoVARDELO_PanelMenu (const juce::String& caption, int type, juce::AudioProcessorValueTreeState& parameters, int rowNumber);
    ~KoVARDELO_PanelMenu() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    juce::ComboBox& getBox() noexcept     { return box; }

private:
    const juce::String caption;
    juce::ComboBox box;
    std::unique_ptr<KoComboBoxAttachment> boxAttachment;
    // The one-based row number, which goes into the parameter id and decides the step-size names.
    const int rowNumber;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_PanelMenu)
};
