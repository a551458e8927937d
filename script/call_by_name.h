// A call of a global script function by name, with arguments from the host's queue.
//
// The name and the arguments are taken first, as the bytes and values Lua is handed, before
// any script code runs: they stay what they were when the call began, whatever a metamethod,
// finalizer or hook then does to the queue. Then one protected step looks the global up (as
// lua_getglobal does, metamethods of the globals included), pushes the arguments and calls:
// the way of every call that needs more than the engine's direct one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "script/kept_strings.h"

struct ScriptArgument;

namespace script {

class CallArguments {
public:
    CallArguments() = default;
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // Takes `name` and the arguments of `queue`, once. Throws std::bad_alloc: a call that
    // holds more than fits in place takes its room from the heap.
    void Take(const std::u16string& name, const std::vector<ScriptArgument>& queue);

    // The name as lua_getglobal takes it: its bytes up to the first zero.
    const char* Name() const { return bytes_; }

    std::size_t Count() const { return count_; }

    // Pushes every argument in queue order, keeping the strings it makes in `texts` (the copy
    // each takes to be kept must have room too). Allocates: call it where Lua may raise.
    void Push(lua_State* L, KeptStrings& texts) const;

private:
    struct Value {
        std::int32_t kind;  // as ScriptArgument's
        std::int32_t flag;
        double number;
        const char* text;  // a string's bytes, in bytes_
        std::size_t textLength;
        bool kept;                 // whether the string is short enough to be kept
        std::u16string_view wide;  // then the text it came from, in wide_
    };

    static constexpr std::size_t kBytesInPlace = 256;
    static constexpr std::size_t kValuesInPlace = 16;
    static constexpr std::size_t kWideInPlace = 128;

    char bytesInPlace_[kBytesInPlace];
    Value valuesInPlace_[kValuesInPlace];
    char16_t wideInPlace_[kWideInPlace];
    std::unique_ptr<char[]> bytesOnHeap_;
    std::unique_ptr<Value[]> valuesOnHeap_;
    std::unique_ptr<char16_t[]> wideOnHeap_;
    char* bytes_ = bytesInPlace_;  // the name and its zero, then the bytes of each string argument
    Value* values_ = valuesInPlace_;
    char16_t* wide_ = wideInPlace_;  // the texts of the string arguments that may be kept
    std::size_t count_ = 0;
};

// The string a call finds kept for its `name`, in registry slot `nameRef` (LUA_NOREF when not
// kept). The step keeps the strings it makes in `names` and `texts`.
struct CallStrings {
    int nameRef;
    const std::u16string* name;
    KeptStrings* names;
    KeptStrings* texts;
};

// Pushes nothing; stores the step's C function in the registry and gives its reference.
// Allocates, so it must itself run protected.
int CreateCallStep(lua_State* L);

// Calls the global named in `arguments` with them, through the step in registry slot `stepRef`,
// wanting `wanted` results (LUA_MULTRET for all). Gives 0 with the results on the host's frame,
// kStackFull (nothing pushed) or Lua's status with the error on top.
int CallByName(lua_State* L, int stepRef, const CallStrings& strings, const CallArguments& arguments, int wanted);

}  // namespace script
