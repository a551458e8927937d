#include "script/kept_strings.h"

#include <new>
#include <utility>

#include "script/protected_call.h"

namespace script {

void KeptStrings::MakeRoom(lua_State* L, int runnerRef)
{
    if (!waitingRefs_.empty() || kept_ >= maxKept_) return;
    try {
        // Room in the table first, so that every slot made can be used.
        if ((kept_ + 1) * 4 > entries_.size() * 3) {
            std::vector<Entry> old(entries_.empty() ? 16 : entries_.size() * 2);
            old.swap(entries_);
            for (Entry& entry : old) {
                if (entry.ref != LUA_NOREF) Insert(std::move(entry));
            }
        }
        waitingRefs_.reserve(entries_.size() * 3 / 4 - kept_);
    } catch (const std::bad_alloc&) {
        return;
    }
    const std::size_t wanted = entries_.size() * 3 / 4 - kept_;
    const int top = lua_gettop(L);
    CallProtected(L, runnerRef, 0, [this, wanted](lua_State* state) {
        while (waitingRefs_.size() < wanted) {
            // A value that is not nil, so that the slot exists and storing a string in it
            // allocates nothing.
            lua_pushboolean(state, 0);
            waitingRefs_.push_back(luaL_ref(state, LUA_REGISTRYINDEX));
        }
        return 0;
    });
    lua_settop(L, top);
}

void KeptStrings::Keep(lua_State* L, std::u16string_view text)
{
    if (text.size() > kLongest || waitingRefs_.empty()) return;
    const std::size_t hash = HashOf(text);
    if (Find(text, hash) != LUA_NOREF) return;  // kept already, as by a call made meanwhile
    Entry entry;
    try {
        entry.text = text;
    } catch (const std::bad_alloc&) {
        return;
    }
    entry.hash = hash;
    entry.ref = waitingRefs_.back();
    waitingRefs_.pop_back();
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, entry.ref);
    Insert(std::move(entry));
    ++kept_;
}

void KeptStrings::Insert(Entry entry)
{
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = entry.hash & mask;
    while (entries_[i].ref != LUA_NOREF) i = (i + 1) & mask;
    entries_[i] = std::move(entry);
}

void KeptStrings::Clear()
{
    std::vector<Entry>().swap(entries_);
    std::vector<int>().swap(waitingRefs_);
    kept_ = 0;
}

}  // namespace script
