#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

/** Runs the message loop on the calling (message) thread until done() holds, or for the
    given time when there is no done(). The framework's own runDispatchLoopUntil is
    compiled out, as modal loops are not permitted. */
inline void koRunMessageLoop (int milliseconds, std::function<bool()> done = nullptr)
{
    const auto end = juce::Time::currentTimeMillis() + milliseconds;

    while (juce::Time::currentTimeMillis() < end && ! (done != nullptr && done()))
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
