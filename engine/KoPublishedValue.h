#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

// A whole number that any thread may set without waiting (the audio thread included) and
// that the editor observes through a juce::Value. The value is brought up to date on the
// message thread by a KoValuePublisher, and its listeners hear of a change only when the
// number really changed.
class KoPublishedInt
{
public:
    explicit KoPublishedInt (int initial = 0) : latest (initial), value (initial) {}

    void set (int v) noexcept         { latest.store (v, std::memory_order_relaxed); }
    int get() const noexcept          { return latest.load (std::memory_order_relaxed); }

    // Message thread: a new juce::Value referring to the same source.
    juce::Value makeValue() const     { return juce::Value (value); }

    // Message thread: copies the latest number into the observable value; true if it changed.
    bool publish()
    {
        const int v = get();

        if ((int) value.getValue() == v)
            return false;

        value = v;
        return true;
    }

private:
    std::atomic<int> latest;
    juce::Value value;
};

// Polls a fixed set of published numbers on the message thread.
class KoValuePublisher : private juce::Timer
{
public:
    explicit KoValuePublisher (int intervalMs = 10) : interval (intervalMs) {}
    ~KoValuePublisher() override { stopTimer(); }

    // Call on the message thread while building the owner; the values must outlive this.
    void add (KoPublishedInt& v)
    {
        values.add (&v);

        if (! isTimerRunning())
            startTimer (interval);
    }

    // Message thread: publishes every value now (the timer does this periodically).
    void publishAll()
    {
        for (auto* v : values)
            v->publish();

        if (onPoll != nullptr)
            onPoll();
    }

    // Further message-thread work done at every poll.
    std::function<void()> onPoll;

private:
    void timerCallback() override { publishAll(); }

    int interval;
    juce::Array<KoPublishedInt*> values;
};
