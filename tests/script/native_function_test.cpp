/*
 * Tests native functions registered with the engine. They reach it through the file-scope host
 * pointer, set in SetUp and cleared in TearDown, reading arguments with the Get…Arg readers and
 * answering with the Push… writers. Cases cover argument conversion, argument errors, C++
 * exceptions turned into Lua errors, null registration, and Start or Stop called while the state
 * is running code. Evaluate wraps an expression in a probe function and calls it with the argument
 * queue cleared.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/script/engine_fixture.h"

namespace {

// The engine that the native functions of these tests reach.
ScriptEngine* host = nullptr;

// GetNumberArg accepts numeric strings, so add(2, '3') gives 5.
int Add(lua_State* L)
{
    host->PushNumber(L, host->GetNumberArg(L, 1) + host->GetNumberArg(L, 2));
    return 1;
}

// Pushes the converted integer back as a number, so the test reads it through ResultNumber.
int ToInt(lua_State* L)
{
    host->PushNumber(L, host->GetIntArg(L, 1));
    return 1;
}

// The angle brackets show exactly where the read text begins and ends, e.g. 12 gives "<12>".
int ToText(lua_State* L)
{
    host->PushString(L, u"<" + host->GetStringArg(L, 1) + u">");
    return 1;
}

// The text with an embedded zero arrives as "ab", U+0141 arrives as its low byte 'A', and 7
// arrives as true.
int PushCut(lua_State* L)
{
    host->PushString(L, std::u16string(u"ab\0cd", 5));
    host->PushString(L, u"\u0141");
    host->PushBool(L, 7);
    return 3;
}

// 100 values exceed the 20 stack slots Lua guarantees a C function, so the push must make room
// itself.
int Many(lua_State* L)
{
    for (int i = 0; i < 100; ++i) host->PushNumber(L, i);
    return 100;
}

int Restarts(lua_State*)
{
    host->Start();
    return 0;
}

int Stops(lua_State*)
{
    host->Stop();
    return 0;
}

// A standard exception's own text becomes the Lua error; the int and pointer throws below give a
// generic text instead.
int ThrowsStandard(lua_State*) { throw std::runtime_error("disk on fire"); }

int ThrowsInt(lua_State*) { throw 42; }

int ThrowsPointer(lua_State*)
{
    static int value = 0;
    throw &value;
}

int RaisesLuaError(lua_State* L) { return luaL_error(L, "native says %s", "no"); }

class NativeTest : public EngineTest {
protected:
    void SetUp() override
    {
        // host must point at this engine before any registered function can run.
        host = &engine;
        engine.RegisterFunction(Add, u"add");
        engine.RegisterFunction(ToInt, u"toInt");
        engine.RegisterFunction(ToText, u"toText");
    }
    void TearDown() override { host = nullptr; }

    // Runs `expression` in a script and gives the result it hands back.
    std::int32_t Evaluate(const std::string& expression)
    {
        Run("function probe() return " + expression + " end");
        // Clears arguments queued by an earlier call, which would otherwise be passed to probe.
        engine.ClearArgs();
        return engine.CallFunction(u"probe", 1);
    }
};

}  // namespace

TEST_F(NativeTest, ScriptsCallRegisteredFunctions)
{
    ASSERT_EQ(Evaluate("add(2, '3')"), 1);
    EXPECT_EQ(engine.ResultNumber(), 5.0);
}

TEST_F(NativeTest, HostCallsRegisteredFunctionsDirectly)
{
    engine.AddNumberArg(1.5);
    engine.AddNumberArg(2);
    ASSERT_EQ(engine.CallFunction(u"add", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 3.5);
}

TEST_F(NativeTest, RegistrationReplacesTheGlobal)
{
    Run("add = 'a string'");
    engine.RegisterFunction(Add, u"add");
    ASSERT_EQ(Evaluate("add(1, 1)"), 1);
    EXPECT_EQ(engine.ResultNumber(), 2.0);
}

TEST_F(NativeTest, IntArgumentIsTruncatedOrTheLowestInteger)
{
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    // Values are truncated toward zero; 2147483647.4 gives 2147483647 but 2147483647.5 gives the
    // lowest integer. Values beyond the range, NaN and both infinities give the lowest as well.
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"'7'", 7},
        {"2147483647.4", 2147483647},
        {"2147483647.5", lowest},
        {"2147483648", lowest},
        {"-2147483648", lowest},
        {"-2147483647.9", -2147483647},
        {"-2147483649", lowest},
        {"0/0", lowest},
        {"1/0", lowest},
        {"-1/0", lowest},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Evaluate(std::string("toInt(") + c.value + ")"), 1) << c.value;
        EXPECT_EQ(engine.ResultNumber(), c.expected) << c.value;
    }
}

TEST_F(NativeTest, StringArgumentAcceptsNumbers)
{
    ASSERT_EQ(Evaluate("toText(12)"), 1);
    EXPECT_EQ(engine.ResultString(), u"<12>");
    // The zero byte cuts the text at "a"; byte 233 alone widens to U+00E9, one character per byte.
    ASSERT_EQ(Evaluate("toText('a\\0b\\233')"), 1);
    EXPECT_EQ(engine.ResultString(), u"<a>");
    ASSERT_EQ(Evaluate("toText('\\233')"), 1);
    EXPECT_EQ(engine.ResultString(), u"<\u00E9>");
}

TEST_F(NativeTest, UnsuitableArgumentsFailTheScriptsCall)
{
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"toText({})", "bad argument #1 to 'toText' (string expected, got table)"},
        {"add(1)", "bad argument #2 to 'add' (number expected, got no value)"},
        {"toInt('x')", "bad argument #1 to 'toInt' (number expected, got string)"},
    };
    for (const auto& c : cases) {
        // The script's call fails with code 1, and the message names the argument number and the
        // registered name.
        EXPECT_EQ(Evaluate(c.call), 0) << c.call;
        EXPECT_EQ(engine.ErrorCode(), 1) << c.call;
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

TEST_F(NativeTest, PushedTextsAreCutAtZeroAndGiveTheirLowByte)
{
    engine.RegisterFunction(PushCut, u"pushCut");
    // The immediate function gathers all three pushed values, so one string shows each conversion.
    ASSERT_EQ(Evaluate("(function(cut, low, flag) return cut .. ',' .. low .. ',' .. "
                       "tostring(flag) end)(pushCut())"),
              1);
    EXPECT_EQ(engine.ResultString(), u"ab,A,true");
}

TEST_F(NativeTest, NativeMayPushMoreValuesThanTheMinimumStack)
{
    engine.RegisterFunction(Many, u"many");
    ASSERT_EQ(Evaluate("select('#', many())"), 1);
    EXPECT_EQ(engine.ResultNumber(), 100.0);
}

// A C++ exception leaving a native function becomes a Lua error: the script can catch it, and
// otherwise the host's call fails with its text.
TEST_F(NativeTest, ExceptionsBecomeLuaErrors)
{
    const struct {
        lua_CFunction function;
        const char* text;
    } cases[] = {
        {ThrowsStandard, "disk on fire"},
        {ThrowsInt, "unknown C++ exception"},
        {ThrowsPointer, "unknown C++ exception"},
        {RaisesLuaError, "native says no"},
    };
    for (const auto& c : cases) {
        engine.RegisterFunction(c.function, u"native");
        // Called directly by the host, the error is the bare text with no position.
        EXPECT_EQ(engine.CallFunction(u"native", 1), 0) << c.text;
        EXPECT_EQ(engine.ErrorCode(), 1) << c.text;
        EXPECT_EQ(Error(), c.text);

        Run("function viaScript()\n  native()\nend");
        EXPECT_EQ(engine.CallFunction(u"viaScript", 1), 0) << c.text;
        EXPECT_EQ(Error(), std::string("[string \"function viaScript()...\"]:2: ") + c.text);

        // pcall turns the error into its second result; find is used because a position may
        // precede the text.
        ASSERT_EQ(Evaluate("select(2, pcall(native))"), 1) << c.text;
        EXPECT_NE(Ascii(engine.ResultString()).find(c.text), std::string::npos) << c.text;

        ASSERT_EQ(Evaluate("select(2, coroutine.resume(coroutine.create(function() native() end)))"), 1);
        EXPECT_NE(Ascii(engine.ResultString()).find(c.text), std::string::npos) << c.text;
    }
}

TEST_F(NativeTest, NullFunctionRegistersNothing)
{
    engine.RegisterFunction(nullptr, u"add");
    ASSERT_EQ(Evaluate("add(1, 2)"), 1);
    EXPECT_EQ(engine.ResultNumber(), 3.0);
}

// Start and Stop from inside the state would close it under the code that runs; they leave it
// alone there, and work again once the call has returned.
TEST_F(NativeTest, StartAndStopInsideACallLeaveTheStateOpen)
{
    // Each closer is called directly, through a script, and inside a coroutine. The engine must
    // stay started with marker intact; a real restart would have cleared marker, so 7 shows the
    // same state ran.
    for (lua_CFunction closer : {Restarts, Stops}) {
        engine.RegisterFunction(closer, u"close");
        Run("marker = 7\n"
            "function viaScript() close() return marker end\n"
            "function viaCoroutine() return select(2, coroutine.resume(coroutine.create(viaScript))) end");
        for (const char16_t* name : {u"close", u"viaScript", u"viaCoroutine"}) {
            ASSERT_EQ(engine.CallFunction(name, 1), 1) << Error();
            EXPECT_EQ(engine.IsStarted(), 1);
        }
        EXPECT_EQ(engine.ResultNumber(), 7.0);
    }
    engine.Stop();
    EXPECT_EQ(engine.IsStarted(), 0);
}

// No frame of the main thread runs while the host resumes a coroutine itself; the state stays
// open under it all the same.
TEST_F(NativeTest, StartAndStopInACoroutineTheHostResumesLeaveTheStateOpen)
{
    for (lua_CFunction closer : {Stops, Restarts}) {
        engine.RegisterFunction(closer, u"close");
        Run("marker = 7\n"
            "co = coroutine.create(function() close() coroutine.yield(marker) close() return marker + 1 end)");
        // The host resumes the coroutine itself with lua_resume, so close runs both before the
        // yield and after the second resume.
        lua_State* L = engine.luaState;
        lua_getglobal(L, "co");
        lua_State* co = lua_tothread(L, -1);
        ASSERT_EQ(lua_resume(co, 0), LUA_YIELD);
        EXPECT_EQ(lua_tonumber(co, -1), 7.0);
        lua_pop(co, 1);
        ASSERT_EQ(lua_resume(co, 0), 0);
        EXPECT_EQ(lua_tonumber(co, -1), 8.0);
        EXPECT_EQ(engine.IsStarted(), 1);
        EXPECT_EQ(engine.luaState, L);
        // Removes the coroutine that lua_getglobal left on the main stack.
        lua_settop(L, 0);
    }
    engine.Stop();
    EXPECT_EQ(engine.IsStarted(), 0);
}
