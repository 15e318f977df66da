#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/KoMessageThread.h"
#include "engine/KoMessageTimer.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// A value that other threads set and that the editor observes through a juce::Value. Only
// the message thread touches the juce::Value (its text and its listeners are the message
// thread's); a KoValuePublisher brings it up to date there.
class KoPublishable
{
public:
    virtual ~KoPublishable() = default;

    // Message thread: copies the latest value into the observable one; true if it changed.
    virtual bool publish() = 0;
};

// A whole number that any thread may set without waiting (the audio thread included) and
// that the editor observes through a juce::Value. The value is brought up to date on the
// message thread by a KoValuePublisher, and its listeners hear of a change only when the
// number really changed.
class KoPublishedInt : public KoPublishable
{
public:
    explicit KoPublishedInt (int initial = 0) : latest (initial), value (initial) {}

    void set (int v) noexcept         { latest.store (v, std::memory_order_relaxed); }
    int get() const noexcept          { return latest.load (std::memory_order_relaxed); }

    // Message thread: a new juce::Value referring to the same source.
    juce::Value makeValue() const     { return juce::Value (value); }

    bool publish() override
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

// A text that any thread but the audio thread may set and read at any time: each call
// takes a short lock, so a reader always gets a whole text, never one being replaced.
class KoSharedText
{
public:
    explicit KoSharedText (const juce::String& initial = {}) : text (initial) {}

    void set (const juce::String& newText)
    {
        const std::lock_guard<std::mutex> guard (lock);
        text = newText;
    }

    juce::String get() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return text;
    }

private:
    mutable std::mutex lock;
    juce::String text;
};

// A KoSharedText that the editor also observes through a juce::Value: set on the message
// thread, the value follows at once; set on another thread, it follows at the next poll of
// its KoValuePublisher. Readers on any thread (get) see a new text as soon as it is set.
class KoPublishedText : public KoPublishable
{
public:
    explicit KoPublishedText (const juce::String& initial) : latest (initial), value (juce::var (initial)) {}

    void set (const juce::String& text)
    {
        latest.set (text);
        version.fetch_add (1, std::memory_order_release);

        // Never the audio thread here (the text takes a lock anyway): the framework's exact
        // answer, which a thread that stopped being the message thread a moment ago needs.
        if (juce::MessageManager::existsAndIsCurrentThread())
            publish();
    }

    juce::String get() const          { return latest.get(); }

    // Message thread: a new juce::Value referring to the same source.
    juce::Value makeValue() const     { return juce::Value (value); }

    bool publish() override
    {
        const auto v = version.load (std::memory_order_acquire);

        if (v == publishedVersion)
            return false;

        // A text set after the version was read is published again at the next poll.
        publishedVersion = v;
        const auto text = latest.get();

        if (value.toString() == text)
            return false;

        value = text;
        return true;
    }

private:
    KoSharedText latest;
    std::atomic<juce::uint32> version { 0 };
    juce::uint32 publishedVersion = 0;   // message thread
    juce::Value value;
};

// Polls a fixed set of published values on the message thread. The set is built first, on
// any thread, and the polls begin with start(): what the timer walks never changes while it
// runs. stop() ends the polls for good, on any thread, without waiting for the message
// thread's event loop (see KoMessageTimer).
class KoValuePublisher
{
public:
    explicit KoValuePublisher (int intervalMs = 10) : interval (intervalMs) {}

    // While building the owner, before start(); the values must outlive this.
    void add (KoPublishable& v)
    {
        jassert (! timer.isTimerRunning());
        values.add (&v);
    }

    // Further message-thread work done at every poll; add it like the values.
    void addPoll (std::function<void()> poll)
    {
        jassert (! timer.isTimerRunning());
        polls.push_back (std::move (poll));
    }

    // Once the owner is built (any thread): the polls begin.
    void start()
    {
        timer.startTimer (interval);
    }

    // Any thread, before what the polls reach goes: no poll starts after this, and one
    // running on another thread is waited for.
    void stop()
    {
        timer.close();
    }

    // Message thread: publishes every value now (the timer does this periodically).
    void publishAll()
    {
        for (auto* v : values)
            v->publish();

        for (auto& poll : polls)
            poll();
    }

private:
    int interval;
    juce::Array<KoPublishable*> values;
    std::vector<std::function<void()>> polls;

    // Declared last: closed when this goes, before the values' list.
    KoMessageTimer timer { [this]
    {
        KoMessageThread::note();
        publishAll();
    } };
};
