// Texts between the engine and Lua: 16-bit characters go in as their low byte, and each byte
// of a Lua string comes back as one character of the same value.
#pragma once
#include <string>

namespace script {

// One byte a character; a zero character stays in the bytes, so C string uses end there.
std::string ToLuaBytes(const std::u16string& text);

// The bytes up to the first zero; no string gives the empty text.
std::u16string FromLuaBytes(const char* bytes);

}  // namespace script
