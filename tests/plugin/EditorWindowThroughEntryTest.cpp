// The editor in a real window, opened through VSTPluginMain as a host opens it (an X11
// window under a private Xvfb on Linux, a Win32 window on Windows): it opens at its stored
// size, draws, and survives repeated open-close cycles while blocks play, without changing
// the MIDI or growing the process.

#include "host/KoEditorWindow.h"
#include "host/KoTransportPlayer.h"
#include "common/KoResidentMemory.h"
#include "common/KoSanitizerBuild.h"

#include <gtest/gtest.h>

#include <cstdio>


namespace
{
std::vector<std::string> describe (const std::vector<KoRecordedEvent>& events)
{
    std::vector<std::string> lines;
    for (const auto& e : events)
        lines.push_back (std::to_string (e.samplePosition) + " " + e.message.getDescription().toStdString());
    return lines;
}
} // namespace

TEST (EditorWindowThroughEntry, OpensDrawsAndSurvivesTenCyclesWhileBlocksPlay)
{
#if ! defined (_WIN32)
    KoXvfb xvfb;
    ASSERT_TRUE (xvfb.start()) << xvfb.getError();
#endif

    KoVstHost host, reference;
    ASSERT_TRUE (host.load (KO_PLUGIN_PATH)) << host.getError();
    ASSERT_TRUE (reference.load (KO_PLUGIN_PATH)) << reference.getError();
    ASSERT_TRUE (host.hasFlag (vst::effFlagsHasEditor));

    KoTransportPlayer player (host, { 44100.0, 512, 120.0 });
    KoTransportPlayer referencePlayer (reference, { 44100.0, 512, 120.0 });
    player.play();
    referencePlayer.play();

    KoEditorWindow window (host);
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
            // The header's grey (given up to 2 s of idle calls on a busy machine), and the
            // black the editor fills behind the main panel is covered.
            for (int i = 0; i < 120 && window.readPixel (4, 4) != 0x5c5c5c; ++i)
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

    // After the first cycles have loaded fonts and caches, memory stays flat. Not measurable
    // under a sanitizer, whose allocator holds freed memory back, nor under wine, whose
    // window surfaces keep growing the process with every window made and destroyed (about
    // 0.3 MB a cycle with the host's bare window, without any editor in it).
#if defined (_WIN32)
    std::printf ("kilobytes grown from cycle 3 to cycle 10: %ld (not checked under wine)\n", resident.back() - resident[2]);
#else
    if (! KO_SANITIZER_ALLOCATOR)
        EXPECT_LT (resident.back() - resident[2], 3 * 1024) << "kilobytes grown from cycle 3 to cycle 10";
#endif
}
