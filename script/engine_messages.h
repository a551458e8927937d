// The error texts the engine records itself: its own, with code 0, and Lua's memory message.
#pragma once

namespace script {

inline constexpr char16_t kNotStartedMessage[] = u"ScriptEngine: Engine is not started";
inline constexpr char16_t kNoScriptTextMessage[] = u"ScriptEngine: No script text to execute";
// The values left on the stack were dropped to make it usable again.
inline constexpr char16_t kStackFullMessage[] = u"ScriptEngine: Interpreter stack is full";

// With code 4, also when it was the engine's copy of a text that found no room.
inline constexpr char16_t kMemoryMessage[] = u"not enough memory";

}  // namespace script
