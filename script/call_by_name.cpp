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

// The protected step, on a frame that holds only its job. Raises only Lua's own errors.
int RunCallStep(lua_State* L)
{
    const auto& job = *static_cast<const CallJob*>(lua_touserdata(L, 1));
    const CallArguments& arguments = *job.arguments;
    // Past the interpreter's limit the check below fails whatever the count.
    const int count = static_cast<int>(std::min<std::size_t>(arguments.Count(), LUAI_MAXCSTACK));
    // The function, the arguments and the copy a string takes to be kept; the frame has room
    // for LUA_MINSTACK values above the job.
    const int room = std::max(count + 2, job.wanted);
    if (room > LUA_MINSTACK) luaL_checkstack(L, room, "too many arguments or results");
    const CallStrings& strings = *job.strings;
    if (strings.nameRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, strings.nameRef);
    } else {
        lua_pushstring(L, arguments.Name());
        strings.names->Keep(L, *strings.name);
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
    std::size_t wideRoom = 0;
    for (const ScriptArgument& argument : queue) {
        if (argument.kind != 1) continue;
        room += argument.textValue.size();
        if (argument.textValue.size() <= KeptStrings::kLongest) wideRoom += argument.textValue.size();
    }
    if (room > kBytesInPlace) {
        bytesOnHeap_ = std::make_unique_for_overwrite<char[]>(room);
        bytes_ = bytesOnHeap_.get();
    }
    if (wideRoom > kWideInPlace) {
        wideOnHeap_ = std::make_unique_for_overwrite<char16_t[]>(wideRoom);
        wide_ = wideOnHeap_.get();
    }
    char16_t* nextWide = wide_;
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
            const std::u16string& text = argument.textValue;
            value.text = next;
            value.textLength = CopyCStringBytes(text, next);
            next += value.textLength;
            value.kept = text.size() <= KeptStrings::kLongest;
            if (value.kept) {
                std::copy(text.begin(), text.end(), nextWide);
                value.wide = std::u16string_view(nextWide, text.size());
                nextWide += text.size();
            }
        }
    }
}

void CallArguments::Push(lua_State* L, KeptStrings& texts) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        const Value& value = values_[i];
        switch (value.kind) {
        case 0: lua_pushnumber(L, value.number); break;
        case 1:
            lua_pushlstring(L, value.text, value.textLength);
            if (value.kept) texts.Keep(L, value.wide);
            break;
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
