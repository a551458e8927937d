// ScriptEngine's calls into the scripts with typed arguments and results, and the native
// functions that scripts call.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "script/engine_messages.h"
#include "script/lua_text.h"
#include "script/protected_call.h"
#include "script/script_engine.h"

namespace {

// Pushes an argument that needs no allocation (all but strings); false for a string.
bool PushPlainArgument(lua_State* L, const ScriptArgument& argument)
{
    switch (argument.kind) {
    case 0: lua_pushnumber(L, argument.numberValue); return true;
    case 1: return false;
    case 2: lua_pushboolean(L, argument.boolValue); return true;
    default: lua_pushnil(L); return true;
    }
}

void PushArgument(lua_State* L, const ScriptArgument& argument)
{
    if (!PushPlainArgument(L, argument)) script::PushText(L, argument.textValue);
}

// Every registered function runs through here, so that a C++ exception it throws reaches the
// script as a Lua error instead of unwinding through the interpreter.
int CallNative(lua_State* L)
{
    void* function = lua_touserdata(L, lua_upvalueindex(1));
    return script::CallGuarded(
        L, [](lua_State* state, void* native) { return reinterpret_cast<lua_CFunction>(native)(state); }, function);
}

}  // namespace

void ScriptEngine::AddStringArg(const std::u16string& text)
{
    ScriptArgument& argument = argQueue.emplace_back();
    argument.kind = 1;
    argument.textValue = text;
}

void ScriptEngine::AddNumberArg(double number)
{
    ScriptArgument& argument = argQueue.emplace_back();
    argument.kind = 0;
    argument.numberValue = number;
}

void ScriptEngine::AddBoolArg(std::int32_t flag)
{
    ScriptArgument& argument = argQueue.emplace_back();
    argument.kind = 2;
    argument.boolValue = flag;
}

void ScriptEngine::ClearArgs()
{
    argQueue.clear();
    lastResultKind = -1;
    lastResultText.clear();
    lastResultNumber = 0.0;
    lastResultBool = 0;
}

std::int32_t ScriptEngine::CallFunction(const std::u16string& name, std::int32_t resultCount)
{
    if (!started) return EngineError(script::kNotStartedMessage);
    const int wanted = resultCount < 0 ? LUA_MULTRET : resultCount;
    const int topBefore = lua_gettop(luaState);
    const std::size_t nameHash = script::CallNames::HashOf(name);
    const int nameRef = callNames_.Find(name, nameHash);
    const int directArgCount = nameRef != LUA_NOREF ? PushCallDirectly(nameRef, wanted, topBefore) : -1;
    const int status = directArgCount >= 0 ? lua_pcall(luaState, directArgCount, wanted, 0)
                                           : CallByNameProtected(name, nameHash, nameRef, wanted);
    if (status != 0) return Fail(status);
    // A fixed count of results is always there (nil-padded); with all results, only a value
    // this call returned is taken, never one an earlier operation left.
    if (wanted > 0 || (wanted == LUA_MULTRET && lua_gettop(luaState) > topBefore)) KeepResult();
    return 1;
}

// Any other call: every step that may allocate or run script code (a metamethod of the
// globals) runs protected. `nameRef` is the kept string of the name, or LUA_NOREF for a name
// not kept, which is then kept. Gives Lua's status.
// (Kept out of CallFunction, and the direct call's steps inlined into it, so that the common
// call carries none of this one's set-up.)
[[gnu::noinline]] int ScriptEngine::CallByNameProtected(const std::u16string& name, std::size_t nameHash, int nameRef,
                                                        int wanted)
{
    if (nameRef == LUA_NOREF) callNames_.Reserve(luaState, runnerRef_);
    return script::CallProtected(luaState, runnerRef_, 0, [&](lua_State* L) {
        const std::size_t queued = argQueue.size();
        const int argCount = static_cast<int>(std::min<std::size_t>(queued, LUAI_MAXCSTACK));
        luaL_checkstack(L, std::max(argCount + 1, wanted), "too many arguments or results");
        // The frame starts empty with room for LUA_MINSTACK values, so the name and its copy
        // fit whatever the check made room for.
        if (nameRef != LUA_NOREF) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
        } else {
            callNames_.PushAndKeep(L, name, nameHash);
        }
        lua_gettable(L, LUA_GLOBALSINDEX);  // lua_getglobal, with the string at hand
        for (const ScriptArgument& argument : argQueue) PushArgument(L, argument);
        lua_call(L, argCount, wanted);
        return lua_gettop(L);
    });
}

