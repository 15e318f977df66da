#pragma once

// One instance of the built plug-in (the VST 2 library unless another format's file is
// named; through the host the file's form calls for, or through the host given) with its
// transport and its editor window, driven as a host drives them: every round idles the
// editor and plays a block.

#include "host/KoEditorWindow.h"
#include "host/KoTransportPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// Rounds of about 10 ms (round (i), then a pause) until done() holds or maxMs have passed;
// what done() says then.
inline bool koIdleUntil (const std::function<bool()>& done, const std::function<void (int)>& round, int maxMs)
{
    for (int i = 0; i < maxMs / 10 && ! done(); ++i)
    {
        round (i);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return done();
}

struct KoEditorSession
{
    explicit KoEditorSession (const char* pluginFile = KO_PLUGIN_PATH)
        : KoEditorSession (koCreatePluginHost (pluginFile), pluginFile) {}

    KoEditorSession (std::unique_ptr<KoPluginHost> pluginHost, const char* pluginFile)
        : host (std::move (pluginHost))
    {
        EXPECT_TRUE (host->load (pluginFile)) << host->getError();
        player = std::make_unique<KoTransportPlayer> (*host, KoTransportPlayer::Settings { 44100.0, 512, 120.0 });
    }

    // Rounds of about 10 ms until done() holds or maxMs have passed; what done() says then.
    bool idleUntil (const std::function<bool()>& done, int maxMs = 5000)
    {
        return koIdleUntil (done, [this] (int i) { step (i); }, maxMs);
    }

    // As many rounds, whatever happens.
    void run (int rounds)
    {
        koIdleUntil ([] { return false; }, [this] (int i) { step (i); }, rounds * 10);
    }

    void step (int i)
    {
        if (i % 10 == 0)
            window.invalidate();   // every 100 ms: see KoWin32EditorWindow::invalidate

        window.idle();
        player->processBlock();
    }

    // Opened, and drawn: the header's grey of the default theme.
    bool open()
    {
        return window.open() && idleUntil ([this] { return window.readPixel (4, 4) == 0x5c5c5c; });
    }

    const std::unique_ptr<KoPluginHost> host;
    std::unique_ptr<KoTransportPlayer> player;
    KoEditorWindow window { *host };
};
