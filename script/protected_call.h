// Protected work on a host's Lua state.
//
// Anything that may allocate or run script code (metamethods included) can raise a Lua error;
// raised outside a protected call it would end the process. These helpers run such work
// protected and hand back Lua's status, with the error value on top of the stack.
#pragma once
#include <type_traits>

#include <lua.hpp>

namespace script {

// Statuses of our own: the host's frame holds as many values as the interpreter allows; the
// C++ heap had no room for a copy of the engine's (no error value is pushed for either).
constexpr int kStackFull = -100;
constexpr int kHeapExhausted = -101;

int GrowStack(lua_State* L, int slots);

// Makes room for `slots` more values on the host's frame. Returns 0, kStackFull, or Lua's
// status (out of memory) with the error on top.
inline int ReserveStack(lua_State* L, int slots)
{
    // The host's frame always holds LUA_MINSTACK values.
    return lua_gettop(L) + slots <= LUA_MINSTACK ? 0 : GrowStack(L, slots);
}

// Pushes nothing; stores the runner that CallProtected uses in the registry and returns its
// reference. Allocates, so it must itself run protected.
int CreateRunner(lua_State* L);

using ProtectedBody = int (*)(lua_State* L, void* context);

// Runs body(L, context) protected. The top `argCount` values of the host's frame become its
// stack; the values it returns (its top n, as a native function returns them) are left on the
// host's frame. A C++ exception leaving the body becomes a Lua error. Returns 0, kStackFull
// (nothing consumed) or Lua's status with the error on top.
int CallProtected(lua_State* L, int runnerRef, int argCount, ProtectedBody body, void* context);

template <class Body>
int CallProtected(lua_State* L, int runnerRef, int argCount, Body&& body)
{
    using BodyType = std::remove_reference_t<Body>;
    const ProtectedBody run = [](lua_State* state, void* context) { return (*static_cast<BodyType*>(context))(state); };
    return CallProtected(L, runnerRef, argCount, run, &body);
}

// Calls body(L, context) so that a C++ exception leaving it becomes a Lua error (its text,
// after the position of the calling script code); the interpreter's own errors pass through.
int CallGuarded(lua_State* L, ProtectedBody body, void* context);

}  // namespace script
