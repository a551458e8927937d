#include "script/lua_text.h"

#include <cstring>

namespace script {

std::string ToLuaBytes(const std::u16string& text)
{
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = static_cast<char>(text[i] & 0xFF);
    }
    return bytes;
}

void PushText(lua_State* L, const std::u16string& text)
{
    const char16_t* chars = text.data();
    const std::size_t size = text.size();
    std::size_t length = 0;
    while (length < size && (chars[length] & 0xFF) != 0) ++length;
    char shortBytes[128];
    std::string longBytes;
    char* bytes = shortBytes;
    if (length > sizeof shortBytes) {
        longBytes.resize(length);
        bytes = longBytes.data();
    }
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(chars[i] & 0xFF);
    lua_pushlstring(L, bytes, length);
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
