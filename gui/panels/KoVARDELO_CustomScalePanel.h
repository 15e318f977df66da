#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoParamAttachments.h"
#include "gui/KoVARDELO_GuiCommon.h"

#include <array>
#include <memory>

// Row 1's custom scale: twelve keys (C to B) that switch the pitch classes of the scale on
// and off, its root, and the "Save" and "Load" buttons, which report to the editor's
// button listener.
class KoVARDELO_CustomScalePanel : public KoVARDELO_GuiCommon,
                                   public juce::ComboBox::Listener
{
public:
    KoVARDELO_CustomScalePanel (juce::AudioProcessorValueTreeState& parameters, juce::Button::Listener* buttonListener);
    ~KoVARDELO_CustomScalePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void comboBoxChanged (juce::ComboBox*) override;

    juce::TextButton& getKey (int pitchClass) noexcept     { return keys[(size_t) pitchClass]; }

private:
    // The row of the seven white keys.
    juce::Rectangle<int> whiteKeyArea() const;
    void layoutKeys();
    void applyKeyColours();

    std::array<juce::TextButton, 12> keys;
    std::array<std::unique_ptr<KoButtonAttachment>, 12> keyAttachments;
    juce::TextButton saveButton { "Save" }, loadButton { "Load" };
    juce::ComboBox rootMenu;
    std::unique_ptr<KoComboBoxAttachment> rootAttachment;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_CustomScalePanel)
};