// The common call, with numbers and booleans to a global function whose name is kept (as the
// Lua string in registry slot `nameRef`), needs nothing that allocates or runs script code
// before lua_pcall. When the call qualifies, pushes the function and the arguments and gives
// their count; otherwise gives -1 and leaves the stack as it was.
[[gnu::always_inline]] inline int ScriptEngine::PushCallDirectly(int nameRef, int wanted, int top)
{
    lua_State* L = luaState;
    const int argCount = static_cast<int>(std::min<std::size_t>(argQueue.size(), LUA_MINSTACK));
    if (std::max(argCount + 1, wanted) > LUA_MINSTACK - top) return -1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
    // A global that is there is what lua_getglobal finds too; only a missing one could run
    // an __index handler.
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
        lua_settop(L, top);
        return -1;
    }
    for (const ScriptArgument& argument : argQueue) {
        if (!PushPlainArgument(L, argument)) {
            lua_settop(L, top);
            return -1;
        }
    }
    return argCount;
}

// Takes the value on top as the kept result when it is a number (or a string that converts
// to one), a boolean or a string; any other value stays on the stack.
[[gnu::always_inline]] inline void ScriptEngine::KeepResult()
{
    lua_State* L = luaState;
    // lua_tonumber gives 0 for what is not a number, so only a 0 needs a second look.
    const double number = lua_tonumber(L, -1);
    if (number != 0 || lua_isnumber(L, -1)) {
        lastResultNumber = number;
        lastResultKind = 0;
    } else if (lua_isboolean(L, -1)) {
        lastResultBool = lua_toboolean(L, -1);
        lastResultKind = 2;
    } else if (lua_isstring(L, -1)) {
        lastResultText = script::FromLuaBytes(lua_tostring(L, -1));
        lastResultKind = 1;
    } else {
        return;
    }
    lua_pop(L, 1);
}

std::int32_t ScriptEngine::ResultKind() { return lastResultKind; }

double ScriptEngine::ResultNumber() { return lastResultNumber; }

std::int32_t ScriptEngine::ResultBool() { return lastResultBool; }

std::u16string ScriptEngine::ResultString() { return lastResultText; }

void ScriptEngine::RegisterFunction(lua_CFunction function, const std::u16string& name)
{
    if (!started || function == nullptr) return;
    const int status = script::CallProtected(luaState, runnerRef_, 0, [&](lua_State* L) {
        lua_pushlightuserdata(L, reinterpret_cast<void*>(function));
        lua_pushcclosure(L, CallNative, 1);
        lua_setglobal(L, script::ToLuaBytes(name).c_str());
        return 0;
    });
    if (status != 0) Fail(status);
}

void ScriptEngine::PushString(lua_State* state, const std::u16string& text)
{
    if (!started) return;
    luaL_checkstack(state, 1, "too many results");
    script::PushText(state, text);
}

void ScriptEngine::PushNumber(lua_State* state, double number)
{
    if (!started) return;
    luaL_checkstack(state, 1, "too many results");
    lua_pushnumber(state, number);
}

void ScriptEngine::PushBool(lua_State* state, std::int32_t flag)
{
    if (!started) return;
    luaL_checkstack(state, 1, "too many results");
    lua_pushboolean(state, flag);
}

std::u16string ScriptEngine::GetStringArg(lua_State* state, std::int32_t index)
{
    return script::FromLuaBytes(luaL_checklstring(state, index, nullptr));
}

double ScriptEngine::GetNumberArg(lua_State* state, std::int32_t index) { return luaL_checknumber(state, index); }

std::int32_t ScriptEngine::GetIntArg(lua_State* state, std::int32_t index)
{
    const double value = luaL_checknumber(state, index);
    // Out of range and not-a-number give the lowest integer rather than undefined behaviour.
    if (!(value >= -2147483648.0 && value < 2147483647.5)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
