#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// A first base of a class whose destruction must not meet its own message-thread callbacks
// (timers, asynchronous updates). A host may delete the object on a thread other than the
// framework's message thread while one of those runs there: the framework's LV2 wrapper
// deletes its processor so, where its VST 2 and VST3 wrappers hold the message manager's
// lock. The derived destructor calls lockMessageThreadForDestruction() first; the lock is
// held until this base, destroyed last, goes, so no callback runs while anything is torn
// down. On the message thread, or with the lock already held, nothing is needed.
class KoLockedDestruction
{
protected:
    KoLockedDestruction() = default;
    ~KoLockedDestruction() = default;

    void lockMessageThreadForDestruction()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (KoLockedDestruction)
};
