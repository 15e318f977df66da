#pragma once

#include <atomic>

// A setting written whole by one thread (the parameter dispatcher, which runs on whichever
// thread changed the parameter) and read by the audio thread. Loads and stores are relaxed:
// nothing is ordered against anything else, each value is just never torn. On x86 this is
// an ordinary load or store.
template <typename T>
class KoRelaxed
{
public:
    constexpr KoRelaxed() noexcept : value (T {}) {}
    constexpr KoRelaxed (T initial) noexcept : value (initial) {}

    KoRelaxed (const KoRelaxed& other) noexcept : value (other.get()) {}
    KoRelaxed& operator= (const KoRelaxed& other) noexcept { set (other.get()); return *this; }

    T get() const noexcept              { return value.load (std::memory_order_relaxed); }
    void set (T v) noexcept             { value.store (v, std::memory_order_relaxed); }

    operator T() const noexcept         { return get(); }
    KoRelaxed& operator= (T v) noexcept { set (v); return *this; }

    // Read, clear and report a request flag in one step (for flags set by one thread and
    // served by another).
    T exchange (T v) noexcept           { return value.exchange (v, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};
