// Counts the allocations of the whole process while counting is on, by replacing the global
// operator new and delete; also follows the bytes held (always) and their peak, and can make
// every allocation of at least a given size fail. Include it in exactly one source file of an
// executable; other files of it that read or set the counts define
// ALLOCATION_COUNTER_STATE_ONLY first.
#pragma once
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation_counter {

inline bool counting = false;
inline long count = 0;

// Bytes held by operator new's allocations (as the allocator rounds them), and the most held
// since the peak was last reset.
inline std::atomic<long long> heldBytes{0};
inline std::atomic<long long> peakBytes{0};
inline void ResetPeak() { peakBytes = heldBytes.load(); }

// Allocations of this many bytes or more throw std::bad_alloc; 0: none do.
inline std::atomic<std::size_t> failFromBytes{0};

inline void* Allocate(std::size_t size)
{
    if (counting) ++count;
    const std::size_t failFrom = failFromBytes.load(std::memory_order_relaxed);
    if (failFrom != 0 && size >= failFrom) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const long long held = heldBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {}
    return p;
}

inline void Free(void* p)
{
    if (!p) return;
    heldBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace allocation_counter

#ifndef ALLOCATION_COUNTER_STATE_ONLY
void* operator new(std::size_t size) { return allocation_counter::Allocate(size); }
void* operator new[](std::size_t size) { return allocation_counter::Allocate(size); }
// The library's temporary buffers use the forms that do not throw; all must pair up.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocation_counter::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* p) noexcept { allocation_counter::Free(p); }
void operator delete[](void* p) noexcept { allocation_counter::Free(p); }
void operator delete(void* p, std::size_t) noexcept { allocation_counter::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation_counter::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { allocation_counter::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { allocation_counter::Free(p); }
#endif
