// The error codes hosts see, and the error texts the engine records itself.
#pragma once
#include <cstdint>

namespace script {

// The status numbers of Lua 5.0, whatever numbers the library uses; 0 for the engine's own.
inline constexpr std::int32_t kEngineErrorCode = 0;
inline constexpr std::int32_t kRunErrorCode = 1;
inline constexpr std::int32_t kFileErrorCode = 2;
inline constexpr std::int32_t kSyntaxErrorCode = 3;
inline constexpr std::int32_t kMemoryErrorCode = 4;
inline constexpr std::int32_t kHandlerErrorCode = 5;

inline constexpr char16_t kNotStartedMessage[] = u"ScriptEngine: Engine is not started";
inline constexpr char16_t kNoScriptTextMessage[] = u"ScriptEngine: No script text to execute";
// The values left on the stack were dropped to make it usable again.
inline constexpr char16_t kStackFullMessage[] = u"ScriptEngine: Interpreter stack is full";

// With code 4, also when it was a copy on the engine's heap that found no room.
inline constexpr char16_t kMemoryMessage[] = u"not enough memory";

}  // namespace script
