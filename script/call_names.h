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
    // What a name is found by: its length, four characters at each of its start, its end and
    // two places between (all of its characters when it has no more than sixteen: a shorter
    // name's blocks overlap; one of fewer than four characters is all in `first`), and a hash.
    struct Key {
        std::size_t size;
        std::uint64_t first;
        std::uint64_t second;
        std::uint64_t third;
        std::uint64_t last;
        std::uint64_t hash;
    };
    static inline Key KeyOf(const std::u16string& name);

    // The registry reference of the Lua string kept for `name`, or LUA_NOREF.
    inline int Find(const std::u16string& name, const Key& key) const;

    // Once for each state: makes the registry slots the strings are kept in, protected (with
    // `runnerRef`, see CallProtected) and apart from any call, so that a failure for want of
    // memory only leaves fewer slots, or none, and keeping a name later allocates nothing.
    void Reserve(lua_State* L, int runnerRef);

    // Pushes the Lua string of `name` (as PushText does) and keeps it when there is a slot,
    // in place of another name when none is free. Allocates: call it protected.
    void PushAndKeep(lua_State* L, const std::u16string& name, const Key& key);

    // Forgets every name and slot; for a state that is closed.
    void Clear();

private:
    static constexpr int kSlots = 32;                        // a power of two
    static constexpr int kReach = 4;                         // the slots a name may sit in, from its home slot on
    static constexpr std::size_t kUnused = std::size_t(-1);  // the size of an entry's key

    struct Entry {
        Key key{kUnused, 0, 0, 0, 0, 0};  // kUnused, or the name's; its slot holds its string
        int ref = LUA_NOREF;              // the registry slot
        std::u16string name;              // a name of more than sixteen characters
    };

    static std::uint64_t FourAt(const char16_t* chars)
    {
        std::uint64_t value;
        std::memcpy(&value, chars, sizeof value);
        return value;
    }

    // Whether two names of the same size, longer than sixteen characters, whose keys agree
    // agree in the characters the keys leave out.
    static bool SameRest(const std::u16string& kept, const std::u16string& name)
    {
        const std::size_t end = name.size() - 4;
        for (std::size_t at = 4; at < end; at += 4) {
            // The last block ends where the last four characters begin.
            const std::size_t block = at + 4 <= end ? at : end - 4;
            if (FourAt(kept.data() + block) != FourAt(name.data() + block)) return false;
        }
        return true;
    }

    Entry entries_[kSlots];
    bool reserved_ = false;    // Reserve has run for the open state
    unsigned nextVictim_ = 0;  // which of a full reach gives way to a new name
};

// Inline, for every call looks its name up.

CallNames::Key CallNames::KeyOf(const std::u16string& name)
{
    Key key{name.size(), 0, 0, 0, 0, 0};
    const char16_t* chars = name.data();
    if (key.size >= 4) {
        // Two blocks between the first and the last, with gaps of no more than four characters
        // up to sixteen; worked out without a branch on the size, which a rotation of names
        // of several lengths would make guessed wrong.
        const std::size_t lastBlock = key.size - 4;
        const std::size_t secondBlock = (lastBlock + 2) / 3;
        key.first = FourAt(chars);
        key.second = FourAt(chars + secondBlock);
        key.third = FourAt(chars + lastBlock - secondBlock);
        key.last = FourAt(chars + lastBlock);
    } else {
        for (std::size_t i = 0; i < key.size; ++i) key.first = key.first << 16 | chars[i];
    }
    const std::uint64_t between = key.second ^ (key.third << 29 | key.third >> 35);
    const std::uint64_t h = (key.first * 0x9E3779B97F4A7C15ULL) ^ (key.last * 0xC2B2AE3D27D4EB4FULL) ^
                            (between * 0xD6E8FEB86659FD93ULL) ^ (key.size * 0x165667B19E3779F9ULL);
    key.hash = h ^ (h >> 32);
    return key;
}

int CallNames::Find(const std::u16string& name, const Key& key) const
{
    for (int step = 0; step < kReach; ++step) {
        const Entry& entry = entries_[(key.hash + step) & (kSlots - 1)];
        // One test for the whole key, for the names of a rotation differ in length and a
        // branch on each part would be guessed wrong.
        const std::uint64_t differences = (entry.key.size ^ key.size) | (entry.key.first ^ key.first) |
                                          (entry.key.second ^ key.second) | (entry.key.third ^ key.third) |
                                          (entry.key.last ^ key.last);
        if (differences == 0 && (key.size <= 16 || SameRest(entry.name, name))) return entry.ref;
    }
    return LUA_NOREF;
}

}  // namespace script
