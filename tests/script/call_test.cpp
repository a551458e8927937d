#include <limits>

#include "tests/script/engine_fixture.h"

namespace {

class CallTest : public EngineTest {
protected:
    void SetUp() override
    {
        Run("function give(...) return ... end\n"
            "function two() return 1, 2 end\n"
            "function join(...) local t = {} for i = 1, select('#', ...) do\n"
            "  t[i] = type(select(i, ...)) .. ':' .. tostring(select(i, ...)) end\n"
            "  return table.concat(t, ',') end");
    }

    // Calls give(source's value) by defining a function that returns it.
    std::int32_t CallReturning(const std::string& values)
    {
        Run("function returning() return " + values + " end");
        return engine.CallFunction(u"returning", 1);
    }
};

}  // namespace

TEST_F(CallTest, ResultIsTakenByItsKind)
{
    const struct {
        const char* values;
        int kind;
        double number;
        const char16_t* text;
        int flag;
    } cases[] = {
        {"'123'", 0, 123, u"", 0},  // strings that convert come back as numbers
        {"' 12.5 '", 0, 12.5, u"", 0},
        {"-7", 0, -7, u"", 0},
        {"'abc'", 1, 0, u"abc", 0},
        {"'ab\\0cd'", 1, 0, u"ab", 0},  // read up to the first zero byte
        {"'\\200'", 1, 0, u"\u00C8", 0},
        {"true", 2, 0, u"", 1},
        {"false", 2, 0, u"", 0},
    };
    for (const auto& c : cases) {
        engine.ClearArgs();
        ASSERT_EQ(CallReturning(c.values), 1) << c.values;
        EXPECT_EQ(engine.ResultKind(), c.kind) << c.values;
        EXPECT_EQ(engine.ResultNumber(), c.number) << c.values;
        EXPECT_EQ(engine.ResultString(), c.text) << c.values;
        EXPECT_EQ(engine.ResultBool(), c.flag) << c.values;
        EXPECT_EQ(StackHeight(), 0) << c.values;
    }
}

TEST_F(CallTest, NoResultKeepsTheEarlierOne)
{
    for (const char* values : {"nil", "", "{}", "print"}) {
        engine.ClearArgs();
        ASSERT_EQ(CallReturning(values), 1);
        EXPECT_EQ(engine.ResultKind(), -1) << values;

        ASSERT_EQ(CallReturning("'text'"), 1);
        ASSERT_EQ(CallReturning(values), 1);
        EXPECT_EQ(engine.ResultKind(), 1) << values;
        EXPECT_EQ(engine.ResultString(), u"text") << values;
        lua_settop(engine.luaState, 0);
    }
}

TEST_F(CallTest, ValueOfAnotherTypeStaysOnTheStack)
{
    ASSERT_EQ(CallReturning("{}"), 1);
    ASSERT_EQ(StackHeight(), 1);
    EXPECT_TRUE(lua_istable(engine.luaState, 1));
}

TEST_F(CallTest, ResultCountZeroTakesNothing)
{
    engine.AddNumberArg(5);
    EXPECT_EQ(engine.CallFunction(u"give", 0), 1);
    EXPECT_EQ(engine.ResultKind(), -1);
    EXPECT_EQ(StackHeight(), 0);
}

TEST_F(CallTest, ResultCountTwoKeepsTheSecondAndLeavesTheFirst)
{
    EXPECT_EQ(engine.CallFunction(u"two", 2), 1);
    EXPECT_EQ(engine.ResultKind(), 0);
    EXPECT_EQ(engine.ResultNumber(), 2.0);
    ASSERT_EQ(StackHeight(), 1);
    EXPECT_EQ(lua_tonumber(engine.luaState, 1), 1.0);
}

TEST_F(CallTest, AllResultsTakeTheLastAndNeverAValueLeftEarlier)
{
    ASSERT_EQ(engine.CallFunction(u"two", 2), 1);  // leaves 1 on the stack
    engine.ClearArgs();
    EXPECT_EQ(engine.CallFunction(u"give", -1), 1);  // returns nothing
    EXPECT_EQ(engine.ResultKind(), -1);
    EXPECT_EQ(StackHeight(), 1);

    engine.AddStringArg(u"a");
    engine.AddStringArg(u"b");
    EXPECT_EQ(engine.CallFunction(u"give", -1), 1);
    EXPECT_EQ(engine.ResultString(), u"b");
    ASSERT_EQ(StackHeight(), 2);
    EXPECT_STREQ(lua_tostring(engine.luaState, 2), "a");
}

