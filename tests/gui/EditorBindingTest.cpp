// Every control bound to a parameter, driven both ways through the real editor: set the
// control and read the parameter; set the parameter as a host does and read the control.

#include "KoEditorBindings.h"
#include "KoEditorHarness.h"

#include <vector>

namespace
{
// Sets a control by its type: a slider takes the probe, a button turns on above 0.5, and a combo
// box selects the probe as an item ID. Notifications are synchronous, so listeners see the change
// at once.
void driveControl (juce::Component& c, double probe)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        s->setValue (probe, juce::sendNotificationSync);
    else if (auto* b = dynamic_cast<juce::Button*> (&c))
        b->setToggleState (probe > 0.5, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        box->setSelectedId ((int) probe, juce::sendNotificationSync);
    else
        ADD_FAILURE() << "not a control: " << c.getComponentID();
}

// Reads a control back in the units driveControl writes; any other component gives -12345.
double shownValue (juce::Component& c)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        return s->getValue();
    if (auto* b = dynamic_cast<juce::Button*> (&c))
        return b->getToggleState() ? 1.0 : 0.0;
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box->getSelectedId();
    return -12345.0;
}
} // namespace

class EditorBindingTest : public KoEditorFixture {};

TEST_F (EditorBindingTest, ControlsWriteTheirParameters)
{
    openEditor();

    for (const auto& b : koEditorBindings())
    {
        SCOPED_TRACE (b.path);
        // A probe equal to the current value would pass even if the control did nothing.
        ASSERT_NE (plainValue (b.parameterId), b.expectedPlain) << "the probe must differ from the default";
        driveControl (find (b.path), b.probe);
        pump (5);
        EXPECT_FLOAT_EQ (plainValue (b.parameterId), b.expectedPlain);
    }
}

TEST_F (EditorBindingTest, ParametersSetByTheHostShowOnTheControls)
{
    openEditor();

    for (const auto& b : koEditorBindings())
    {
        SCOPED_TRACE (b.path);
        auto& control = find (b.path);
        // The same guard for the other direction: the control must not already show the probe.
        ASSERT_NE (shownValue (control), b.probe);
        setPlainAsHost (b.parameterId, b.expectedPlain);
        pump (5);
        EXPECT_DOUBLE_EQ (shownValue (control), b.probe);
    }
}

TEST_F (EditorBindingTest, ParametersSetOnTheAudioThreadReachTheControls)
{
    openEditor();
    auto& control = find ("ctrlslider");

    // The host write runs on another thread and is joined first. The control changes only after
    // the message loop has run, hence the pump.
    std::thread ([this] { setPlainAsHost ("vardelo_snapshot", 3.0f); }).join();
    pump (60);
    EXPECT_DOUBLE_EQ (shownValue (control), 3.0);
}
