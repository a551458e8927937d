#include "script/call_by_name.h"

#include <algorithm>
#include <cstddef>

#include "script/protected_call.h"

namespace script {
namespace {

struct CallJob {
    const NamedCall* call;
    const CallStrings* strings;
    bool heapExhausted;  // set by the step when a text's bytes found no room
};

// Ends the step; CallByName tells the heap's failure by the job, whatever the error value.
int RaiseHeapExhausted(lua_State* L, CallJob& job)
{
    job.heapExhausted = true;
    lua_pushnil(L);
    return lua_error(L);
}

// The protected step, on a frame that holds only its job. Raises only Lua's own errors.
int RunCallStep(lua_State* L)
{
    auto& job = *static_cast<CallJob*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    const NamedCall& call = *job.call;
    KeptStrings& names = *job.strings->names;
    KeptStrings& texts = *job.strings->texts;
    // Kept before anything is pushed, so that keeping needs none of the call's room.
    int nameRef = call.nameRef;
    if (nameRef == LUA_NOREF) {
        names.Keep(L, job.strings->runnerRef, call.name);
        nameRef = names.Find(call.name);
    }
    for (const ScriptArgument& argument : call.arguments) {
        if (argument.kind == kStringKind) texts.Keep(L, job.strings->runnerRef, argument.textValue);
    }
    // Past the interpreter's limit the check below fails whatever the count.
    const int count = static_cast<int>(std::min<std::size_t>(call.arguments.size(), LUAI_MAXCSTACK));
    // The function and its arguments, or its results; the frame has LUA_MINSTACK already.
    const int room = std::max(count + 1, call.wanted);
    if (room > LUA_MINSTACK) luaL_checkstack(L, room, "too many arguments or results");
    if (nameRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
    } else if (!PushText(L, call.name)) {
        return RaiseHeapExhausted(L, job);
    }
    lua_gettable(L, LUA_GLOBALSINDEX);  // lua_getglobal, with the string at hand
    for (const ScriptArgument& argument : call.arguments) {
        const int textRef = argument.kind == kStringKind ? texts.Find(argument.textValue) : LUA_NOREF;
        if (!PushArgument(L, argument, textRef)) return RaiseHeapExhausted(L, job);
    }
    lua_call(L, count, call.wanted);
    return lua_gettop(L);
}

}  // namespace

int CreateCallStep(lua_State* L)
{
    lua_pushcfunction(L, RunCallStep);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

int CallByName(lua_State* L, int stepRef, const NamedCall& call, const CallStrings& strings)
{
    const int top = lua_gettop(L);
    const int status = ReserveStack(L, 2);
    if (status != 0) return status;
    CallJob job{&call, &strings, false};
    lua_rawgeti(L, LUA_REGISTRYINDEX, stepRef);
    lua_pushlightuserdata(L, &job);
    const int callStatus = lua_pcall(L, 1, LUA_MULTRET, 0);
    if (callStatus == 0 || !job.heapExhausted) return callStatus;
    lua_settop(L, top);
    return kHeapExhausted;
}

}  // namespace script
