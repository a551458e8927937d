/*
 * Keeps Lua strings in an open-addressed table of registry references, probed linearly from the
 * hash. Keep copies the text first, outside the protected call, then makes the string and its
 * registry slot inside one. That step may run finalizers that call Keep themselves, so it checks
 * Wants again before inserting. Insert doubles the table, starting at 16 entries, before it would
 * pass three quarters full.
 */
#include "script/kept_strings.h"

#include <new>
#include <utility>

#include "script/lua_text.h"
#include "script/protected_call.h"

namespace script {

bool KeptStrings::Wants(std::u16string_view text) const
{
    return text.size() <= kLongest && kept_ < maxKept_ && Find(text) == LUA_NOREF;
}

void KeptStrings::Keep(lua_State* L, int runnerRef, std::u16string_view text)
{
    if (!Wants(text)) return;
    Entry entry;
    try {
        entry.text = text;
    } catch (const std::bad_alloc&) {
        return;
    }
    entry.hash = HashOf(text);
    const int top = lua_gettop(L);
    CallProtected(L, runnerRef, 0, [&](lua_State* state) {
        PushText(state, entry.text);
        const int ref = luaL_ref(state, LUA_REGISTRYINDEX);
        // Making the string and its slot may have run finalizers that kept strings themselves.
        bool kept = false;
        if (Wants(entry.text)) {
            entry.ref = ref;
            try {
                Insert(std::move(entry));
                kept = true;
            } catch (const std::bad_alloc&) {
            }
        }
        // A string left unkept gives its registry slot back, so a failure leaves no reference
        // behind.
        if (!kept) luaL_unref(state, LUA_REGISTRYINDEX, ref);
        return 0;
    });
    lua_settop(L, top);
}

void KeptStrings::Insert(Entry&& entry)
{
    // With 16 entries, 12 fit: the 13th gives (12+1)*4 = 52 > 48 and grows the table to 32. An
    // empty table grows to 16 at once.
    if ((kept_ + 1) * 4 > entries_.size() * 3) {
        std::vector<Entry> old(entries_.empty() ? 16 : entries_.size() * 2);
        old.swap(entries_);
        for (Entry& kept : old) {
            if (kept.ref != LUA_NOREF) Place(std::move(kept));
        }
    }
    Place(std::move(entry));
    ++kept_;
}

void KeptStrings::Place(Entry&& entry)
{
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = entry.hash & mask;
    while (entries_[i].ref != LUA_NOREF) i = (i + 1) & mask;
    entries_[i] = std::move(entry);
}

void KeptStrings::Clear()
{
    std::vector<Entry>().swap(entries_);
    kept_ = 0;
}

}  // namespace script
