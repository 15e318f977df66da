#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// Holds the framework's message thread (its lock) while it lives, so that none of the
// message thread's callbacks (timers, asynchronous updates) runs meanwhile. On the message
// thread, with the lock already held, or with no message manager, it holds nothing.
class KoMessageThreadHold
{
public:
    KoMessageThreadHold()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (KoMessageThreadHold)
};

// A first base of a class whose destruction must not meet its own message-thread callbacks
// (timers, asynchronous updates). A host may delete the object on a thread other than the
// framework's message thread while one of those runs there: the framework's LV2 wrapper
// deletes its processor so, where its VST 2 and VST3 wrappers hold the message manager's
// lock. The derived destructor calls lockMessageThreadForDestruction() first; the lock is
// held until this base, destroyed last, goes, so no callback runs while anything is torn
// down.
class KoLockedDestruction
{
protected:
    KoLockedDestruction() = default;
    ~KoLockedDestruction() = default;

    void lockMessageThreadForDestruction()
    {
        hold.emplace();
    }

private:
    std::optional<KoMessageThreadHold> hold;

    JUCE_DECLARE_NON_COPYABLE (KoLockedDestruction)
};
