/*
 * Declares one column of the SEQ settings tab, a component that is also a combo-box menu item
 * handler. It keeps the parameter tree by reference, so the tree must outlive the unit. It owns
 * its knobs through unique_ptr and direct members, and its panels and attachments through
 * unique_ptr and a vector. The settings panel builds three of these, passing row index 0, 1 or 2,
 * and they share one button listener.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_ComboBox_MenuItemHandler.h"
#include "gui/KoVARDELO_GuiCommon.h"
#include "gui/KoVARDELO_SnapKnobs.h"
#include "gui/panels/KoVARDELO_CustomScalePanel.h"
#include "gui/panels/KoVARDELO_RootScalePanel.h"
#include "gui/panels/KoVARDELO_TargetParamPanel.h"

#include <array>
#include <memory>
#include <vector>

// One column of the "SEQ Settings" tab. Row 1 (index 0): root and scale or, with the custom
// scale switched on, the custom-scale keys; knob range, global octave, transpose and swing
// with its polarity. Rows 2 and 3: the target panel and the output minimum, output range
// and random range knobs.
class KoVARDELO_SeqRowSettingPanelUnit : public KoVARDELO_GuiCommon,
                                         public KoVARDELO_ComboBox_MenuItemHandler
{
public:
    // rowIndex is 0 for row 1 and 1 or 2 for rows 2 and 3; the same parameter tree and listener
    // are handed to every unit.
    KoVARDELO_SeqRowSettingPanelUnit (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener,
                                      int rowIndex);
    ~KoVARDELO_SeqRowSettingPanelUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback() override;

    // These return raw pointers into members the unit owns through unique_ptr. Callers must not
    // delete them or keep them past the unit's lifetime.
    KoVARDELO_RootScalePanel* getRootScalePanel() noexcept       { return rootScalePanel.get(); }
    KoVARDELO_CustomScalePanel* getCustomScalePanel() noexcept   { return customScalePanel.get(); }
    KoVARDELO_TargetParamPanel* getTargetPanel() noexcept        { return targetPanel.get(); }

private:
    void setupKnob (juce::Slider& knob, const juce::String& parameterId, juce::LookAndFeel& style);
    void applyVisibility();

    juce::AudioProcessorValueTreeState& parameters;
    // Fixed at construction, so a unit never changes which row it belongs to.
    const int rowIndex;
    std::unique_ptr<KoVARDELO_TargetParamPanel> targetPanel;
    juce::Label title;
    std::array<juce::Label, 5> captions;
    std::unique_ptr<SnapKnobKnobRange> knobRangeKnob;
    std::unique_ptr<SnapKnobGoct> octaveKnob;
    std::unique_ptr<SnapKnobTp> transposeKnob;
    juce::Slider swingKnob { "swing" };
    juce::TextButton swingPolarity;
    // Declared after swingPolarity, so by reverse member order this attachment is destroyed before
    // the button it binds.
    std::unique_ptr<KoButtonAttachment> swingPolarityAttachment;
    juce::Slider minimumKnob { "min" }, rangeKnob { "range" }, randomRangeKnob { "range" };
    // Declared after every knob member, so these attachments are destroyed before the knobs when
    // the unit goes away.
    std::vector<std::unique_ptr<KoSliderAttachment>> knobAttachments;
    std::unique_ptr<KoVARDELO_RootScalePanel> rootScalePanel;
    std::unique_ptr<KoVARDELO_CustomScalePanel> customScalePanel;
    juce::TextButton customScaleToggle;
    // Declared after customScaleToggle, so it is destroyed before the toggle.
    std::unique_ptr<KoButtonAttachment> customScaleAttachment;
    std::array<juce::Label, 3> valueCaptions;
    int lastCustomScaleState = 0;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_SeqRowSettingPanelUnit)
};
