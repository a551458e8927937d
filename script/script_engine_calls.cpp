// ScriptEngine's calls into the scripts with typed arguments and results, and the native
// functions that scripts call.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "script/call_by_name.h"
#include "script/engine_messages.h"
#include "script/lua_text.h"
#include "script/protected_call.h"
#include "script/script_engine.h"

namespace {

// Counts the registered functions running, so that the engine knows code of its state runs
// whichever thread runs it.
class RunningNative {
public:
    explicit RunningNative(int& count) : count_(count) { ++count_; }
    ~RunningNative() { --count_; }
    RunningNative(const RunningNative&) = delete;
    RunningNative& operator=(const RunningNative&) = delete;

private:
    int& count_;
};

// Every registered function runs through here, so that a C++ exception it throws reaches the
// script as a Lua error instead of unwinding through the interpreter.
int CallNative(lua_State* L)
{
    void* function = lua_touserdata(L, lua_upvalueindex(1));
    const RunningNative running(*static_cast<int*>(lua_touserdata(L, lua_upvalueindex(2))));
    return script::CallGuarded(
        L, [](lua_State* state, void* native) { return reinterpret_cast<lua_CFunction>(native)(state); }, function);
}

// Raises the interpreter's memory message as an error: for a copy of the engine's, made for
// code that runs, which found no room on the heap.
[[noreturn]] void RaiseHeapExhausted(lua_State* L)
{
    lua_pushliteral(L, "not enough memory");
    lua_error(L);
    __builtin_unreachable();
}

}  // namespace

// Appends an argument of `kind`; null, and every later call failing until ClearArgs, when the
// queue cannot grow.
ScriptArgument* ScriptEngine::QueueArgument(std::int32_t kind)
{
    try {
        ScriptArgument& argument = argQueue.emplace_back();
        argument.kind = kind;
        return &argument;
    } catch (const std::bad_alloc&) {
        argumentLost_ = true;
        return nullptr;
    }
}

void ScriptEngine::AddStringArg(const std::u16string& text)
{
    // Copied before the queue grows, as `text` may be one of the queue's own.
    std::u16string copy;
    if (!spareTexts_.empty()) {
        copy.swap(spareTexts_.back());
        spareTexts_.pop_back();
    }
    try {
        copy = text;
    } catch (const std::bad_alloc&) {
        argumentLost_ = true;
        return;
    }
    if (ScriptArgument* argument = QueueArgument(script::kStringKind)) argument->textValue.swap(copy);
}

void ScriptEngine::AddNumberArg(double number)
{
    if (ScriptArgument* argument = QueueArgument(script::kNumberKind)) argument->numberValue = number;
}

void ScriptEngine::AddBoolArg(std::int32_t flag)
{
    if (ScriptArgument* argument = QueueArgument(script::kBoolKind)) argument->boolValue = flag;
}

