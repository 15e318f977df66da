#pragma once

// Replaces the global allocator so a test can count the allocations a thread makes while
// counting is switched on. Include it in exactly one source file of a test program.

#include <atomic>
#include <cstdlib>
#include <new>

// Counts the allocations made by a thread while it has counting switched on.
namespace
{
    thread_local bool countAllocations = false;
    std::atomic<int> allocations { 0 };

    void* allocate (std::size_t size)
    {
        if (countAllocations)
            ++allocations;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                          { return allocate (size); }
void* operator new[] (std::size_t size)                        { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                        { std::free (p); }
void operator delete[] (void* p) noexcept                      { std::free (p); }
void operator delete (void* p, std::size_t) noexcept           { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept         { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept   { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

