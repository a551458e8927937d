// Lua strings the host hands the scripts again and again (the names it calls functions by,
// short text arguments), each kept interned in a registry slot: a later call needs neither the
// string's interning nor anything else that allocates or runs script code to push it.
//
// Strings are found by a hash of the host's 16-bit text they were made from (texts whose low
// bytes agree keep one string each). Up to a set number are kept; past that a new string is
// simply not kept, so that no kept string is ever pushed out by another.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace script {

class KeptStrings {
public:
    // Longer strings are never kept: they are rarely handed over again, and would hold much.
    static constexpr std::size_t kLongest = 64;

    explicit KeptStrings(std::size_t maxKept) : maxKept_(maxKept) {}

    // The registry slot of the Lua string kept for `text`, or LUA_NOREF.
    int Find(std::u16string_view text) const
    {
        if (text.size() > kLongest || entries_.empty()) return LUA_NOREF;
        const std::size_t hash = HashOf(text);
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry& entry = entries_[i];
            if (entry.ref == LUA_NOREF) return LUA_NOREF;
            if (entry.hash == hash && entry.text.size() == text.size() &&
                std::memcmp(entry.text.data(), text.data(), text.size() * sizeof(char16_t)) == 0) {
                return entry.ref;
            }
        }
    }

    // Keeps the Lua string made from `text` unless it is too long, kept already or the most are
    // kept. Makes the string and its registry slot protected (with `runnerRef`, see
    // CallProtected), which may run finalizers: call it only where script code may run. A
    // failure for want of memory leaves the string unkept. Pushes nothing; throws nothing.
    void Keep(lua_State* L, int runnerRef, std::u16string_view text);

    // Forgets every string; for a state that is closed.
    void Clear();

private:
    struct Entry {
        std::size_t hash = 0;
        std::u16string text;
        int ref = LUA_NOREF;  // LUA_NOREF for an empty entry
    };

    static std::size_t HashOf(std::u16string_view text) { return std::hash<std::u16string_view>{}(text); }
    bool Wants(std::u16string_view text) const;
    // Adds `entry` to the table, growing it first when needed. Runs no script code.
    void Insert(Entry&& entry);
    void Place(Entry&& entry);

    std::size_t maxKept_;
    std::vector<Entry> entries_;  // a power of two of them, at most three quarters used
    std::size_t kept_ = 0;
};

}  // namespace script
