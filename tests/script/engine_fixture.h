// Shared helpers for the script engine's tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "script/script_engine.h"

// Test scripts are plain ASCII; these move them between std::string and the engine's texts.
inline std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

inline std::string Ascii(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) bytes += c < 128 ? static_cast<char>(c) : '?';
    return bytes;
}

class EngineTest : public ::testing::Test {
protected:
    // Compiles and runs a script text, failing the test when either step fails.
    void Run(const std::string& source)
    {
        ASSERT_EQ(engine.LoadString(Text(source)), 1) << Ascii(engine.ErrorText());
        ASSERT_EQ(engine.Execute(), 1) << Ascii(engine.ErrorText());
    }

    std::string Error() { return Ascii(engine.ErrorText()); }

    int StackHeight() { return lua_gettop(engine.luaState); }

    ScriptEngine engine;
};
