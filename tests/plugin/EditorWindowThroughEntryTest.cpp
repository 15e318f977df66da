// The editor in a real window, opened as a host of each format opens it (through
// VSTPluginMain, and the VST3 and LV2 bundles through the framework's hosting; an X11
// window under a private Xvfb on Linux, a Win32 window on Windows): it opens at its stored
// size, draws, and survives repeated open-close cycles while blocks play, without changing
// the MIDI or growing the process; clicks through the window system reach its controls.

#include "host/KoEditorWindow.h"
#include "host/KoTransportPlayer.h"
#include "common/KoTestPlatform.h"
#include "common/KoSanitizerBuild.h"
#include "KoEditorSession.h"
#include "KoPluginFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
std::vector<std::string> describe (const std::vector<KoRecordedEvent>& events)
{
    std::vector<std::string> lines;
    for (const auto& e : events)
        lines.push_back (std::to_string (e.samplePosition) + " " + e.message.getDescription().toStdString());
    return lines;
}

class EditorWindowThroughEntry : public testing::TestWithParam<const char*> {};
class EditorClicksThroughEntry : public testing::TestWithParam<const char*> {};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindowThroughEntry, testing::ValuesIn (koPluginFiles), koPluginFormatName);
INSTANTIATE_TEST_SUITE_P (Formats, EditorClicksThroughEntry, testing::ValuesIn (koClickedPluginFiles()), koPluginFormatName);

TEST_P (EditorWindowThroughEntry, OpensDrawsAndSurvivesTenCyclesWhileBlocksPlay)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    const auto host = koCreatePluginHost (GetParam());
    const auto reference = koCreatePluginHost (GetParam());
    ASSERT_TRUE (host->load (GetParam())) << host->getError();
    ASSERT_TRUE (reference->load (GetParam())) << reference->getError();

    KoTransportPlayer player (*host, { 44100.0, 512, 120.0 });
    KoTransportPlayer referencePlayer (*reference, { 44100.0, 512, 120.0 });
    player.play();
    referencePlayer.play();

    KoEditorWindow window (*host);
    std::vector<long> resident;

    for (int cycle = 0; cycle < 10; ++cycle)
    {
        SCOPED_TRACE (cycle);
        ASSERT_TRUE (window.open());
        EXPECT_EQ (window.getWidth(), 1126);
        EXPECT_EQ (window.getHeight(), 684);

        for (int i = 0; i < 12; ++i)
        {
            window.idle();
            player.processBlock();
            referencePlayer.processBlock();
            std::this_thread::sleep_for (std::chrono::milliseconds (16));
        }

        if (cycle == 0)
        {
            // The header's grey (given up to 30 s of idle calls on a busy machine), and the
            // black the editor fills behind the main panel is covered.
            for (int i = 0; i < 30000 / 16 && window.readPixel (4, 4) != 0x5c5c5c; ++i)
            {
                window.invalidate();
                window.idle();
                std::this_thread::sleep_for (std::chrono::milliseconds (16));
            }
            EXPECT_EQ (window.readPixel (4, 4), 0x5c5c5c);
            EXPECT_NE (window.readPixel (600, 300), 0x000000);
        }

        window.close();
        player.processBlocks (20);
        referencePlayer.processBlocks (20);
        resident.push_back (koResidentKilobytes());
    }

    // The MIDI is the same as the run without an editor, and the sequence did play.
    EXPECT_GT (player.getEvents().size(), 20u);
    EXPECT_EQ (describe (player.getEvents()), describe (referencePlayer.getEvents()));

    // After the first cycles have loaded fonts and caches, memory stays flat: under wine too,
    // where a typeface made again at a reopen would keep its font data registered for good
    // (wine's RemoveFontMemResourceEx does nothing). A leak grows it in every cycle, while
    // the allocator may keep a few megabytes more once, at a cycle that varies with the
    // machine's load, and a reading may catch a frame not yet freed. So the median of the
    // seven cycles' growths from cycle 3 to 10 is judged, which one such step or one high
    // reading does not move: under 3 MB over the seven cycles. Not measurable under a
    // sanitizer, whose allocator holds freed memory back.
    if (! KO_SANITIZER_ALLOCATOR)
    {
        std::vector<long> growths;
        for (size_t i = 3; i < resident.size(); ++i)
            growths.push_back (resident[i] - resident[i - 1]);

        std::nth_element (growths.begin(), growths.begin() + 3, growths.end());
        EXPECT_LT (growths[3] * 7, 3 * 1024) << "median kilobytes grown per cycle from cycle 3 to 10; resident kilobytes after each cycle: "
                                             << testing::PrintToString (resident);
    }
}

