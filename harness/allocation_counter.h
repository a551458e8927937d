// Counts the allocations of the whole process while counting is on, by replacing the global
// operator new and delete. Include it in exactly one source file of an executable.
#pragma once
#include <cstdlib>
#include <new>

namespace allocation_counter {

inline bool counting = false;
inline long count = 0;

inline void* Allocate(std::size_t size)
{
    if (counting) ++count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace allocation_counter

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
