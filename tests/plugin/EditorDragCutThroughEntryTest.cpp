// A drag the host cuts short: the editor closed while a mouse button still drags a step
// knob, the button released over no editor, the editor opened again. The first click of the
// new editor works as any click does (X11 window of a private Xvfb, clicks through the X
// server's test extension).

#include "KoEditorSession.h"
#include "KoPluginFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EditorDragCutThroughEntry : public testing::TestWithParam<const char*> {};

std::vector<float> parameterValues (KoPluginHost& host)
{
    std::vector<float> values;
    for (int i = 0; i < host.getNumParams(); ++i)
        values.push_back (host.getParameter (i));
    return values;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, EditorDragCutThroughEntry, testing::ValuesIn (koClickedPluginFiles()), koPluginFormatName);

TEST_P (EditorDragCutThroughEntry, TheFirstClickAfterADragClosedMidwayWorks)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    KoEditorSession s (GetParam());
    auto& host = *s.host;
    auto& window = s.window;

    int mute = -1;
    for (int i = 0; i < host.getNumParams() && mute < 0; ++i)
        if (host.getParameterName (i) == "Midi Mute")
            mute = i;

    ASSERT_GE (mute, 0);
    ASSERT_EQ (host.getParameter (mute), 0.0f);
    ASSERT_TRUE (s.open());

    // Step 1's knob of row 1 (centre 254, 90 at 1126 x 684), dragged up until a parameter
    // moves; then the host closes the editor with the button still down.
    const auto before = parameterValues (host);
    ASSERT_TRUE (window.press (254, 92));

    for (int y = 88; y > 40 && parameterValues (host) == before; y -= 4)
    {
        ASSERT_TRUE (window.movePointer (254, y));
        s.run (3);
    }

    ASSERT_TRUE (s.idleUntil ([&] { return parameterValues (host) != before; })) << "the drag moved nothing";
    window.close();
    ASSERT_TRUE (window.release());

    // Reopened, the first click on the header's "Mute" (x 828 to 876, y 9 to 31) turns MIDI
    // mute on.
    ASSERT_TRUE (s.open());
    ASSERT_TRUE (window.click (851, 20));
    EXPECT_TRUE (s.idleUntil ([&] { return host.getParameter (mute) == 1.0f; })) << "the first click was lost";

    window.close();
}
