/*
 * Checks that KoSliderAttachment, KoButtonAttachment and KoComboBoxAttachment bind JUCE controls
 * to the test processor's parameters. The fixture registers a KoHostSpy on the processor, so each
 * test can tell user edits, which must reach the host inside gestures, from system writes through
 * setParameterValueById, which move every bound control at once and tell the host nothing. Writes
 * made on another thread reach controls only when the message loop runs. dispatch runs that loop,
 * either until a condition holds or until pending work is done.
 */
#include <gtest/gtest.h>

#include "KoParamTestProcessor.h"
#include "core/KoParamAttachments.h"

#include <thread>

namespace
{
    struct ParamAttachments : public ::testing::Test
    {
        ParamAttachments()
        {
            // Removed again in the destructor body, which runs before the members are destroyed,
            // so the processor never calls back into a destroyed spy.
            processor.addListener (&host);
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            // 200 px wide with no text box, so the mouse x positions used in the drag test map
            // across the whole slider.
            slider.setBounds (0, 0, 200, 20);

            // Item ids 1 to 5, so item k stands for list position k - 1.
            for (int id = 1; id <= 5; ++id)
                combo.addItem ("item " + juce::String (id), id);
        }

        ~ParamAttachments() override { processor.removeListener (&host); }

        juce::AudioProcessorValueTreeState& tree() { return processor.getValueTreeState(); }

        // Writes the way the host's automation arrives: on another thread, the value set,
        // then the parameter's listeners told.
        void automateFromAnotherThread (const juce::String& id, float normalised)
        {
            auto& p = processor.param (id);
            // join returns once the value is set. Controls update only later, when the message
            // loop runs.
            std::thread ([&p, normalised] { p.setValue (normalised); p.sendValueChangedMessageToListeners (normalised); }).join();
        }

        // Runs the message loop until done() holds; without done(), until the control updates
        // pending now have arrived (koRunPendingWork).
        void dispatch (std::function<bool()> done = nullptr)
        {
            if (done != nullptr)
                koRunMessageLoop (koWaitLimitMs, std::move (done));
            else
                koRunPendingWork (100);
        }

        juce::MouseEvent mouse (juce::Component& c, float x, bool dragged)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 10.0f },
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &c, &c, now, { 20.0f, 10.0f }, now, 1, dragged);
        }

        // Declared first, so JUCE's GUI is set up before the processor and the controls are built,
        // and torn down after them.
        juce::ScopedJuceInitialiser_GUI gui;
        KoParamTestProcessor processor;
        KoHostSpy host;
        juce::Slider slider;
        juce::ToggleButton button;
        juce::ComboBox combo;
    };
}

TEST_F (ParamAttachments, SliderTakesRangeIntervalValueAndDefault)
{
    struct Case { const char* id; double start, end, interval, defaultValue; };

    for (auto c : { Case { "vardelo_snapshot", 0, 7, 1, 0 }, Case { "vardelo_row1_tp", 0, 24, 0, 12 },
                    Case { "vardelo_row1_seqspd", 0, 11, 0, 1 }, Case { "vardelo_row1_step1velo", 0, 1, 0, 0.79f } })
    {
        // Set before the attachment exists, so the slider must read the current value when the
        // attachment is built, for example 12 for vardelo_row1_tp.
        processor.setParameterValueById (c.id, 0.5f);
        KoSliderAttachment attachment (tree(), c.id, slider);

        EXPECT_EQ (slider.getMinimum(), c.start) << c.id;
        EXPECT_EQ (slider.getMaximum(), c.end) << c.id;
        EXPECT_EQ (slider.getInterval(), c.interval) << c.id;
        EXPECT_NEAR (slider.getDoubleClickReturnValue(), c.defaultValue, 1.0e-6) << c.id;
        EXPECT_NEAR (slider.getValue(), processor.plainValue (c.id), 1.0e-6) << c.id;
    }

    // Neither building attachments nor setParameterValueById reaches the host.
    EXPECT_TRUE (host.toldNothing());
}

TEST_F (ParamAttachments, SystemWritesMoveEveryBoundControlWithoutTellingTheHost)
{
    KoSliderAttachment sliderAttachment (tree(), "vardelo_row1_tp", slider);
    KoButtonAttachment buttonAttachment (tree(), "vardelo_midimute", button, koOnAboveZero);
    KoComboBoxAttachment comboAttachment (tree(), "vardelo_row3_targetmenu_seq", combo, koWholePart);
    juce::Slider secondSlider;
    KoSliderAttachment secondAttachment (tree(), "vardelo_row1_tp", secondSlider);

    // 0.75 of the 0 to 24 range gives 18 on both sliders bound to this id.
    processor.setParameterValueById ("vardelo_row1_tp", 0.75f);
    processor.setParameterValueById ("vardelo_midimute", 1.0f);
    processor.setParameterValueById ("vardelo_row3_targetmenu_seq", 0.75f); // plain 3

    EXPECT_DOUBLE_EQ (slider.getValue(), 18.0);
    EXPECT_DOUBLE_EQ (secondSlider.getValue(), 18.0);
    EXPECT_TRUE (button.getToggleState());
    // Whole-part reading: plain 3 selects list position 3, which is item id 4.
    EXPECT_EQ (combo.getSelectedId(), 4);
    EXPECT_TRUE (host.toldNothing());
}

