/*
 * Drives every parameter from a second thread, first by the host's path and then by the
 * processor's own setters, while the allocation counter is on, and requires zero allocations.
 * Slider, toggle button and combo box attachments are bound, so marking bound controls for update
 * is on the counted path too. After the thread joins, the message loop runs until the slider shows
 * the last transpose write.
 */
#include <gtest/gtest.h>

#include "KoParamTestProcessor.h"
#include "core/KoParamAttachments.h"
#include "common/KoCountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Host automation and the system's own writes on the audio thread reach the processor's
// parameterChanged, and mark bound controls for update, without allocating.
TEST (ParamRealtime, WritesOnAnotherThreadDoNotAllocate)
{
    juce::ScopedJuceInitialiser_GUI gui;
    KoParamTestProcessor processor;
    auto& tree = processor.getValueTreeState();

    juce::Slider slider;
    juce::ToggleButton button;
    juce::ComboBox combo;
    combo.addItem ("a", 1);
    KoSliderAttachment sliderAttachment (tree, "vardelo_row1_tp", slider);
    KoButtonAttachment buttonAttachment (tree, "rnd_seq1_note", button, koOnAtOne);
    KoComboBoxAttachment comboAttachment (tree, "vardelo_row2_targetmenu_seq", combo, koWholePart);

    processor.changes.clear();
    const juce::String veloId ("vardelo_row1_step1velo");
    const int transpose = processor.getParameterIds().indexOf ("vardelo_row1_tp");

    std::thread audio ([&]
    {
        countAllocations = true;

        for (int i = 0; i < 265; ++i) // the host's path
        {
            auto* p = processor.getParameters()[i];
            // Each parameter is flipped to the far side of 0.5, so every write is a real change
            // and reaches the listeners.
            const auto v = p->getValue() < 0.5f ? 0.9f : 0.1f;
            p->setValue (v);
            p->sendValueChangedMessageToListeners (v);
        }

        for (int i = 0; i < 265; ++i) // the system's path
            processor.setParameterValue (i, processor.getParameterDefault (i));

        processor.setParameterValueById (veloId, 0.3f);
        processor.setParameterValue (transpose, 0.25f); // plain 6
        countAllocations = false;
    });
    audio.join();

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (processor.changes.size(), 400u);

    // The slider is updated on the message thread, so the loop runs until it shows 6 or
    // koWaitLimitMs passes.
    koRunMessageLoop (koWaitLimitMs, [&] { return slider.getValue() == 6.0; });
    EXPECT_DOUBLE_EQ (slider.getValue(), 6.0);
    // rnd_seq1_note ended at its default of 0, so its button is off.
    EXPECT_FALSE (button.getToggleState());
}
