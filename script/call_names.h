// The names a host calls script functions by, each kept as its interned Lua string.
//
// Only the name's string is kept, never the value of the global: every call still looks the
// global up, so that reassigning or deleting it, or a metatable on the globals, is seen as
// with lua_getglobal. What is kept saves the conversion of the 16-bit text and the interning
// of its bytes (hashing them and finding them among the interpreter's strings).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include <lua.hpp>

namespace script {

class CallNames {
public:
    // A name's hash, worked out once a call from its length and a few of its characters.
    static inline std::uint64_t Hash(const std::u16string& name);

    // The registry reference of the Lua string kept for `name`, or LUA_NOREF.
    inline int Find(const std::u16string& name, std::uint64_t hash) const;

    // Once for each state: makes the registry slots the strings are kept in, protected (with
    // `runnerRef`, see CallProtected) and apart from any call, so that a failure for want of
    // memory only leaves fewer slots, or none, and keeping a name later allocates nothing.
    void Reserve(lua_State* L, int runnerRef);

    // Pushes the Lua string of `name` (as PushText does) and keeps it when there is a slot,
    // in place of another name when none is free. Allocates: call it protected.
    void PushAndKeep(lua_State* L, const std::u16string& name, std::uint64_t hash);

    // Forgets every name and slot; for a state that is closed.
    void Clear();

private:
    static std::uint64_t FourAt(const char16_t* chars)
    {
        std::uint64_t value;
        std::memcpy(&value, chars, sizeof value);
        return value;
    }
    static inline bool SameCharacters(const char16_t* a, const char16_t* b, std::size_t size);

    static constexpr int kSlots = 32;  // a power of two
    static constexpr int kReach = 4;   // the slots a name may sit in, from its home slot on

    struct Entry {
        std::uint64_t hash = 0;
        bool used = false;     // holds a name; its slot holds that name's string
        int ref = LUA_NOREF;   // the registry slot
        std::u16string name;
    };

    Entry entries_[kSlots];
    bool reserved_ = false;    // Reserve has run for the open state
    unsigned nextVictim_ = 0;  // which of a full reach gives way to a new name
};

// Inline, for the call path runs them on every call.

std::uint64_t CallNames::Hash(const std::u16string& name)
{
    const std::size_t size = name.size();
    const char16_t* chars = name.data();
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (size >= 4) {
        // The first and the last four characters: names that differ only between them share
        // a hash, and are told apart by comparing them.
        first = FourAt(chars);
        last = FourAt(chars + size - 4);
    } else {
        for (std::size_t i = 0; i < size; ++i) first = first << 16 | chars[i];
    }
    const std::uint64_t h = (first * 0x9E3779B97F4A7C15ULL) ^ (last * 0xC2B2AE3D27D4EB4FULL) ^
                            (size * 0x165667B19E3779F9ULL);
    return h ^ (h >> 32);
}

// Whether two texts of `size` characters are the same, compared four characters at a time.
bool CallNames::SameCharacters(const char16_t* a, const char16_t* b, std::size_t size)
{
    if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    // The last four first, overlapping what the loop compares when size is no multiple of 4.
    if (FourAt(a + size - 4) != FourAt(b + size - 4)) return false;
    for (std::size_t i = 0; i + 4 < size; i += 4) {
        if (FourAt(a + i) != FourAt(b + i)) return false;
    }
    return true;
}

int CallNames::Find(const std::u16string& name, std::uint64_t hash) const
{
    for (int step = 0; step < kReach; ++step) {
        const Entry& entry = entries_[(hash + step) & (kSlots - 1)];
        if (entry.hash == hash && entry.used && entry.name.size() == name.size() &&
            SameCharacters(entry.name.data(), name.data(), name.size())) {
            return entry.ref;
        }
    }
    return LUA_NOREF;
}

}  // namespace script
