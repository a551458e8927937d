/*
 * Tests what Start and Stop do to an engine. A new engine is already started. Start gives fresh
 * globals and drops registered functions, yet keeps the error text and code, the loaded script
 * text, the queued arguments and the last result. Stop may be repeated. While stopped, operations
 * needing the interpreter fail with a fixed engine error, while the queue and the argument readers
 * go on working.
 */
#include <functional>

#include "tests/script/engine_fixture.h"

namespace {

// Only its presence as a global matters: it is registered to show whether a registration survives.
int Answer(lua_State* L)
{
    lua_pushnumber(L, 42);
    return 1;
}

}  // namespace

TEST_F(EngineTest, NewEngineIsStartedWithNothingKept)
{
    EXPECT_EQ(engine.IsStarted(), 1);
    EXPECT_EQ(engine.ErrorText(), u"");
    EXPECT_EQ(engine.ErrorCode(), 0);
    // -1 is the kind before any call has produced a result.
    EXPECT_EQ(engine.ResultKind(), -1);
    EXPECT_EQ(StackHeight(), 0);
}

TEST_F(EngineTest, StartGivesFreshGlobalsAndDropsRegisteredFunctions)
{
    engine.RegisterFunction(Answer, u"answer");
    Run("marker = 5");
    engine.Start();
    ASSERT_EQ(engine.IsStarted(), 1);
    // One boolean covers both globals, so a single result check is enough.
    Run("function probe() return marker == nil and answer == nil end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultBool(), 1);
}

TEST_F(EngineTest, StartKeepsErrorScriptTextQueueAndResult)
{
    Run("function three() return 3 end");
    ASSERT_EQ(engine.CallFunction(u"three", 1), 1);
    // Leaves an error, then a loaded but unexecuted script and a queued argument, so each kept
    // item differs from a new engine's.
    ASSERT_EQ(engine.LoadString(u"error('kept')"), 1);
    ASSERT_EQ(engine.Execute(), 0);
    ASSERT_EQ(engine.LoadString(u"y = 1"), 1);
    engine.AddNumberArg(9);

    engine.Start();

    EXPECT_EQ(Error(), "[string \"error('kept')\"]:1: kept");
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(engine.scriptText, u"y = 1");
    EXPECT_EQ(engine.argQueue.size(), 1u);
    // Kind 0 with value 3 is the number result of the earlier call to three.
    EXPECT_EQ(engine.ResultKind(), 0);
    EXPECT_EQ(engine.ResultNumber(), 3.0);
}

TEST_F(EngineTest, StopTwiceThenStartWorksAgain)
{
    // The second Stop has no state to close and must leave the engine as the first did.
    engine.Stop();
    engine.Stop();
    EXPECT_EQ(engine.IsStarted(), 0);
    EXPECT_EQ(engine.luaState, nullptr);
    engine.Start();
    EXPECT_EQ(engine.IsStarted(), 1);
    Run("x = 1");
}

// While stopped, every operation that needs the interpreter gives 0 with the engine error.
TEST_F(EngineTest, StoppedOperationsFailWithEngineError)
{
    // Each operation gets its own engine with an earlier script error (code 1) and a loaded
    // script, so the checks show the engine error replacing both text and code.
    const std::pair<const char*, std::function<std::int32_t(ScriptEngine&)>> operations[] = {
        {"LoadString", [](ScriptEngine& e) { return e.LoadString(u"x = 1"); }},
        {"Execute", [](ScriptEngine& e) { return e.Execute(); }},
        {"RunFile", [](ScriptEngine& e) { return e.RunFile(u"any.lua"); }},
        {"CallFunction", [](ScriptEngine& e) { return e.CallFunction(u"f", 1); }},
    };
    for (const auto& [name, operation] : operations) {
        ScriptEngine stopped;
        ASSERT_EQ(stopped.LoadString(u"error('earlier')"), 1);
        ASSERT_EQ(stopped.Execute(), 0);
        ASSERT_EQ(stopped.LoadString(u"x = 1"), 1);
        stopped.Stop();
        EXPECT_EQ(operation(stopped), 0) << name;
        EXPECT_EQ(stopped.ErrorText(), u"ScriptEngine: Engine is not started") << name;
        EXPECT_EQ(stopped.ErrorCode(), 0) << name;
    }
}

// A refused LoadString still replaces the kept script text, leaving it empty.
TEST_F(EngineTest, StoppedLoadStringEmptiesScriptText)
{
    ASSERT_EQ(engine.LoadString(u"x = 1"), 1);
    engine.Stop();
    EXPECT_EQ(engine.LoadString(u"y = 2"), 0);
    EXPECT_EQ(engine.scriptText, u"");
}

// A refused call neither consumes the queued argument nor clears the previous result.
TEST_F(EngineTest, StoppedCallKeepsQueueAndResult)
{
    Run("function three() return 3 end");
    ASSERT_EQ(engine.CallFunction(u"three", 1), 1);
    engine.AddStringArg(u"a");
    engine.Stop();
    EXPECT_EQ(engine.CallFunction(u"three", 1), 0);
    EXPECT_EQ(engine.argQueue.size(), 1u);
    EXPECT_EQ(engine.ResultKind(), 0);
    EXPECT_EQ(engine.ResultNumber(), 3.0);
}

TEST_F(EngineTest, StoppedRegistrationAndPushesDoNothing)
{
    Run("x = 1");
    ASSERT_EQ(engine.LoadString(u"error('earlier')"), 1);
    ASSERT_EQ(engine.Execute(), 0);
    engine.Stop();

    // Registration and pushes while stopped must do nothing; the earlier error text is checked to
    // show they record no engine error either.
    engine.RegisterFunction(Answer, u"answer");
    lua_State* other = luaL_newstate();
    engine.PushString(other, u"text");
    engine.PushNumber(other, 1);
    engine.PushBool(other, 1);
    EXPECT_EQ(lua_gettop(other), 0);
    lua_close(other);
    EXPECT_EQ(Error(), "[string \"error('earlier')\"]:1: earlier");

    engine.Start();
    Run("function probe() return answer == nil end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultBool(), 1);
}

TEST_F(EngineTest, StoppedQueueResultsAndArgumentReadersStillWork)
{
    engine.Stop();
    engine.AddNumberArg(1);
    engine.AddBoolArg(1);
    EXPECT_EQ(engine.argQueue.size(), 2u);
    engine.ClearArgs();
    EXPECT_TRUE(engine.argQueue.empty());

    // GetIntArg reads from any state it is given, and truncates toward zero: -2.9 gives -2.
    lua_State* other = luaL_newstate();
    lua_pushnumber(other, -2.9);
    EXPECT_EQ(engine.GetIntArg(other, 1), -2);
    lua_close(other);
}
