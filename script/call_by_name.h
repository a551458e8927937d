// A call of a global script function by name, with arguments from the host's queue: the way
// of every call that the engine's direct one does not take.
//
// The caller copies the name and the arguments first, before any script code can run: they
// stay what they were when the call began, whatever a metamethod, finalizer or hook then does
// to the queue. Then one protected step keeps the new strings, looks the global up (as
// lua_getglobal does, metamethods of the globals included), pushes the arguments and calls.
#pragma once
#include <string>
#include <vector>

#include <lua.hpp>

#include "script/kept_strings.h"
#include "script/lua_text.h"
#include "script/script_argument.h"

namespace script {

// Pushes `argument` by its kind; a string as the Lua string kept in registry slot `textRef`,
// or made afresh when that is LUA_NOREF (which allocates from the state). False, with nothing
// pushed, when the heap had no room for a long text's bytes.
inline bool PushArgument(lua_State* L, const ScriptArgument& argument, int textRef)
{
    switch (argument.kind) {
    case kNumberKind: lua_pushnumber(L, argument.numberValue); return true;
    case kStringKind:
        if (textRef == LUA_NOREF) return PushText(L, argument.textValue);
        lua_rawgeti(L, LUA_REGISTRYINDEX, textRef);
        return true;
    case kBoolKind: lua_pushboolean(L, argument.boolValue); return true;
    default: lua_pushnil(L); return true;
    }
}

// A call as it was asked for, copied out of the engine.
struct NamedCall {
    std::u16string name;
    std::vector<ScriptArgument> arguments;
    int nameRef = LUA_NOREF;  // the registry slot of the name's kept string, or LUA_NOREF
    int wanted = 0;           // results, LUA_MULTRET for all
};

// Where the step keeps the strings it makes, with the runner of CallProtected.
struct CallStrings {
    KeptStrings* names;
    KeptStrings* texts;
    int runnerRef;
};

// Pushes nothing; stores the step's C function in the registry and gives its reference.
// Allocates, so it must itself run protected.
int CreateCallStep(lua_State* L);

// Makes `call` through the step in registry slot `stepRef`. Gives 0 with the results on the
// host's frame, kStackFull (nothing pushed), kHeapExhausted (the stack as it was) or Lua's
// status with the error on top.
int CallByName(lua_State* L, int stepRef, const NamedCall& call, const CallStrings& strings);

}  // namespace script
