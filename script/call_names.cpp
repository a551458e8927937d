#include "script/call_names.h"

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

void CallNames::PushAndKeep(lua_State* L, const std::u16string& name, const Key& key)
{
    PushText(L, name);
    Entry* chosen = nullptr;
    for (int step = 0; step < kReach && chosen == nullptr; ++step) {
        Entry& entry = entries_[(key.hash + step) & (kSlots - 1)];
        if (entry.ref != LUA_NOREF && entry.key.size == kUnused) chosen = &entry;
    }
    // A full reach: its slots give way in turn.
    for (int step = 0; step < kReach && chosen == nullptr; ++step) {
        Entry& entry = entries_[(key.hash + (nextVictim_ + step) % kReach) & (kSlots - 1)];
        if (entry.ref != LUA_NOREF) chosen = &entry;
    }
    ++nextVictim_;
    if (chosen == nullptr) return;  // no slot reserved
    // Unused until both halves agree, should copying the name fail.
    chosen->key.size = kUnused;
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, chosen->ref);
    if (key.size > 16) {
        chosen->name = name;
    } else {
        chosen->name.clear();  // the key holds it all
    }
    chosen->key = key;
}

void CallNames::Clear()
{
    for (Entry& entry : entries_) {
        entry.key.size = kUnused;
        entry.ref = LUA_NOREF;
        entry.name.clear();
        entry.name.shrink_to_fit();
    }
    reserved_ = false;
    nextVictim_ = 0;
}

}  // namespace script
