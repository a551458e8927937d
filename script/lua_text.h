// Texts between the engine and Lua: 16-bit characters go in as their low byte, and each byte
// of a Lua string comes back as one character of the same value.
#pragma once
#include <string>

#include <lua.hpp>

namespace script {

// One byte a character; a zero character stays in the bytes, so C string uses end there.
std::string ToLuaBytes(const std::u16string& text);

// Pushes the Lua string lua_pushstring(L, ToLuaBytes(text).c_str()) would push, converting no
// character past the first that becomes a zero byte. Allocates: call it where Lua may raise.
void PushText(lua_State* L, const std::u16string& text);

// The bytes up to the first zero; no string gives the empty text.
std::u16string FromLuaBytes(const char* bytes);

}  // namespace script
