// The test program's replacement of the global operators new and delete, on malloc and free.
// Every form is replaced, so that whatever new hands out is given back to the same heap.
#include "tests/script/large_allocation_failure.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::size_t refusedFrom = std::numeric_limits<std::size_t>::max();

void* Allocate(std::size_t size)
{
    if (size >= refusedFrom) throw std::bad_alloc();
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

LargeAllocationFailure::LargeAllocationFailure(std::size_t size) { refusedFrom = size; }

LargeAllocationFailure::~LargeAllocationFailure() { refusedFrom = std::numeric_limits<std::size_t>::max(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
