/*
 * Declares the row control panel. The direction panel and the three menus are owned through
 * pointers and created on every row. The two buttons are plain members, and the slave attachment
 * is created only when the row is not 1. rowNumber is fixed at construction and decides both the
 * setup and the layout.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/panels/KoVARDELO_PanelMenu.h"
#include "gui/panels/KoVARDELO_SeqDirPanel.h"

#include <array>
#include <memory>

// A row's playback controls: direction, speed, step size and start step; on rows 2 and 3
// also "Slave" and "ReTrig" (row 1's "ReTrig" belongs to the row-1 panel).
class KoVARDELO_RowControlPanel : public KoVARDELO_GuiCommon
{
public:
    KoVARDELO_RowControlPanel (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener, int rowNumber);
    ~KoVARDELO_RowControlPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;

    KoVARDELO_SeqDirPanel& getDirectionPanel() noexcept     { return *directionPanel; }
    // 0 is speed, 1 is step size and 2 is start step; the index is not checked.
    KoVARDELO_PanelMenu& getMenu (int index) noexcept       { return *menus[(size_t) index]; }
    juce::TextButton& getRetriggerButton() noexcept         { return retriggerButton; }
    juce::TextButton& getSlaveButton() noexcept             { return slaveButton; }

private:
    std::unique_ptr<KoVARDELO_SeqDirPanel> directionPanel;
    std::array<std::unique_ptr<KoVARDELO_PanelMenu>, 3> menus;
    juce::TextButton retriggerButton;
    juce::TextButton slaveButton;
    // This stays null on row 1.
    std::unique_ptr<KoButtonAttachment> slaveAttachment;
    // Not owned, and may be null.
    juce::Button::Listener* buttonListener;
    const int rowNumber;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_RowControlPanel)
};
