#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A timer whose callback runs on the framework's message thread, which any thread may end
// without waiting for that thread's event loop. close() ends it for good: no callback starts
// after it, and a callback that is running on another thread is waited for (so a callback
// must never wait for a thread that may close its timer). The framework's own timer object
// is deleted on the message thread, where no call of it can still be under way; the owner
// may go at once.
//
// Starting and stopping belong to the message thread, and to the owner while it is built on
// any thread, before other threads know of it. A timer closed stays stopped: starting it
// does nothing.
class KoMessageTimer
{
public:
    explicit KoMessageTimer (std::function<void()> callback);
    ~KoMessageTimer();

    void startTimer (int intervalMs);
    void stopTimer();
    bool isTimerRunning() const noexcept;
    int getTimerInterval() const noexcept;

    // Any thread: see above.
    void close();

private:
    class Callee;
    Callee* callee;

    JUCE_DECLARE_NON_COPYABLE (KoMessageTimer)
};

// Several KoMessageTimers by number, as the framework's MultiTimer offers them: the numbers
// are fixed when it is made, and timerCallback() gets the number of the one that fired. A
// derived class closes them first thing in its destructor, before its callback's world goes.
class KoMessageMultiTimer
{
public:
    explicit KoMessageMultiTimer (std::initializer_list<int> timerIds);
    virtual ~KoMessageMultiTimer() = default;

    virtual void timerCallback (int timerId) = 0;

    // A number not given when it was made does nothing, and is never running.
    void startTimer (int timerId, int intervalMs);
    void stopTimer (int timerId);
    bool isTimerRunning (int timerId) const noexcept;
    int getTimerInterval (int timerId) const noexcept;

    // Any thread: every timer closed (see KoMessageTimer::close).
    void closeTimers();

private:
    KoMessageTimer* find (int timerId) const noexcept;

    std::vector<std::pair<int, std::unique_ptr<KoMessageTimer>>> timers;

    JUCE_DECLARE_NON_COPYABLE (KoMessageMultiTimer)
};