TEST_F (ParamAttachments, ComboBoxWorksByListPosition)
{
    juce::ComboBox byWholePart;
    byWholePart.addItemList ({ "---", "a", "b", "c", "d" }, 1);
    // koRounded, on a 0 to 7 range with only five items, so values that round past 4 select no
    // item (id 0).
    KoComboBoxAttachment attachment (tree(), "vardelo_row2_targetmenu_seq", combo, koRounded); // 0 to 7, five items
    KoComboBoxAttachment wholePartAttachment (tree(), "vardelo_row2_targetmenu_seq", byWholePart, koWholePart);

    // plain value -> item selected by the nearest reading (halves away from zero) and by the
    // whole-part reading (0: none)
    struct Case { float plain; int nearestId, wholePartId; };
    // For example, 2.5 rounds to 3 and selects id 4, while its whole part 2 selects id 3. 4.6
    // rounds to 5, which has no item, while its whole part 4 selects id 5.
    for (auto c : { Case { 0.0f, 1, 1 }, Case { 2.0f, 3, 3 }, Case { 2.4f, 3, 3 }, Case { 2.5f, 4, 3 }, Case { 2.6f, 4, 3 },
                    Case { 3.99f, 5, 4 }, Case { 4.0f, 5, 5 }, Case { 4.6f, 0, 5 }, Case { 5.0f, 0, 0 }, Case { 7.0f, 0, 0 } })
    {
        // Dividing by 7 makes the plain value normalised over the 0 to 7 range.
        processor.setParameterValueById ("vardelo_row2_targetmenu_seq", c.plain / 7.0f);
        EXPECT_EQ (combo.getSelectedId(), c.nearestId) << c.plain;
        EXPECT_EQ (byWholePart.getSelectedId(), c.wholePartId) << c.plain;
    }

    // Choosing item k writes plain k - 1, whatever the range: 2/7 here.
    processor.changes.clear();
    // Item 3 writes plain 2, which is normalised 2/7. This is one processor change and one host
    // change inside one gesture.
    combo.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_NEAR (processor.plainValue ("vardelo_row2_targetmenu_seq"), 2.0f, 1.0e-5f);
    ASSERT_EQ (processor.changes.size(), 1u);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (host.changes[0].value, 2.0f / 7.0f);
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
}

TEST_F (ParamAttachments, ButtonReadsValuesBetweenZeroAndOneAsGiven)
{
    juce::ToggleButton atOne;
    KoButtonAttachment aboveZeroAttachment (tree(), "vardelo_midimute", button, koOnAboveZero);
    KoButtonAttachment atOneAttachment (tree(), "vardelo_midimute", atOne, koOnAtOne);

    // plain value -> on by the above-zero reading, on by the at-one reading
    struct Case { float plain; bool aboveZero, atOne; };
    // The above-zero reading is on for any plain value greater than 0; the at-one reading is on
    // only at exactly 1.
    for (auto c : { Case { 0.0f, false, false }, Case { 0.01f, true, false }, Case { 0.49f, true, false },
                    Case { 0.5f, true, false }, Case { 0.99f, true, false }, Case { 1.0f, true, true } })
    {
        processor.setParameterValueById ("vardelo_midimute", c.plain);
        EXPECT_EQ (button.getToggleState(), c.aboveZero) << c.plain;
        EXPECT_EQ (atOne.getToggleState(), c.atOne) << c.plain;
    }

    // A click writes 0 or 1, whatever the reading.
    processor.setParameterValueById ("vardelo_midimute", 0.3f);
    // Turning the button on writes 1, even though the at-one reading showed plain 0.3 as off.
    atOne.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (processor.plainValue ("vardelo_midimute"), 1.0f);
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor.plainValue ("vardelo_midimute"), 0.0f);
}

