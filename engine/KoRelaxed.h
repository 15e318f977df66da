#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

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

// A float that several threads compute from shared inputs and hand to one reader. A writer
// first writes its input, then draws a version number from a counter shared by all writers
// of the value, reads the inputs, computes, and publishes the result with its version; a
// result is only stored over one of an older version. The writer with the newest version
// has seen every input written before any other writer drew its number, so whatever order
// the writers finish in, the value left is the one computed from the latest inputs. The
// value and its version are one 64-bit word, written whole.
class KoVersionedFloat
{
public:
    KoVersionedFloat() noexcept = default;
    KoVersionedFloat (const KoVersionedFloat& other) noexcept : word (other.word.load (std::memory_order_relaxed)) {}
    KoVersionedFloat& operator= (const KoVersionedFloat& other) noexcept
    {
        word.store (other.word.load (std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    float get() const noexcept              { return valueOf (word.load (std::memory_order_relaxed)); }

    // Stores v unconditionally, keeping the version (for a value with a single writer).
    void set (float v) noexcept
    {
        auto current = word.load (std::memory_order_relaxed);

        while (! word.compare_exchange_weak (current, (current & ~(std::uint64_t) 0xffffffffu) | bitsOf (v),
                                             std::memory_order_relaxed))
        {
        }
    }

    // Stores v if version is newer than the stored value's; true if it was stored.
    bool publish (std::uint32_t version, float v) noexcept
    {
        const auto wanted = ((std::uint64_t) version << 32) | bitsOf (v);
        auto current = word.load (std::memory_order_relaxed);

        while ((std::int32_t) (version - (std::uint32_t) (current >> 32)) > 0)
            if (word.compare_exchange_weak (current, wanted, std::memory_order_relaxed))
                return true;

        return false;
    }

    // The next version number from a writers' counter; call it after writing the input.
    static std::uint32_t nextVersion (std::atomic<std::uint32_t>& counter) noexcept
    {
        return counter.fetch_add (1, std::memory_order_acq_rel) + 1;
    }

private:
    static std::uint64_t bitsOf (float v) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        return bits;
    }

    static float valueOf (std::uint64_t w) noexcept
    {
        const auto bits = (std::uint32_t) w;
        float v;
        std::memcpy (&v, &bits, sizeof (v));
        return v;
    }

    std::atomic<std::uint64_t> word { 0 };
};
