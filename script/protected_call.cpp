#include "script/protected_call.h"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

// The C++ build of the interpreter unwinds its errors by throwing a pointer to this type.
struct lua_longjmp;

namespace script {
namespace {

struct StackRequest {
    int slots;
    bool granted;
};

int GrowInProtection(lua_State* L)
{
    auto* request = static_cast<StackRequest*>(lua_touserdata(L, 1));
    request->granted = lua_checkstack(L, request->slots) != 0;
    return 0;
}

struct ProtectedJob {
    ProtectedBody body;
    void* context;
};

int RunJob(lua_State* L)
{
    const auto* job = static_cast<const ProtectedJob*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    return CallGuarded(L, job->body, job->context);
}

bool InterpreterIsUnwinding()
{
    const std::type_info* thrown = abi::__cxa_current_exception_type();
    return thrown != nullptr && *thrown == typeid(lua_longjmp*);
}

// Called inside a handler: pushes the text of the exception being handled.
void PushExceptionText(lua_State* L)
{
    try {
        throw;
    } catch (const std::exception& error) {
        lua_pushstring(L, error.what());
    } catch (...) {
        lua_pushliteral(L, "unknown C++ exception");
    }
}

}  // namespace

int GrowStack(lua_State* L, int slots)
{
    // Growing the stack allocates, so it happens protected. Once the room exists,
    // lua_checkstack only raises the frame's limit and cannot fail on memory.
    StackRequest request{slots, false};
    const int status = lua_cpcall(L, GrowInProtection, &request);
    if (status != 0) return status;
    if (!request.granted || !lua_checkstack(L, slots)) return kStackFull;
    return 0;
}

int CreateRunner(lua_State* L)
{
    lua_pushcfunction(L, RunJob);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

int CallProtected(lua_State* L, int runnerRef, int argCount, ProtectedBody body, void* context)
{
    const int status = ReserveStack(L, 2);
    if (status != 0) return status;
    ProtectedJob job{body, context};
    lua_rawgeti(L, LUA_REGISTRYINDEX, runnerRef);
    lua_insert(L, -(argCount + 1));
    lua_pushlightuserdata(L, &job);
    lua_insert(L, -(argCount + 1));
    return lua_pcall(L, argCount + 1, LUA_MULTRET, 0);
}

int CallGuarded(lua_State* L, ProtectedBody body, void* context)
{
    try {
        return body(L, context);
    } catch (...) {
        if (InterpreterIsUnwinding()) throw;
        lua_settop(L, 0);
        luaL_where(L, 1);
        PushExceptionText(L);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

}  // namespace script
