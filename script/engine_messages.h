// The engine's own error texts; they are recorded with code 0.
#pragma once

namespace script {

inline constexpr char16_t kNotStartedMessage[] = u"ScriptEngine: Engine is not started";
inline constexpr char16_t kNoScriptTextMessage[] = u"ScriptEngine: No script text to execute";
// The values left on the stack were dropped to make it usable again.
inline constexpr char16_t kStackFullMessage[] = u"ScriptEngine: Interpreter stack is full";

}  // namespace script
