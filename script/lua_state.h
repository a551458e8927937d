// Opening an interpreter state for the engine.
#pragma once
#include <cstddef>

#include <lua.hpp>

namespace script {

// The allocator an engine uses unless its host gives one.
void* StandardAllocate(void* data, void* block, std::size_t oldSize, std::size_t newSize);

// Opens a state with the base (and coroutine), table, io, os, string and math libraries and
// the runner of CallProtected, whose registry reference goes to `runnerRef`. `chunkRef` gets
// a registry slot that holds a value without allocating. The stack is left empty. Gives null
// when the state cannot be opened or set up.
lua_State* OpenState(lua_Alloc allocate, void* allocateData, int* runnerRef, int* chunkRef);

}  // namespace script
