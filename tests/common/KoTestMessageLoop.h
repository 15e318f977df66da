#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

/** How long a test waits for something asynchronous to happen before it gives up: long
    enough that only a fault, never a busy machine, runs into it. */
constexpr int koWaitLimitMs = 30000;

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

/** Runs the message loop until the work due within the given time is done: every message
    posted so far, and a round of every timer whose interval is at most that long, with
    the messages those post. It waits for that to have happened, not for the time itself,
    so a busy machine makes it take longer, never makes it end early. (The framework calls
    due timers in the order they fall due: a timer of this interval started now comes
    after those.) */
inline void koRunPendingWork (int milliseconds)
{
    struct Probe : juce::Timer
    {
        int ticks = 0;
        void timerCallback() override    { ++ticks; }
    };

    auto posted = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([posted] { *posted = true; });

    Probe probe;
    probe.startTimer (juce::jmax (1, milliseconds));
    koRunMessageLoop (koWaitLimitMs, [&] { return *posted && probe.ticks >= 2; });
    probe.stopTimer();
}
