#pragma once

// Waiting for what the plug-in does on its message thread (timers, asynchronous updates):
// its own thread on Linux; on Windows the thread that loaded it, whose window messages the
// waits dispatch as a host's message loop would.

#include "platform/KoPlatform.h"

#include <chrono>
#include <functional>
#include <thread>

/** Polls until the condition holds or two seconds have passed. */
inline bool koPluginEventually (const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        KoPlatform::dispatchWindowMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

/** Lets the plug-in's message thread run for the given time. */
inline void koLetPluginRun (int milliseconds)
{
    koPluginEventually ([end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds)]
                        { return std::chrono::steady_clock::now() >= end; });
}
