#pragma once

#include <juce_events/juce_events.h>

#include <mutex>

// Held by a format's entry point while the framework builds an instance, so that this library
// builds one instance at a time. The framework counts the users of its global state (the
// message manager, the timers, the windows) in a plain integer that every instance and every
// entry call raise and lower: instances built at once on two threads may lose a count, and the
// framework would then shut down under a live instance.
//
// A thread other than the message thread waits for a build under way: the plug-in's own part
// of a build never waits for the message thread, so only a build that the framework itself
// makes wait for it (its VST3 component takes the message manager's lock) keeps such a thread
// waiting, as it would keep it anyway. The message thread, which such a build may wait for,
// never waits here: beside a build under way it builds at once. Ending an instance lowers the
// count too, but is not held up here: it may wait for the message thread under the
// framework's lock, and holding builds up meanwhile could deadlock.
class KoInstanceBuild
{
public:
    KoInstanceBuild()
        : lock (mutex(), std::defer_lock)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            lock.try_lock();
        else
            lock.lock();
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex builds;
        return builds;
    }

    std::unique_lock<std::mutex> lock;

    JUCE_DECLARE_NON_COPYABLE (KoInstanceBuild)
};
