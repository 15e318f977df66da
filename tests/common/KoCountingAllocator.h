#pragma once

// Replaces the C allocator (and with it operator new) so a test can count the allocations
// a thread makes while counting is switched on. The framework's containers allocate with
// malloc and realloc, so counting operator new alone would miss them. Every call is
// forwarded to glibc's own allocator. Include this in exactly one source file of a test
// program.
//
// Under AddressSanitizer or ThreadSanitizer the sanitizer owns the allocator (it allocates
// before any replacement could run, and its memory must go back to it), so nothing is
// replaced there: the sanitizer's allocation hook counts instead.
//
// On Windows the C allocator lives in the system's C runtime DLL, which frees memory of its
// own through it, so it cannot be replaced: only operator new and delete are counted there
// (the C allocator's calls are counted by the Linux build of the same code).

#include "common/KoSanitizerBuild.h"
#include "common/KoTestPlatform.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool countAllocations = false;
    std::atomic<int> allocations { 0 };

    inline void noteAllocation() noexcept
    {
        if (countAllocations)
            allocations.fetch_add (1, std::memory_order_relaxed);
    }
}

#if KO_SANITIZER_ALLOCATOR

#include <sanitizer/allocator_interface.h>

namespace
{
    void koAllocationHook (const volatile void*, std::size_t) { noteAllocation(); }
    void koFreeHook (const volatile void*) {}

    const int koHooksInstalled = __sanitizer_install_malloc_and_free_hooks (koAllocationHook, koFreeHook);
}

#else

#if KO_TEST_C_ALLOCATOR_REPLACEABLE
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) noexcept                       { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t count, std::size_t size) noexcept    { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* p, std::size_t size) noexcept             { noteAllocation(); return __libc_realloc (p, size); }
    void* memalign (std::size_t alignment, std::size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
    void free (void* p) noexcept                                   { __libc_free (p); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
}
#endif

namespace
{
    inline void* allocateOrThrow (std::size_t size)
    {
        // Where malloc is replaced, it counts.
        if (! KO_TEST_C_ALLOCATOR_REPLACEABLE)
            noteAllocation();

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                          { return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                        { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocateOrThrow (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocateOrThrow (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                        { std::free (p); }
void operator delete[] (void* p) noexcept                      { std::free (p); }
void operator delete (void* p, std::size_t) noexcept           { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept         { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept   { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

#endif
