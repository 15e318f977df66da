/*
 * Runs the shared poll: a poller's startTimer turns its period into whole ticks, resets its
 * countdown and registers it once, and stopTimer zeroes the period and unregisters it. Each tick
 * counts every registered poller down, calls it at zero and reloads the count. A poller removed
 * during a tick only has its slot nulled, and the list is compacted after the loop, so the indices
 * in use stay valid while callbacks stop pollers. The framework timer starts on the first add and
 * stops when the list empties.
 */
#include "gui/KoUiTicker.h"

#include <algorithm>

int KoUiTicker::ticksForPeriod (int periodMs) noexcept
{
    // Adding half a tick rounds to the nearest tick: 100 ms gives (100 + 16) / 33 = 3 ticks, while
    // 10 ms gives 0, which is raised to 1.
    return std::max (1, (periodMs + tickMs / 2) / tickMs);
}

KoUiTicker::~KoUiTicker()
{
    stopTimer();
}

void KoUiTicker::add (KoUiPoller& poller)
{
    if (! poller.registered)
    {
        pollers.push_back (&poller);
        poller.registered = true;
    }

    if (! isTimerRunning())
        startTimer (tickMs);
}

void KoUiTicker::remove (KoUiPoller& poller) noexcept
{
    if (! poller.registered)
        return;

    poller.registered = false;
    auto it = std::find (pollers.begin(), pollers.end(), &poller);

    if (it != pollers.end())
    {
        if (ticking)
        {
            *it = nullptr;   // compacted once the tick is over
            removedWhileTicking = true;
        }
        else
        {
            pollers.erase (it);
        }
    }

    if (pollers.empty())
        stopTimer();
}

void KoUiTicker::tick()
{
    ticking = true;

    // Pollers started during this tick begin counting at the next one.
    const size_t count = pollers.size();

    for (size_t i = 0; i < count; ++i)
    {
        auto* p = pollers[i];

        if (p == nullptr || p->periodTicks <= 0)
            continue;

        if (--p->countdown <= 0)
        {
            p->countdown = p->periodTicks;
            p->timerCallback();
        }
    }

    ticking = false;

    if (removedWhileTicking)
    {
        pollers.erase (std::remove (pollers.begin(), pollers.end(), nullptr), pollers.end());
        removedWhileTicking = false;
    }

    if (pollers.empty())
        stopTimer();
}

int KoUiTicker::getNumRunning() const noexcept
{
    return (int) std::count_if (pollers.begin(), pollers.end(),
                                [] (const KoUiPoller* p) { return p != nullptr && p->isTimerRunning(); });
}

//==============================================================================
KoUiPoller::~KoUiPoller()
{
    stopTimer();
}

void KoUiPoller::startTimer (int newPeriodMs)
{
    periodMs = std::max (1, newPeriodMs);
    periodTicks = KoUiTicker::ticksForPeriod (periodMs);
    countdown = periodTicks;
    ticker->add (*this);
}

void KoUiPoller::stopTimer() noexcept
{
    periodTicks = 0;
    periodMs = 0;
    ticker->remove (*this);
}