void ScriptEngine::ClearArgs()
{
    // The room of short texts is kept for those queued next, which then need no allocation.
    for (ScriptArgument& argument : argQueue) {
        const std::size_t room = argument.textValue.capacity();
        if (room <= std::u16string().capacity() || room > kSpareTextRoom) continue;
        try {
            spareTexts_.push_back(std::move(argument.textValue));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    argQueue.clear();
    argumentLost_ = false;
    lastResultKind = script::kNoResultKind;
    lastResultText.clear();
    lastResultNumber = 0.0;
    lastResultBool = 0;
}

std::int32_t ScriptEngine::CallFunction(const std::u16string& name, std::int32_t resultCount)
{
    if (!started) return EngineError(script::kNotStartedMessage);
    // No call is made without every argument the host queued.
    if (argumentLost_) return Fail(script::kHeapExhausted);
    const int wanted = resultCount < 0 ? LUA_MULTRET : resultCount;
    const int topBefore = lua_gettop(luaState);
    const int nameRef = keptNames_.Find(name);
    const int directArgCount = nameRef != LUA_NOREF ? PushCallDirectly(nameRef, wanted, topBefore) : -1;
    const int status = directArgCount >= 0 ? lua_pcall(luaState, directArgCount, wanted, 0)
                                           : CallByNameProtected(name, nameRef, wanted);
    if (status != 0) return Fail(status);
    // A fixed count of results is always there (nil-padded); with all results, only a value
    // this call returned is taken, never one an earlier operation left.
    if (wanted > 0 || (wanted == LUA_MULTRET && lua_gettop(luaState) > topBefore)) return KeepResult(topBefore);
    return 1;
}

// Any other call copies its name and arguments, then goes by one protected step, which keeps
// the strings it makes for the calls after it. `nameRef` is the kept string of the name, or
// LUA_NOREF. Gives Lua's status. (Kept out of CallFunction, and the direct call's steps
// inlined into it, so that the common call carries none of this one's set-up.)
[[gnu::noinline]] int ScriptEngine::CallByNameProtected(const std::u16string& name, int nameRef, int wanted)
{
    // Before any script code can run: what a metamethod, finalizer or hook queues is for the
    // next call. Copied into the room the last call at this level left, so that a call like
    // the one before it copies without allocating.
    script::NamedCall* call = nullptr;
    try {
        if (callsUnderWay_ == callCopies_.size()) callCopies_.emplace_back();
        call = &callCopies_[callsUnderWay_];
        call->name = name;
        call->arguments = argQueue;
    } catch (const std::bad_alloc&) {
        return script::kHeapExhausted;
    }
    call->nameRef = nameRef;
    call->wanted = wanted;
    const script::CallStrings strings{&keptNames_, &keptTexts_, refs_.runner};
    ++callsUnderWay_;
    const int status = script::CallByName(luaState, refs_.callStep, *call, strings);
    --callsUnderWay_;
    // The room of a long text is not kept for later calls.
    for (ScriptArgument& argument : call->arguments) {
        if (argument.textValue.capacity() > kSpareTextRoom) std::u16string().swap(argument.textValue);
    }
    return status;
}

// The common call, to a global function whose name is kept (as the Lua string in registry
// slot `nameRef`) with numbers, booleans and kept strings, needs nothing that allocates or
// runs script code before lua_pcall, so that it takes its arguments straight from the queue.
// When the call qualifies, pushes the function and the arguments and gives their count;
// otherwise gives -1 and leaves the stack as it was.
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
        int textRef = LUA_NOREF;
        if (argument.kind == script::kStringKind) {
            textRef = keptTexts_.Find(argument.textValue);
            if (textRef == LUA_NOREF) {
                lua_settop(L, top);
                return -1;
            }
        }
        script::PushArgument(L, argument, textRef);
    }
    return argCount;
}

// Takes the value on top as the kept result when it is a number (or a string that converts
// to one), a boolean or a string; any other value stays on the stack. Gives the call's result.
std::int32_t ScriptEngine::KeepResult(int topBefore)
{
    lua_State* L = luaState;
    // lua_tonumber gives 0 for what is not a number, so only a 0 needs a second look.
    const double number = lua_tonumber(L, -1);
    if (number != 0 || lua_isnumber(L, -1)) {
        lastResultNumber = number;
        lastResultKind = script::kNumberKind;
    } else if (lua_isboolean(L, -1)) {
        lastResultBool = lua_toboolean(L, -1);
        lastResultKind = script::kBoolKind;
    } else if (lua_isstring(L, -1)) {
        try {
            lastResultText = script::FromLuaBytes(lua_tostring(L, -1));
        } catch (const std::bad_alloc&) {
            lua_settop(L, topBefore);
            return Fail(script::kHeapExhausted);
        }
        lastResultKind = script::kStringKind;
    } else {
        return 1;
    }
    lua_pop(L, 1);
    return 1;
}

std::int32_t ScriptEngine::ResultKind() { return lastResultKind; }

double ScriptEngine::ResultNumber() { return lastResultNumber; }

std::int32_t ScriptEngine::ResultBool() { return lastResultBool; }

std::u16string ScriptEngine::ResultString()
{
    try {
        return lastResultText;
    } catch (const std::bad_alloc&) {
        RecordMemoryError();
        return {};
    }
}

void ScriptEngine::RegisterFunction(lua_CFunction function, const std::u16string& name)
{
    if (!started || function == nullptr) return;
    // Converted first: `name` may be a text of the engine's that what runs below changes.
    std::string bytes;
    try {
        bytes = script::ToLuaBytes(name);
    } catch (const std::bad_alloc&) {
        Fail(script::kHeapExhausted);
        return;
    }
    const int status = script::CallProtected(luaState, refs_.runner, 0, [&](lua_State* L) {
        lua_pushlightuserdata(L, reinterpret_cast<void*>(function));
        lua_pushlightuserdata(L, &runningNatives_);
        lua_pushcclosure(L, CallNative, 2);
        lua_setglobal(L, bytes.c_str());
        return 0;
    });
    if (status != 0) Fail(status);
}

void ScriptEngine::PushString(lua_State* state, const std::u16string& text)
{
    if (!started) return;
    luaL_checkstack(state, 1, "too many results");
    if (!script::PushText(state, text)) RaiseHeapExhausted(state);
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
    const char* bytes = luaL_checklstring(state, index, nullptr);
    try {
        return script::FromLuaBytes(bytes);
    } catch (const std::bad_alloc&) {
    }
    RaiseHeapExhausted(state);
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
