#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/KoUiTicker.h"
#include "gui/KoVARDELO_Palette.h"
#include "gui/KoVARDELO_StyleSet.h"

// Base of every editor panel: the shared styles, a 77-colour palette that follows the colour
// theme, the two operations by which a theme reaches a panel and its child panels, and empty
// defaults of the asynchronous update, the periodic poll and the slider listener.
//
// The poll has a timer's calls (startTimer, stopTimer, timerCallback) but is driven by the
// shared ticker (KoUiTicker), not by a timer of its own.
class KoVARDELO_GuiCommon : public juce::Component,
                            public juce::AsyncUpdater,
                            public KoUiPoller,
                            public juce::Slider::Listener
{
public:
    static constexpr float kEditorBaseWidth = 1252.0f;
    static constexpr float kEditorBaseHeight = 760.0f;

    KoVARDELO_GuiCommon();
    ~KoVARDELO_GuiCommon() override;

    // Theme identifier := 3000 + n, palette rewritten, theme applied. n = 0..4 selects
    // Default, Dark, Brown, Blue or Green; any other n gives the fallback palette.
    virtual void setColourTheme (int n);

    // Pushes palette colours into the panel's widgets and forwards the theme to its child
    // panels (forwardThemeTo).
    virtual void applyColourTheme() {}

    // Rewrites all 77 slots from the theme identifier.
    void updateColourPalette() noexcept;

    void setThemeId (int id) noexcept               { themeId = id; }
    int getThemeId() const noexcept                 { return themeId; }

    juce::Colour getPaletteColour (int slot) const noexcept;
    std::uint32_t getPaletteArgb (int slot) const noexcept;

    // Knobs of the SEQ settings tab that stop on whole steps (gui/KoVARDELO_SnapKnobs.h).
    class SnapKnobKnobRange;
    class SnapKnobGoct;
    class SnapKnobTp;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

protected:
    // Gives a child panel this panel's theme: same identifier, palette rebuilt, theme applied.
    void forwardThemeTo (KoVARDELO_GuiCommon& child);

    // The shared styles (see KoVARDELO_StyleSet).
    KoVARDELO_StyleSet& styles() noexcept           { return *styleSet; }

    const float designWidth = kEditorBaseWidth;

private:
    juce::SharedResourcePointer<KoVARDELO_StyleSet> styleSet;
    KoVARDELO_Palette::Slots palette {};
    int themeId = 0;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_GuiCommon)
};