TEST_F(CallTest, ArgumentsAccumulateUntilClearArgs)
{
    engine.AddNumberArg(1);
    ASSERT_EQ(engine.CallFunction(u"join", 1), 1);
    engine.AddNumberArg(2);
    ASSERT_EQ(engine.CallFunction(u"join", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"number:1,number:2");
    engine.ClearArgs();
    ASSERT_EQ(engine.CallFunction(u"join", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"");
}

TEST_F(CallTest, ArgumentsArriveInOrderWithTheirKinds)
{
    engine.AddStringArg(std::u16string(u"x\0y", 3));  // cut at the zero character
    engine.AddStringArg(u"\u0141");                   // the low byte, 'A'
    engine.AddNumberArg(2.5);
    engine.AddBoolArg(5);
    engine.AddBoolArg(0);
    ASSERT_EQ(engine.CallFunction(u"join", 1), 1);
    EXPECT_EQ(engine.ResultString(),
              u"string:x,string:A,number:2.5,boolean:true,boolean:false");
}

TEST_F(CallTest, CallingANonFunctionFailsAndKeepsQueueAndResult)
{
    ASSERT_EQ(CallReturning("3"), 1);
    engine.AddNumberArg(1);
    for (const char* name : {"nothing", "math"}) {
        EXPECT_EQ(engine.CallFunction(Text(name), 1), 0) << name;
        EXPECT_EQ(engine.ErrorCode(), 1) << name;
        EXPECT_EQ(engine.argQueue.size(), 1u) << name;
        EXPECT_EQ(engine.ResultNumber(), 3.0) << name;
        EXPECT_EQ(StackHeight(), 0) << name;
    }
    EXPECT_EQ(Error(), "attempt to call a table value");
}

TEST_F(CallTest, ErrorInsideTheFunctionFailsWithItsMessage)
{
    Run("function fails(x) error('bad ' .. x) end");
    engine.AddStringArg(u"input");
    EXPECT_EQ(engine.CallFunction(u"fails", 1), 0);
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "[string \"function fails(x) error('bad ' .. x) end\"]:1: bad input");
}

TEST_F(CallTest, ClearArgsResetsResultButNotError)
{
    ASSERT_EQ(engine.CallFunction(u"nothing", 1), 0);
    ASSERT_EQ(CallReturning("'text'"), 1);
    engine.AddNumberArg(1);
    engine.ClearArgs();
    EXPECT_EQ(engine.ResultKind(), -1);
    EXPECT_EQ(engine.ResultString(), u"");
    EXPECT_EQ(engine.ResultNumber(), 0.0);
    EXPECT_EQ(engine.ResultBool(), 0);
    EXPECT_TRUE(engine.argQueue.empty());
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "attempt to call a nil value");
}

// A global lookup runs script code when _G has an __index; its error is caught like any other.
TEST_F(CallTest, FailingGlobalLookupIsCaught)
{
    Run("setmetatable(_G, {__index = function(t, name) error('no global ' .. name, 0) end})");
    for (int call = 0; call < 2; ++call) {  // the second call comes by a name already used
        EXPECT_EQ(engine.CallFunction(u"missing", 1), 0);
        EXPECT_EQ(engine.ErrorCode(), 1);
        EXPECT_EQ(Error(), "no global missing");
    }
}

TEST_F(CallTest, GlobalLookupRunsIndexHandlerForMissingFunctions)
{
    Run("setmetatable(_G, {__index = function(t, name) return function() return name end end})");
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(engine.CallFunction(u"provided", 1), 1);
        EXPECT_EQ(engine.ResultString(), u"provided");
    }
}

TEST_F(CallTest, EachCallFindsTheCurrentValueOfTheGlobal)
{
    ASSERT_EQ(engine.CallFunction(u"two", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 1.0);
    Run("function two() return 'changed' end");
    ASSERT_EQ(engine.CallFunction(u"two", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"changed");
    engine.Start();
    EXPECT_EQ(engine.CallFunction(u"two", 1), 0);
    EXPECT_EQ(Error(), "attempt to call a nil value");
}

TEST_F(CallTest, LongArgumentAndResultListsGetRoomOrFailCleanly)
{
    for (int i = 0; i < 500; ++i) engine.AddNumberArg(i);
    EXPECT_EQ(engine.CallFunction(u"give", -1), 1);
    EXPECT_EQ(engine.ResultNumber(), 499.0);
    EXPECT_EQ(StackHeight(), 499);
    lua_settop(engine.luaState, 0);

    engine.ClearArgs();
    EXPECT_EQ(engine.CallFunction(u"two", 300), 1);
    EXPECT_EQ(StackHeight(), 300);  // 1, 2 and nils; the nil on top is not taken
    lua_settop(engine.luaState, 0);

    for (std::int32_t count : {1000000, std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(engine.CallFunction(u"two", count), 0) << count;
        EXPECT_EQ(engine.ErrorCode(), 1) << count;
        EXPECT_EQ(Error(), "stack overflow (too many arguments or results)") << count;
    }

    for (int i = 0; i < 20000; ++i) engine.AddNumberArg(i);
    EXPECT_EQ(engine.CallFunction(u"give", 1), 0);
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "stack overflow (too many arguments or results)");
    EXPECT_EQ(StackHeight(), 0);

    engine.ClearArgs();
    EXPECT_EQ(engine.CallFunction(u"two", 1), 1);
}

// Values left by calls pile up; when no room is left the engine drops them and says so.
TEST_F(CallTest, StackFullOfLeftValuesIsEmptiedWithAnError)
{
    int calls = 0;
    while (engine.CallFunction(u"two", 2) == 1 && calls < 20000) ++calls;
    ASSERT_LT(calls, 20000);
    EXPECT_GT(calls, 1000);
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: Interpreter stack is full");
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(StackHeight(), 0);
    EXPECT_EQ(engine.CallFunction(u"two", 2), 1);
}
