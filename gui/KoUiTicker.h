#pragma once

#include <juce_events/juce_events.h>

#include <vector>

class KoUiPoller;

// One message-thread timer that drives every panel's periodic poll. Separate framework
// timers for a few hundred panels cost far more in wake-ups than the polls themselves; this
// ticks at about 30 Hz and calls each running poller every whole number of ticks nearest
// its period, so pollers with the same period fire together. The ticker runs only while
// some poller is running. One ticker serves the whole process (all open editors).
class KoUiTicker : private juce::Timer
{
public:
    static constexpr int tickMs = 33;

    // The number of ticks a period takes: the nearest whole number, at least one.
    static int ticksForPeriod (int periodMs) noexcept;

    KoUiTicker() = default;
    ~KoUiTicker() override;

    void add (KoUiPoller& poller);
    void remove (KoUiPoller& poller) noexcept;

    // Advances every running poller by one tick (what the timer does); tests call it.
    void tick();

    int getNumRunning() const noexcept;

private:
    void timerCallback() override { tick(); }

    std::vector<KoUiPoller*> pollers;
    bool ticking = false;
    bool removedWhileTicking = false;

    JUCE_DECLARE_NON_COPYABLE (KoUiTicker)
};

// A periodic poll driven by the shared ticker, with the calls of a framework timer:
// startTimer (re)starts the period from now, stopTimer stops it, timerCallback is called
// on the message thread every period while it runs.
class KoUiPoller
{
public:
    KoUiPoller() = default;
    virtual ~KoUiPoller();

    void startTimer (int periodMs);
    void stopTimer() noexcept;
    bool isTimerRunning() const noexcept      { return periodTicks > 0; }
    int getTimerInterval() const noexcept      { return isTimerRunning() ? periodMs : 0; }

    virtual void timerCallback() = 0;


private:
    friend class KoUiTicker;

    juce::SharedResourcePointer<KoUiTicker> ticker;
    int periodMs = 0;
    int periodTicks = 0;
    int countdown = 0;
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE (KoUiPoller)
};
