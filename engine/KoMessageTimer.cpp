#include "engine/KoMessageTimer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

// The framework's timer behind a KoMessageTimer. It lives on after its owner until the
// message thread deletes it: the framework may have taken it from its list of due timers
// just before it was stopped and still call it, and such a call then finds it closed.
class KoMessageTimer::Callee final : public juce::Timer
{
public:
    explicit Callee (std::function<void()> f) : callback (std::move (f)) {}
    ~Callee() override  { stopTimer(); }

    void start (int intervalMs)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (! closed)
            startTimer (intervalMs);
    }

    void close()
    {
        std::unique_lock<std::mutex> lock (mutex);
        closed = true;
        stopTimer();

        // A callback that this thread is running itself (a callback that ends its owner) is
        // not waited for: it goes on once this returns.
        finished.wait (lock, [this] { return std::all_of (runners.begin(), runners.end(), isThisThread); });
    }

    bool isRunningOnThisThread()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::any_of (runners.begin(), runners.end(), isThisThread);
    }

private:
    void timerCallback() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (closed)
                return;

            runners.push_back (std::this_thread::get_id());
        }

        callback();

        {
            const std::lock_guard<std::mutex> lock (mutex);
            runners.erase (std::find_if (runners.begin(), runners.end(), isThisThread));
        }

        finished.notify_all();
    }

    static bool isThisThread (std::thread::id id) noexcept    { return id == std::this_thread::get_id(); }

    const std::function<void()> callback;
    std::mutex mutex;
    std::condition_variable finished;
    bool closed = false;                    // under mutex
    std::vector<std::thread::id> runners;   // the threads in the callback, under mutex
};

KoMessageTimer::KoMessageTimer (std::function<void()> callback)
    : callee (new Callee (std::move (callback)))
{
}

KoMessageTimer::~KoMessageTimer()
{
    close();

    // Deleted here only on the message thread, outside its own callback; else the message
    // thread deletes it once it has made the calls it may already be making. A message that
    // cannot be posted (no message thread any more) is dropped at once, and the timer with it.
    if (juce::MessageManager::existsAndIsCurrentThread() && ! callee->isRunningOnThisThread())
    {
        delete callee;
        return;
    }

    const std::shared_ptr<Callee> owned (callee);
    juce::MessageManager::callAsync ([owned] {});
}

void KoMessageTimer::startTimer (int intervalMs)        { callee->start (intervalMs); }
void KoMessageTimer::stopTimer()                        { callee->stopTimer(); }
bool KoMessageTimer::isTimerRunning() const noexcept    { return callee->isTimerRunning(); }
int KoMessageTimer::getTimerInterval() const noexcept   { return callee->getTimerInterval(); }
void KoMessageTimer::close()                            { callee->close(); }

//==============================================================================
KoMessageMultiTimer::KoMessageMultiTimer (std::initializer_list<int> timerIds)
{
    for (const int id : timerIds)
        timers.emplace_back (id, std::make_unique<KoMessageTimer> ([this, id] { timerCallback (id); }));
}

KoMessageTimer* KoMessageMultiTimer::find (int timerId) const noexcept
{
    for (const auto& timer : timers)
        if (timer.first == timerId)
            return timer.second.get();

    return nullptr;
}

void KoMessageMultiTimer::startTimer (int timerId, int intervalMs)
{
    if (auto* timer = find (timerId))
        timer->startTimer (intervalMs);
}

void KoMessageMultiTimer::stopTimer (int timerId)
{
    if (auto* timer = find (timerId))
        timer->stopTimer();
}

bool KoMessageMultiTimer::isTimerRunning (int timerId) const noexcept
{
    const auto* timer = find (timerId);
    return timer != nullptr && timer->isTimerRunning();
}

int KoMessageMultiTimer::getTimerInterval (int timerId) const noexcept
{
    const auto* timer = find (timerId);
    return timer != nullptr ? timer->getTimerInterval() : 0;
}

void KoMessageMultiTimer::closeTimers()
{
    for (auto& timer : timers)
        timer.second->close();
}
