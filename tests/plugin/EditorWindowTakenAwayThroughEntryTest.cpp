// A host takes the editor's window away in the middle of a knob drag, as hosts do when the
// window manager closes a plug-in's window: it hides (unmaps) its window and shows it again
// later, or it destroys its window (the editor's with it), idles, and only then closes the
// editor, to open it again later. The button is released while the window is away, so the
// release never reaches the editor. Through each format's own entry point (VSTPluginMain, the
// VST3 module's factory and view, the LV2's descriptors) in X11 windows of a private Xvfb, in
// a program that keeps Xlib's default error handler: an X request the plug-in makes on a
// window that is gone ends it ("X Error of failed request", exit status 1). The drag ends
// with the window: the pointer moved over the knob with no button held moves nothing, and the
// first click afterwards (on the header's "Mute", x 828 to 876, y 9 to 31 at 1126 x 684)
// works as any click.

#include "KoEditorSession.h"
#include "KoVst3ViewHost.h"
#include "host/KoVstHost.h"

#ifdef KO_LV2_PATH
 #include "KoLv2DescriptorHost.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace
{
struct Format
{
    const char* name;
    const char* file;
    std::function<std::unique_ptr<KoPluginHost>()> makeHost;
    const char* mute;   // the Mute parameter's name, or for the LV2 its identifier in the state
};

const Format formats[] = {
    { "vst2", KO_PLUGIN_PATH, [] { return std::make_unique<KoVstHost>(); }, "Midi Mute" },
    { "vst3", KO_VST3_PATH, [] { return std::make_unique<KoVst3ViewHost>(); }, "Midi Mute" },
#ifdef KO_LV2_PATH
    { "lv2", KO_LV2_PATH, [] { return std::make_unique<KoLv2DescriptorHost> (KoLv2DescriptorHost::PositionSent::never); },
      "vardelo_midimute" },
#endif
};

void PrintTo (const Format& format, std::ostream* out)
{
    *out << format.name;
}

enum class Way { hidden, destroyed };

void PrintTo (Way way, std::ostream* out)
{
    *out << (way == Way::hidden ? "hidden" : "destroyed");
}

using Values = std::map<std::string, double>;

// Every parameter's value as the format's host sees it, by name. The LV2 host offers no
// parameters: there the values come from the plug-in's state, whose root element carries
// each parameter's value under its identifier (after the chunk's magic number and length).
Values parameterValues (KoPluginHost& host)
{
    Values values;

    for (int i = 0; i < host.getNumParams(); ++i)
        values[host.getParameterName (i)] = host.getParameter (i);

    if (host.getNumParams() > 0)
        return values;

    const auto chunk = host.getChunk();

    if (chunk.size() > 8)
        if (auto state = juce::parseXML (juce::String::fromUTF8 ((const char*) chunk.data() + 8, (int) chunk.size() - 9)))
            for (int i = 0; i < state->getNumAttributes(); ++i)
                if (state->getAttributeName (i).startsWith ("vardelo_"))
                    values[state->getAttributeName (i).toStdString()] = state->getAttributeValue (i).getDoubleValue();

    return values;
}

class EditorWindowTakenAway : public testing::TestWithParam<std::tuple<Format, Way>> {};

std::string caseName (const testing::TestParamInfo<std::tuple<Format, Way>>& info)
{
    return testing::PrintToString (std::get<0> (info.param)) + "_" + testing::PrintToString (std::get<1> (info.param));
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindowTakenAway,
                          testing::Combine (testing::ValuesIn (formats), testing::Values (Way::hidden, Way::destroyed)),
                          caseName);

TEST_P (EditorWindowTakenAway, MidDragTheDragEndsAndTheFirstClickAfterwardsWorks)
{
    const auto& format = std::get<0> (GetParam());
    const auto way = std::get<1> (GetParam());

    KoXvfb display;
    ASSERT_TRUE (display.start (KoXvfb::XErrors::endProcess)) << display.getError();

    KoEditorSession s (format.makeHost(), format.file);
    auto& window = s.window;
    const auto values = [&] { return parameterValues (*s.host); };
    const auto mute = [&] { return values()[format.mute]; };
    ASSERT_FALSE (values().empty());
    ASSERT_TRUE (s.open());

    for (int cycle = 0; cycle < 10; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));

        // Step 1's knob of row 1 (centre 254, 90) dragged up until a parameter moves.
        const auto beforeDrag = values();
        ASSERT_TRUE (window.press (254, 92));

        for (int y = 88; y > 40 && values() == beforeDrag; y -= 4)
        {
            ASSERT_TRUE (window.movePointer (254, y));
            s.run (3);
        }

        ASSERT_TRUE (s.idleUntil ([&] { return values() != beforeDrag; })) << "the drag moved nothing";

        // The host takes the window away, idles about 50 ms, and the button is released
        // where the window was.
        if (way == Way::hidden)
        {
            window.hide();
            s.run (5);
        }
        else
        {
            window.destroyWindow();
            s.run (5);
            window.close();
        }

        ASSERT_TRUE (window.release());
        const auto released = values();

        if (way == Way::hidden)
            window.show();
        else
            ASSERT_TRUE (s.open());

        // The pointer over the knob and across it, no button held; then the first click.
        for (int y = 40; y <= 120; y += 8)
        {
            ASSERT_TRUE (window.movePointer (254, y));
            s.run (1);
        }

        const auto muteBefore = mute();
        ASSERT_TRUE (window.click (851, 20));
        ASSERT_TRUE (s.idleUntil ([&] { return mute() != muteBefore; })) << "the first click was lost";

        auto expected = released;
        expected[format.mute] = mute();
        EXPECT_EQ (values(), expected) << "a control moved with no button held";
    }

    window.close();
}
