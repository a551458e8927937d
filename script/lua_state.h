// Opening an interpreter state for the engine.
#pragma once
#include <cstddef>

#include <lua.hpp>

namespace script {

// The allocator an engine uses unless its host gives one.
void* StandardAllocate(void* data, void* block, std::size_t oldSize, std::size_t newSize);

// The registry slots a state is opened with.
struct StateRefs {
    int runner = LUA_NOREF;    // the runner of CallProtected
    int callStep = LUA_NOREF;  // the step of CallByName
    int chunk = LUA_NOREF;     // a slot that holds a value, so that storing one allocates nothing
};

// Opens a state with the base (and coroutine), table, io, os, string and math libraries and
// the slots of `refs`. The stack is left empty. Gives null when the state cannot be opened or
// set up.
lua_State* OpenState(lua_Alloc allocate, void* allocateData, StateRefs* refs);

}  // namespace script
