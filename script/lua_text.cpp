/*
 * Converts between 16-bit engine texts and Lua byte strings, one byte per character, so that
 * pushing a text allocates nothing before Lua does.
 */
#include "script/lua_text.h"

#include <cstring>
#include <memory>
#include <new>

namespace script {

std::string ToLuaBytes(const std::u16string& text)
{
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the low byte survives: character 0x141 becomes byte 0x41.
        bytes[i] = static_cast<char>(text[i] & 0xFF);
    }
    return bytes;
}

bool PushText(lua_State* L, const std::u16string& text)
{
    char shortBytes[128];
    std::unique_ptr<char[]> longBytes;
    char* bytes = shortBytes;
    // A text of at most 128 characters fits the local buffer; a longer one needs heap room first,
    // and failing there returns false with nothing pushed.
    if (text.size() > sizeof shortBytes) {
        longBytes.reset(new (std::nothrow) char[text.size()]);
        if (!longBytes) return false;
        bytes = longBytes.get();
    }
    lua_pushlstring(L, bytes, CopyCStringBytes(text, bytes));
    return true;
}

std::u16string FromLuaBytes(const char* bytes)
{
    if (bytes == nullptr) return {};
    const std::size_t length = std::strlen(bytes);
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<unsigned char>(bytes[i]);
    }
    return text;
}

}  // namespace script
