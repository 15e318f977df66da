#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// Whether the calling thread is the framework's message thread, asked without a lock. The
// framework's own question (juce::MessageManager::existsAndIsCurrentThread) locks a mutex,
// and the audio thread asks at every parameter change. The answer here compares the calling
// thread with the one last noted as the message thread, and only the message thread notes
// itself: at every poll of a KoValuePublisher and of the controls' update timer, and when an
// owner is built there. A thread not noted is told no and leaves its message-thread work to
// the next poll, as the audio thread does. The framework may move its message thread (a
// host's event loop takes it over while an editor is open, and gives it back): until the next
// poll notes the new one, the thread that left is still told yes. So this is for the audio
// thread's paths, where such a thread doing the work is harmless (a timer started, an update
// posted) or cannot come (the controls go with the editor, before the thread moves back);
// elsewhere the framework's exact answer is the one to ask.
namespace KoMessageThread
{
    inline std::atomic<juce::Thread::ThreadID> noted { nullptr };

    // Message thread only (a timer's or a message's callback): notes the calling thread.
    inline void note() noexcept
    {
        noted.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    }

    // Notes the calling thread if the framework says it is the message thread. Takes the
    // framework's lock: for building an owner, never for the audio thread.
    inline void noteIfCurrent()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            note();
    }

    // Any thread, without a lock or a wait.
    inline bool isCurrent() noexcept
    {
        return noted.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
    }
}
