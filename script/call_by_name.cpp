#include "script/call_by_name.h"

#include <algorithm>

#include "script/lua_text.h"
#include "script/protected_call.h"
#include "script/script_engine.h"

namespace script {
namespace {

struct CallJob {
    const CallStrings* strings;
    const CallArguments* arguments;
    int wanted;
};

// Pushes the Lua string of `bytes` and keeps it in `kept`.
void PushAndKeep(lua_State* L, KeptStrings& kept, std::string_view bytes)
{
    lua_pushlstring(L, bytes.data(), bytes.size());
    kept.Keep(L, bytes);
}

// The protected step, on a frame that holds only its job. Raises only Lua's own errors.
int RunCallStep(lua_State* L)
{
    const auto& job = *static_cast<const CallJob*>(lua_touserdata(L, 1));
    const CallArguments& arguments = *job.arguments;
    // Past the interpreter's limit the check below fails whatever the count.
    const int count = static_cast<int>(std::min<std::size_t>(arguments.Count(), LUAI_MAXCSTACK));
    // The frame has room for LUA_MINSTACK values above the job (the name and its copy fit).
    const int room = std::max(count + 1, job.wanted);
    if (room > LUA_MINSTACK) luaL_checkstack(L, room, "too many arguments or results");
    const CallStrings& strings = *job.strings;
    if (strings.nameRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, strings.nameRef);
    } else {
        PushAndKeep(L, *strings.names, arguments.Name());
    }
    lua_gettable(L, LUA_GLOBALSINDEX);  // lua_getglobal, with the string at hand
    arguments.Push(L, *strings.texts);
    lua_call(L, count, job.wanted);
    return lua_gettop(L) - 1;
}

}  // namespace

void CallArguments::Take(const std::u16string& name, const std::vector<ScriptArgument>& queue)
{
    count_ = queue.size();
    std::size_t room = name.size() + 1;
    for (const ScriptArgument& argument : queue) {
        if (argument.kind == 1) room += argument.textValue.size();
    }
    if (room > kBytesInPlace) {
        bytesOnHeap_ = std::make_unique_for_overwrite<char[]>(room);
        bytes_ = bytesOnHeap_.get();
    }
    if (count_ > kValuesInPlace) {
        valuesOnHeap_ = std::make_unique_for_overwrite<Value[]>(count_);
        values_ = valuesOnHeap_.get();
    }
    char* next = bytes_ + CopyCStringBytes(name, bytes_);
    *next++ = '\0';
    for (std::size_t i = 0; i < count_; ++i) {
        const ScriptArgument& argument = queue[i];
        Value& value = values_[i];
        value.kind = argument.kind;
        value.flag = argument.boolValue;
        value.number = argument.numberValue;
        if (argument.kind == 1) {
            value.text = next;
            value.textLength = CopyCStringBytes(argument.textValue, next);
            next += value.textLength;
        }
    }
}

void CallArguments::Push(lua_State* L, KeptStrings& texts) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        const Value& value = values_[i];
        switch (value.kind) {
        case 0: lua_pushnumber(L, value.number); break;
        case 1: PushAndKeep(L, texts, std::string_view(value.text, value.textLength)); break;
        case 2: lua_pushboolean(L, value.flag); break;
        default: lua_pushnil(L); break;
        }
    }
}

int CreateCallStep(lua_State* L)
{
    lua_pushcfunction(L, RunCallStep);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

int CallByName(lua_State* L, int stepRef, const CallStrings& strings, const CallArguments& arguments, int wanted)
{
    const int status = ReserveStack(L, 2);
    if (status != 0) return status;
    CallJob job{&strings, &arguments, wanted};
    lua_rawgeti(L, LUA_REGISTRYINDEX, stepRef);
    lua_pushlightuserdata(L, &job);
    return lua_pcall(L, 1, LUA_MULTRET, 0);
}

}  // namespace script