// Clicks through the window system (the X server's test extension, or Windows' input
// queue): one pixel inside the left edge of the row-1 direction button
// "<" selects that direction (the host reads it back as 1, backward, of 0..6); in MIDI-learn
// mode a right click on "R1" changes neither the direction nor the lit button.
TEST_P (EditorClicksThroughEntry, ClicksOnADirectionButton)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    const auto loaded = koCreatePluginHost (GetParam());
    auto& host = *loaded;
    ASSERT_TRUE (host.load (GetParam())) << host.getError();

    int direction = -1;
    for (int i = 0; i < host.getNumParams() && direction < 0; ++i)
        if (host.getParameterName (i) == "SEQ1 Direction")
            direction = i;

    ASSERT_GE (direction, 0);
    ASSERT_EQ (host.getParameter (direction), 0.0f);

    // The LV2 reports the editor's parameter changes to its host in the blocks it runs: the
    // host runs blocks of no samples as it idles.
    const auto directionIs = [&] (float value) { return std::abs (host.getParameter (direction) - value) < 1.0e-6f; };
    host.resume();

    KoEditorWindow window (host);
    ASSERT_TRUE (window.open());
    ASSERT_EQ (window.getWidth(), 1126);

    // Idles the window until done() holds, for at most 30 s of idle calls.
    const auto idleUntil = [&] (const std::function<bool()>& done, int maxMs = 30000)
    {
        for (int i = 0; i < maxMs / 10 && ! done(); ++i)
        {
            if (i % 10 == 0)
                window.invalidate();   // every 100 ms: see KoWin32EditorWindow::invalidate

            window.idle();
            host.processBlock (0);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return done();
    };

    // Drawn (the header's grey), so the editor is on screen and takes the pointer.
    ASSERT_TRUE (idleUntil ([&] { return window.readPixel (4, 4) == 0x5c5c5c; }));

    // At 1126 x 684 "<" covers x 46 to 76 and y 81 to 106 (the in-process mouse test checks
    // every indicator's edges at this size).
    ASSERT_TRUE (window.click (47, 94)) << "the window system took no click";
    EXPECT_TRUE (idleUntil ([&] { return directionIs (1.0f / 6.0f); })) << "direction " << host.getParameter (direction) * 6.0f;

    // Inside "<" (lit now) and "R1" (x 139 to 169), clear of their texts; "Midi Learn" at
    // x 887 to 952, y 9 to 31.
    const auto shown = [&] { return std::make_pair (window.readPixel (49, 84), window.readPixel (142, 84)); };
    ASSERT_TRUE (idleUntil ([&] { return shown().first != shown().second; }));
    const auto shownBefore = shown();
    const long learnOff = window.readPixel (890, 12);
    ASSERT_TRUE (window.click (920, 20));
    ASSERT_TRUE (idleUntil ([&] { return window.readPixel (890, 12) != learnOff; })) << "learn mode not shown";

    ASSERT_TRUE (window.click (154, 94, 3));

    // Longer than the direction buttons' 100 ms poll, the window invalidated in the last
    // round too, so that the pixels read show what the editor shows now.
    idleUntil ([] { return false; }, 310);
    EXPECT_TRUE (directionIs (1.0f / 6.0f)) << "direction " << host.getParameter (direction) * 6.0f;
    EXPECT_EQ (shown(), shownBefore);

    window.close();
}

// A VST 2 host may end an instance with effClose while its editor is still open, never
// sending effEditClose. The editor then closes with the instance, on the host's thread,
// while the plug-in's own message thread may be repainting it: whatever the timing, the
// instance ends without a crash, and the window is the host's to destroy afterwards. A
// crash ends the test program, which the test run reports as a failure.
TEST (EditorWindowThroughVstEntry, ClosesWithTheEditorStillOpen)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    for (int instance = 0; instance < 3; ++instance)
    {
        SCOPED_TRACE (instance);
        const auto host = koCreatePluginHost (KO_PLUGIN_PATH);
        ASSERT_TRUE (host->load (KO_PLUGIN_PATH)) << host->getError();

        KoTransportPlayer player (*host, { 44100.0, 512, 120.0 });
        player.play();

        KoEditorWindow window (*host);
        ASSERT_TRUE (window.open());

        // Drawn, with the sequence playing, so that the editor repaints as it closes.
        koIdleUntil ([&] { return window.readPixel (4, 4) == 0x5c5c5c; },
                     [&] (int) { window.idle(); player.processBlock(); }, 30000);
        ASSERT_EQ (window.readPixel (4, 4), 0x5c5c5c);
        player.processBlocks (20);

        host->close();
        EXPECT_FALSE (host->isLoaded());
    }
}
