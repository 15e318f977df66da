/*
 * Declares the tab component that owns the three row units; callers reach each row through
 * getUnit.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_SeqRowSettingPanelUnit.h"

#include <array>
#include <memory>

// The "SEQ Settings" tab: the settings of rows 1, 2 and 3 side by side.
class KoVARDELO_SeqRowSettingsPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_SeqRowSettingsPanel (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener);
    ~KoVARDELO_SeqRowSettingsPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    // There is no bounds check, so rowIndex must be 0 to 2 and the unit must still exist.
    KoVARDELO_SeqRowSettingPanelUnit& getUnit (int rowIndex) noexcept   { return *units[(size_t) rowIndex]; }

private:
    std::array<std::unique_ptr<KoVARDELO_SeqRowSettingPanelUnit>, 3> units;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SeqRowSettingsPanel)
};
