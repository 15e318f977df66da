#pragma once

// Replaces the C library's pthread_mutex_lock, where std::mutex and the framework's
// CriticalSection end, so a test can count the locks a thread takes while counting is
// switched on. Every call is forwarded to glibc's own. Include this
// in exactly one source file of a test program.
//
// Only where the C library's locks can be replaced so (KO_TEST_PTHREAD_LOCKS_REPLACEABLE), and
// not under AddressSanitizer or ThreadSanitizer, which put their own in place of these: there
// koLockCountingWorks is false and nothing is counted.

#include "common/KoSanitizerBuild.h"
#include "common/KoTestPlatform.h"

#include <atomic>

namespace
{
    thread_local bool countLocks = false;
    std::atomic<int> locks { 0 };
}

#if KO_TEST_PTHREAD_LOCKS_REPLACEABLE && ! KO_SANITIZER_ALLOCATOR

#include <dlfcn.h>
#include <pthread.h>

constexpr bool koLockCountingWorks = true;

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    using Lock = int (*) (pthread_mutex_t*);
    static std::atomic<Lock> next { nullptr };   // constant-initialised: no guard, no lock
    auto lock = next.load (std::memory_order_relaxed);

    if (lock == nullptr)
    {
        lock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        next.store (lock, std::memory_order_relaxed);
    }

    if (countLocks)
        locks.fetch_add (1, std::memory_order_relaxed);

    return lock (mutex);
}

#else

constexpr bool koLockCountingWorks = false;

#endif
