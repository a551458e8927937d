#include "script/lua_state.h"

#include <cstdio>
#include <cstdlib>

#include "script/call_by_name.h"
#include "script/protected_call.h"

namespace script {
namespace {

// Every call is protected, so this only reports a fault of the engine before Lua ends the
// process.
int ReportPanic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
    return 0;
}

struct Library {
    const char* name;
    lua_CFunction open;
};

// No debug library and no package loader.
constexpr Library kLibraries[] = {
    {"", luaopen_base},  // with the coroutine functions
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_IOLIBNAME, luaopen_io},
    {LUA_OSLIBNAME, luaopen_os},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_MATHLIBNAME, luaopen_math},
};

// For a state whose opening failed, before it is closed. The io opener makes the handle of a
// standard stream before it marks the handle as one never to close; a failure in between
// leaves a handle that closing the state would finalize, closing the process's own stream.
// Once the handles exist, neither the look-ups nor the removal allocate or step the collector.
void KeepStandardStreamsOpen(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_FILEHANDLE);
    if (!lua_istable(L, -1)) return;  // no handle was made
    lua_getfield(L, -1, "__gc");
    if (lua_isnil(L, -1)) return;
    lua_pushnil(L);
    lua_setfield(L, -3, "__gc");
}

int SetUpState(lua_State* L)
{
    auto* refs = static_cast<StateRefs*>(lua_touserdata(L, 1));
    // Lua 5.1's openers expect to be called by Lua, with their name as argument.
    for (const Library& library : kLibraries) {
        lua_pushcfunction(L, library.open);
        lua_pushstring(L, library.name);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            const int error = lua_gettop(L);
            KeepStandardStreamsOpen(L);
            lua_settop(L, error);
            lua_error(L);
        }
    }
    refs->runner = CreateRunner(L);
    refs->callStep = CreateCallStep(L);
    // A slot that exists already, so that storing a chunk in it allocates nothing.
    lua_pushboolean(L, 0);
    refs->chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

void* StandardAllocate(void*, void* block, std::size_t, std::size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, newSize);
}

lua_State* OpenState(lua_Alloc allocate, void* allocateData, StateRefs* refs)
{
    lua_State* L = lua_newstate(allocate, allocateData);
    if (L == nullptr) return nullptr;
    lua_atpanic(L, ReportPanic);
    if (lua_cpcall(L, SetUpState, refs) != 0) {
        lua_close(L);
        return nullptr;
    }
    return L;
}

}  // namespace script
