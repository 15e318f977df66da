#pragma once

// KO_SANITIZER_ALLOCATOR is 1 when the program is built with AddressSanitizer or
// ThreadSanitizer (scripts/sanitize.sh). Those own the allocator: it cannot be replaced,
// and freed memory is held back for a while, so a process's memory figures say nothing
// about leaks there.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define KO_SANITIZER_ALLOCATOR 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define KO_SANITIZER_ALLOCATOR 1
 #endif
#endif

#ifndef KO_SANITIZER_ALLOCATOR
 #define KO_SANITIZER_ALLOCATOR 0
#endif
