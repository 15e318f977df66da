#pragma once

// Waiting for what the plug-in does on its message thread (timers, asynchronous updates):
// its own thread on Linux; on Windows the thread that loaded it, whose window messages the
// waits dispatch as a host's message loop would.

#include "platform/KoPlatform.h"

#include <chrono>
#include <functional>
#include <thread>

/** Polls until the condition holds, for at most 30 seconds: long enough that only a
    fault, never a busy machine, runs into it. */
inline bool koPluginEventually (const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        KoPlatform::dispatchWindowMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}
