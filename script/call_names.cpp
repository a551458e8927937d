#include "script/call_names.h"

#include <new>

#include "script/lua_text.h"
#include "script/protected_call.h"

namespace script {

void CallNames::Reserve(lua_State* L, int runnerRef)
{
    if (reserved_) return;
    const int top = lua_gettop(L);
    const int status = CallProtected(L, runnerRef, 0, [this](lua_State* state) {
        for (Entry& entry : entries_) {
            if (entry.ref != LUA_NOREF) continue;
            // A value that is not nil, so that the slot exists and storing a string in it
            // allocates nothing.
            lua_pushboolean(state, 0);
            entry.ref = luaL_ref(state, LUA_REGISTRYINDEX);
        }
        return 0;
    });
    // Only a full stack leaves nothing done; try again then with the next call.
    if (status != kStackFull) reserved_ = true;
    lua_settop(L, top);
}

void CallNames::PushAndKeep(lua_State* L, const std::u16string& name, std::size_t hash)
{
    PushText(L, name);
    Entry* chosen = nullptr;
    for (Entry& entry : entries_) {
        if (entry.ref != LUA_NOREF && !entry.kept) {
            chosen = &entry;
            break;
        }
    }
    // None free: the slots give way in turn.
    for (unsigned step = 0; step < kSlots && chosen == nullptr; ++step) {
        Entry& entry = entries_[nextVictim_++ % kSlots];
        if (entry.ref != LUA_NOREF) chosen = &entry;
    }
    if (chosen == nullptr) return;  // no slot reserved
    chosen->kept = false;
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, chosen->ref);
    try {
        chosen->name = name;
    } catch (const std::bad_alloc&) {
        return;  // the call goes on with the name unkept
    }
    chosen->hash = hash;
    chosen->kept = true;
}

void CallNames::Clear()
{
    for (Entry& entry : entries_) {
        entry.kept = false;
        entry.ref = LUA_NOREF;
        entry.name.clear();
        entry.name.shrink_to_fit();
    }
    reserved_ = false;
    nextVictim_ = 0;
}

}  // namespace script
