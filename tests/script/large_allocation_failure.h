// Makes the C++ heap refuse large blocks, as a process near its address-space limit does,
// while Lua's own allocator (an engine's lua_Alloc) goes on working.
#pragma once
#include <cstddef>

// While one lives, every operator new of at least `size` bytes throws std::bad_alloc.
class LargeAllocationFailure {
public:
    explicit LargeAllocationFailure(std::size_t size);
    ~LargeAllocationFailure();
    LargeAllocationFailure(const LargeAllocationFailure&) = delete;
    LargeAllocationFailure& operator=(const LargeAllocationFailure&) = delete;
};
