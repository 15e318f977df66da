// A drag the host cuts short: the editor closed while a mouse button still drags a step
// knob, or still holds a button down, the button released over no editor, the editor opened
// again. The held button did not act, and the first click of the new editor works as any
// click does (X11 window of a private Xvfb, clicks through the X server's test extension).

#include "KoEditorSession.h"
#include "KoPluginFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
std::vector<float> parameterValues (KoPluginHost& host)
{
    std::vector<float> values;
    for (int i = 0; i < host.getNumParams(); ++i)
        values.push_back (host.getParameter (i));
    return values;
}

// The plug-in file of the test's parameter on a private display, MIDI mute (the header's
// "Mute", x 828 to 876, y 9 to 31 at 1126 x 684) off.
class EditorDragCutThroughEntry : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (display.start()) << display.getError();
        s = std::make_unique<KoEditorSession> (GetParam());

        for (int i = 0; i < s->host->getNumParams() && mute < 0; ++i)
            if (s->host->getParameterName (i) == "Midi Mute")
                mute = i;

        ASSERT_GE (mute, 0);
        ASSERT_EQ (s->host->getParameter (mute), 0.0f);
    }

    // The first click of an editor just opened, on Mute, turns MIDI mute on.
    void expectTheFirstClickWorks()
    {
        ASSERT_TRUE (s->open());
        ASSERT_TRUE (s->window.click (851, 20));
        EXPECT_TRUE (s->idleUntil ([&] { return s->host->getParameter (mute) == 1.0f; })) << "the first click was lost";
        s->window.close();
    }

    KoEditorDisplay display;
    std::unique_ptr<KoEditorSession> s;
    int mute = -1;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, EditorDragCutThroughEntry, testing::ValuesIn (koClickedPluginFiles()), koPluginFormatName);

TEST_P (EditorDragCutThroughEntry, TheFirstClickAfterADragClosedMidwayWorks)
{
    auto& host = *s->host;
    auto& window = s->window;
    ASSERT_TRUE (s->open());

    // Step 1's knob of row 1 (centre 254, 90 at 1126 x 684), dragged up until a parameter
    // moves; then the host closes the editor with the button still down.
    const auto before = parameterValues (host);
    ASSERT_TRUE (window.press (254, 92));

    for (int y = 88; y > 40 && parameterValues (host) == before; y -= 4)
    {
        ASSERT_TRUE (window.movePointer (254, y));
        s->run (3);
    }

    ASSERT_TRUE (s->idleUntil ([&] { return parameterValues (host) != before; })) << "the drag moved nothing";
    window.close();
    ASSERT_TRUE (window.release());

    expectTheFirstClickWorks();
}

// A button held down (not dragged) when the host closes the editor: its release never
// reaches the editor, and a button acts on the release of its press. Neither Mute nor row
// 1's note randomize "R" (x 23 to 45, y 229 to 245, which would rewrite the sixteen step
// notes) acts, and the first click of the reopened editor still works: afterwards only MIDI
// mute has changed.
TEST_P (EditorDragCutThroughEntry, AButtonHeldWhileTheEditorClosesDoesNotAct)
{
    auto& host = *s->host;
    auto expected = parameterValues (host);

    const struct { const char* what; int x, y; } held[] = { { "Mute", 851, 20 }, { "note randomize", 34, 237 } };

    for (const auto& h : held)
    {
        SCOPED_TRACE (h.what);
        ASSERT_TRUE (s->open());
        ASSERT_TRUE (s->window.press (h.x, h.y));
        s->run (5);
        s->window.close();
        ASSERT_TRUE (s->window.release());
        EXPECT_EQ (host.getParameter (mute), 0.0f) << "the held button acted as the editor closed";
    }

    expectTheFirstClickWorks();
    expected[(size_t) mute] = 1.0f;
    EXPECT_EQ (parameterValues (host), expected) << "a held button acted";
}
