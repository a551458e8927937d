// Texts between the engine and Lua: 16-bit characters go in as their low byte, and each byte
// of a Lua string comes back as one character of the same value.
#pragma once
#include <cstddef>
#include <string>

#include <lua.hpp>

namespace script {

// One byte a character; a zero character stays in the bytes, so C string uses end there.
std::string ToLuaBytes(const std::u16string& text);

// Writes the bytes of the characters before the first that becomes a zero byte, which a C
// string of the text's bytes holds, to `bytes` (room for text.size()); gives their count.
inline std::size_t CopyCStringBytes(const std::u16string& text, char* bytes)
{
    const char16_t* chars = text.data();
    const std::size_t size = text.size();
    std::size_t length = 0;
    for (; length < size; ++length) {
        const char byte = static_cast<char>(chars[length] & 0xFF);
        if (byte == 0) break;
        bytes[length] = byte;
    }
    return length;
}

// Pushes the Lua string lua_pushstring(L, ToLuaBytes(text).c_str()) would push, the bytes
// taken before anything is allocated. Allocates from the state: call it where Lua may raise.
// False, with nothing pushed, when the heap has no room for the bytes of a long text.
bool PushText(lua_State* L, const std::u16string& text);

// The bytes up to the first zero; no string gives the empty text.
std::u16string FromLuaBytes(const char* bytes);

}  // namespace script