TEST_F (ParamAttachments, UserChangesTellTheHostInsideGestures)
{
    KoSliderAttachment sliderAttachment (tree(), "vardelo_row1_tp", slider);
    KoButtonAttachment buttonAttachment (tree(), "vardelo_midimute", button, koOnAboveZero);
    const int tp = processor.getParameterIds().indexOf ("vardelo_row1_tp");

    // A drag is one gesture, however many values it passes through.
    slider.mouseDown (mouse (slider, 50.0f, false));
    // Every drag step may send a host change, but mouseDown and mouseUp bound a single gesture.
    slider.mouseDrag (mouse (slider, 100.0f, true));
    slider.mouseDrag (mouse (slider, 150.0f, true));
    slider.mouseUp (mouse (slider, 150.0f, true));

    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    ASSERT_GE (host.changes.size(), 2u);
    EXPECT_EQ (host.changes.back().index, tp);
    // The host receives the processor's normalised value, not the plain one.
    EXPECT_FLOAT_EQ (host.changes.back().value, processor.getParameterValue (tp));
    EXPECT_DOUBLE_EQ (slider.getValue(), processor.plainValue ("vardelo_row1_tp"));

    // Double-click returns to the default, as a gesture of its own.
    slider.mouseDoubleClick (mouse (slider, 150.0f, false));
    // 12 is the default; on 0 to 24 it is normalised 0.5, as the next check expects.
    EXPECT_FLOAT_EQ (processor.plainValue ("vardelo_row1_tp"), 12.0f);
    EXPECT_EQ (host.gestureBegins, 2);
    EXPECT_EQ (host.gestureEnds, 2);
    EXPECT_FLOAT_EQ (host.changes.back().value, 0.5f);

    // A button click writes 1 and tells the host once.
    host.changes.clear();
    processor.changes.clear();
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (processor.plainValue ("vardelo_midimute"), 1.0f);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].value, 1.0f);
    EXPECT_EQ (processor.changes.size(), 1u);
    // Counts the drag, the double-click and this click, each as one gesture begin.
    EXPECT_EQ (host.gestureBegins, 3);
}

TEST_F (ParamAttachments, ChangesFromAnotherThreadReachControlsOnTheMessageThread)
{
    KoSliderAttachment sliderAttachment (tree(), "vardelo_row1_tp", slider);
    KoComboBoxAttachment comboAttachment (tree(), "vardelo_row3_targetmenu_seq", combo, koWholePart);

    // 0.25 of 24 gives plain 6.
    automateFromAnotherThread ("vardelo_row1_tp", 0.25f);
    // Normalised 1 on this 0 to 4 parameter is plain 4, which selects item id 5 by whole part.
    std::thread ([this] { processor.setParameterValueById ("vardelo_row3_targetmenu_seq", 1.0f); }).join();

    // Still the value the slider read when it was attached, because the cross-thread writes have
    // not been dispatched yet.
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.0); // not yet: only the message thread touches controls
    dispatch ([&] { return slider.getValue() == 6.0 && combo.getSelectedId() == 5; });
    EXPECT_DOUBLE_EQ (slider.getValue(), 6.0);
    EXPECT_EQ (combo.getSelectedId(), 5);
}

TEST_F (ParamAttachments, TriggerSetBackToZeroIsNotLeftShowingOn)
{
    KoButtonAttachment attachment (tree(), "rnd_seq1_gate", button, koOnAtOne);
    juce::ToggleButton otherButton;
    KoButtonAttachment otherAttachment (tree(), "rnd_seq1_gate", otherButton, koOnAtOne);
    // Lets triggerClick toggle the button on, which makes the attachment write 1.
    button.setClickingTogglesState (true);

    // The user's click: the processor sees 1 and sets the trigger back to 0.
    processor.changes.clear();
    button.triggerClick();
    // Waits for the reset that parameterChanged makes after the user's 1.
    dispatch ([&] { return processor.changes.size() >= 2; });

    ASSERT_EQ (processor.changes.size(), 2u);
    EXPECT_EQ (processor.changes[0].plainValue, 1.0f);
    EXPECT_EQ (processor.changes[1].plainValue, 0.0f);
    EXPECT_EQ (processor.plainValue ("rnd_seq1_gate"), 0.0f);
    // Both buttons show the later 0, not the 1 that came before it.
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (otherButton.getToggleState());

    // The host's automation on another thread.
    automateFromAnotherThread ("rnd_seq1_gate", 1.0f);
    dispatch();
    EXPECT_EQ (processor.plainValue ("rnd_seq1_gate"), 0.0f);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (otherButton.getToggleState());
}

TEST_F (ParamAttachments, DestroyedOrUnboundAttachmentsLeaveControlsAlone)
{
    {
        KoSliderAttachment attachment (tree(), "vardelo_row1_tp", slider);
        // The update this write queues is still pending when the attachment goes out of scope.
        automateFromAnotherThread ("vardelo_row1_tp", 1.0f); // update pending when destroyed
    }
    dispatch();
    // The pending update arrived after its attachment was gone and left the slider at 12.
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.0);

    processor.setParameterValueById ("vardelo_row1_tp", 0.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.0);
    // Resets the spy's records; the processor still holds a pointer to this same object.
    host = {};

    // An identifier that names no parameter binds nothing.
    juce::Slider unbound;
    // The attachments bind nothing, so the user changes below reach neither the processor nor the
    // host.
    KoSliderAttachment attachment (tree(), "no_such_parameter", unbound);
    KoComboBoxAttachment comboAttachment (tree(), "no_such_parameter", combo, koWholePart);
    unbound.setValue (5.0, juce::sendNotificationSync);
    combo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (host.toldNothing());
}
