// One argument queued for the next CallFunction.
#pragma once
#include <cstdint>
#include <string>

namespace script {

// The kinds of an argument, and of a call's kept result.
inline constexpr std::int32_t kNumberKind = 0;
inline constexpr std::int32_t kStringKind = 1;
inline constexpr std::int32_t kBoolKind = 2;
inline constexpr std::int32_t kNoResultKind = -1;  // a result only: none kept

}  // namespace script

// Only the field of its kind is set.
struct ScriptArgument {
    std::int32_t kind = script::kNumberKind;
    double numberValue = 0.0;
    std::u16string textValue;
    std::int32_t boolValue = 0;  // 0 false, any other value true
};
