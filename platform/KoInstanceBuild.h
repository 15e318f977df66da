#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

// Held by a format's entry point while the framework builds an instance, so that this library
// builds one instance at a time. The framework counts the users of its global state (the
// message manager, the timers, the windows) in a plain integer that every instance and every
// entry call raise and lower: instances built at once on two threads may lose a count, and the
// framework then ends its message loop under live instances, or never ends it.
//
// A build that never waits for the message thread (the plug-in's own part of a build never
// does) keeps every other build waiting until it is done. A build that may wait for it (the
// framework's Linux VST3 component takes the message manager's lock as it is made) must not
// keep the message thread waiting, which could then never let it finish: the message thread
// builds at once beside such a build. Which thread that is, the framework's message manager
// says; it is asked only once a build has made it, so never while the build under way may be
// making it, and no longer once the framework has ended it.
//
// Ending an instance lowers the count too, but is not held up here: it may wait for the
// message thread under the framework's lock, and holding builds up meanwhile could deadlock.
class KoInstanceBuild
{
public:
    enum class Build { neverWaitsForTheMessageThread, mayWaitForTheMessageThread };

    explicit KoInstanceBuild (Build build)
        : lock (builds(), std::defer_lock)
    {
        if (build == Build::mayWaitForTheMessageThread && ! lock.try_lock() && isMessageThread())
            return;

        if (! lock.owns_lock())
            lock.lock();
    }

    ~KoInstanceBuild()
    {
        // A build that made the message manager lets others ask it from now on.
        if (lock.owns_lock() && ! messageManagerMade() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            new Forgetting();
            messageManagerMade().store (true, std::memory_order_release);
        }
    }

private:
    // Goes with the framework's global state, before its message manager.
    struct Forgetting : private juce::DeletedAtShutdown
    {
        ~Forgetting() override    { messageManagerMade().store (false, std::memory_order_release); }
    };

    static bool isMessageThread()
    {
        return messageManagerMade().load (std::memory_order_acquire) && juce::MessageManager::existsAndIsCurrentThread();
    }

    static std::mutex& builds()
    {
        static std::mutex mutex;
        return mutex;
    }

    static std::atomic<bool>& messageManagerMade()
    {
        static std::atomic<bool> made { false };
        return made;
    }

    std::unique_lock<std::mutex> lock;

    JUCE_DECLARE_NON_COPYABLE (KoInstanceBuild)
};
