#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// Held by a format's entry point while the framework builds an instance, so that this library
// builds one instance at a time. The framework counts the users of its global state (the
// message manager, the timers, the windows) in a plain integer that every instance and every
// entry call raise and lower: instances built at once on two threads may lose a count, and the
// framework then ends its message loop under live instances, or never ends it.
//
// No build waits for the message thread (the plug-in's own part never does, and the VST3's
// factory sees to the framework's part), so a thread that waits here, the message thread
// among them, waits only for a build that ends by itself.
//
// Ending an instance lowers the count too, but is not held up here: it may wait for the
// message thread under the framework's lock, and holding builds up meanwhile could deadlock.
class KoInstanceBuild
{
public:
    KoInstanceBuild() : lock (builds()) {}

private:
    static std::mutex& builds()
    {
        static std::mutex mutex;
        return mutex;
    }

    const std::lock_guard<std::mutex> lock;

    JUCE_DECLARE_NON_COPYABLE (KoInstanceBuild)
};
