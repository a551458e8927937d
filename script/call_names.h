// The names a host calls script functions by, each kept as its interned Lua string.
//
// Only the name's string is kept, never the value of the global: every call still looks the
// global up, so that reassigning or deleting it, or a metatable on the globals, is seen as
// with lua_getglobal. What is kept saves the conversion of the 16-bit text and the interning
// of its bytes (hashing them and finding them among the interpreter's strings).
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

#include <lua.hpp>

namespace script {

class CallNames {
public:
    // Worked out once for each call and handed to Find and PushAndKeep.
    static std::size_t HashOf(const std::u16string& name) { return std::hash<std::u16string>{}(name); }

    // The registry reference of the Lua string kept for `name` (whose hash is `hash`), or
    // LUA_NOREF.
    int Find(const std::u16string& name, std::size_t hash) const
    {
        for (const Entry& entry : entries_) {
            if (entry.hash == hash && entry.kept && entry.name.size() == name.size() &&
                std::memcmp(entry.name.data(), name.data(), name.size() * sizeof(char16_t)) == 0) {
                return entry.ref;
            }
        }
        return LUA_NOREF;
    }

    // Once for each state: makes the registry slots the strings are kept in, protected (with
    // `runnerRef`, see CallProtected) and apart from any call, so that a failure for want of
    // memory only leaves fewer slots, or none, and keeping a name later takes nothing from the
    // state's allocator (a name too long to copy for want of memory is only left unkept).
    void Reserve(lua_State* L, int runnerRef);

    // Pushes the Lua string of `name` (as PushText does) and keeps it when there is a slot,
    // in place of another name when none is free. Allocates: call it protected.
    void PushAndKeep(lua_State* L, const std::u16string& name, std::size_t hash);

    // Forgets every name and slot; for a state that is closed.
    void Clear();

private:
    // Any name may sit in any slot, so up to this many are all kept whatever their hashes.
    static constexpr unsigned kSlots = 32;

    struct Entry {
        bool kept = false;  // whether `name` and `hash` are those of the string in the slot
        std::size_t hash = 0;
        std::u16string name;
        int ref = LUA_NOREF;  // the registry slot
    };

    Entry entries_[kSlots];
    bool reserved_ = false;    // Reserve has run for the open state
    unsigned nextVictim_ = 0;  // which slot gives way to a new name when none is free
};

}  // namespace script
