// Every control bound to a parameter, driven both ways through the real editor: set the
// control and read the parameter; set the parameter as a host does and read the control.

#include "KoEditorHarness.h"

namespace
{
struct Binding
{
    const char* path;          // see KoEditorFixture::find
    const char* parameterId;
    double probe;              // slider value, toggle 0/1, or combo item identifier
    float expectedPlain;       // the parameter's plain value for that probe
};

// One row per bound control; each editor panel adds its own.
const Binding bindings[] =
{
    // Header and snapshot selector.
    { "Mute",                 "vardelo_midimute", 1.0, 1.0f },
    { "ctrlslider",           "vardelo_snapshot", 5.0, 5.0f },

    // --- Tabs: MIDI ---
    { "ch",                   "vardelo_midi_midich", 5.0, 5.0f },
    { "Lock",                 "vardelo_midichlock", 0.0, 0.0f },
    { "Midi Transp OnOff",    "vardelo_midi_miditransp", 1.0, 1.0f },
    // --- end of tabs ---
};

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

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.path);
        ASSERT_NE (plainValue (b.parameterId), b.expectedPlain) << "the probe must differ from the default";
        driveControl (find (b.path), b.probe);
        pump (5);
        EXPECT_FLOAT_EQ (plainValue (b.parameterId), b.expectedPlain);
    }
}

TEST_F (EditorBindingTest, ParametersSetByTheHostShowOnTheControls)
{
    openEditor();

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.path);
        auto& control = find (b.path);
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

    std::thread ([this] { setPlainAsHost ("vardelo_snapshot", 3.0f); }).join();
    pump (60);
    EXPECT_DOUBLE_EQ (shownValue (control), 3.0);
}
