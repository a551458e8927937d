// Calls into the engine made from what a call runs: native functions, metamethods, finalizers
// and hooks.
#include <string>

#include "tests/script/engine_fixture.h"

namespace {

// The engine that the native functions and hooks of these tests reach.
ScriptEngine* host = nullptr;

class ReentryTest : public EngineTest {
protected:
    void SetUp() override { host = &engine; }
    // Closed while `host` is set: closing runs what finalizers are left.
    void TearDown() override
    {
        engine.Stop();
        host = nullptr;
    }
};

int QueueMany(lua_State*)
{
    for (int i = 0; i < 2000; ++i) host->AddNumberArg(i);
    return 0;
}

// Gives what the script's loader(name) gives, called afresh with only that name.
int LoadGlobal(lua_State* L)
{
    const std::u16string name = host->GetStringArg(L, 1);
    host->ClearArgs();
    host->AddStringArg(name);
    host->CallFunction(u"loader", 1);  // a function is no kept result: it stays on top
    return 1;
}

int Requeue(lua_State*)
{
    host->ClearArgs();
    for (int i = 0; i < 64; ++i) host->AddStringArg(u"queued by a finalizer, too long to be kept in place");
    return 0;
}

std::u16string Numbered(const char* stem, int i) { return Text(stem + std::to_string(i)); }

}  // namespace

// A call takes its arguments before the look-up of its global can run an __index handler:
// what the handler queues, and how many, is for the next call.
TEST_F(ReentryTest, ArgumentsQueuedByTheLookUpAreForTheNextCall)
{
    engine.RegisterFunction(QueueMany, u"queueMany");
    Run("function count(...) return select('#', ...) end\n"
        "setmetatable(_G, {__index = function() queueMany() return count end})");
    engine.ClearArgs();
    ASSERT_EQ(engine.CallFunction(u"missing", 1), 1) << Error();
    EXPECT_EQ(engine.ResultNumber(), 0.0);
    EXPECT_EQ(engine.argQueue.size(), 2000u);
    ASSERT_EQ(engine.CallFunction(u"count", 1), 1) << Error();
    EXPECT_EQ(engine.ResultNumber(), 2000.0);
    EXPECT_EQ(StackHeight(), 0);
}

// The handler makes a call of its own with other arguments; the outer call still passes its own.
TEST_F(ReentryTest, CallMadeByTheLookUpLeavesTheOuterCallItsArguments)
{
    engine.RegisterFunction(LoadGlobal, u"loadGlobal");
    Run("function loader(name) return function(a, b) return name .. ':' .. (a + b) end end\n"
        "setmetatable(_G, {__index = function(t, name) return loadGlobal(name) end})");
    for (int round = 0; round < 2; ++round) {
        engine.ClearArgs();
        engine.AddNumberArg(2);
        engine.AddNumberArg(3);
        ASSERT_EQ(engine.CallFunction(u"sum", 1), 1) << Error();
        EXPECT_EQ(engine.ResultString(), u"sum:5");
        ASSERT_EQ(engine.argQueue.size(), 1u);
        EXPECT_EQ(engine.argQueue[0].textValue, u"sum");
        EXPECT_EQ(StackHeight(), 0);
    }
}

// Every text pushed may step the collector, whose finalizers here empty and refill the queue.
TEST_F(ReentryTest, FinalizersThatRequeueWhileTextsArePushedLeaveTheCallItsArguments)
{
    engine.RegisterFunction(Requeue, u"requeue");
    Run("collectgarbage('setpause', 1)\n"
        "function join(...)\n"
        "  for i = 1, 100 do getmetatable(newproxy(true)).__gc = requeue end\n"
        "  return table.concat({...}, ',')\n"
        "end");
    std::u16string expected;
    for (int i = 0; i < 100; ++i) expected += (i > 0 ? u"," : u"") + Numbered("argument number ", i);
    for (int round = 0; round < 20; ++round) {
        engine.ClearArgs();
        for (int i = 0; i < 100; ++i) engine.AddStringArg(Numbered("argument number ", i));
        ASSERT_EQ(engine.CallFunction(u"join", 1), 1) << Error();
        ASSERT_EQ(engine.ResultString(), expected) << round;
    }
}

namespace {

void FailThenTick(lua_State*, lua_Debug*)
{
    host->CallFunction(u"no_such_function", 0);
    host->CallFunction(u"tick", 0);
}

// Fails three ways, then adds its two arguments.
int FailThenAdd(lua_State* L)
{
    host->CallFunction(u"no_such_function", 1);
    host->LoadString(u"x = = 1");
    host->LoadString(u"error('raised')");
    host->Execute();
    host->PushNumber(L, host->GetNumberArg(L, 1) + host->GetNumberArg(L, 2));
    return 1;
}

}  // namespace

// A failed call empties the stack only down to where it found it: the registers of a hooked
// function and the arguments of a native function survive it.
TEST_F(ReentryTest, FailuresInsideRunningCodeLeaveItsStack)
{
    Run("ticks = 0 function tick() ticks = ticks + 1 end\n"
        "function work() local a, b, c = 1, 2, 3 local sum = 0\n"
        "  for i = 1, 100000 do sum = sum + a + b + c end return sum end\n"
        "function tickCount() return ticks end");
    lua_sethook(engine.luaState, FailThenTick, LUA_MASKCOUNT, 1000);
    ASSERT_EQ(engine.CallFunction(u"work", 1), 1) << Error();
    lua_sethook(engine.luaState, nullptr, 0, 0);
    EXPECT_EQ(engine.ResultNumber(), 600000.0);
    EXPECT_EQ(Error(), "attempt to call a nil value");
    ASSERT_EQ(engine.CallFunction(u"tickCount", 1), 1);
    EXPECT_GT(engine.ResultNumber(), 100.0);

    engine.RegisterFunction(FailThenAdd, u"failThenAdd");
    Run("function viaScript(x) local kept = x return failThenAdd(20, 22) + kept end");
    engine.ClearArgs();
    engine.AddNumberArg(100);
    ASSERT_EQ(engine.CallFunction(u"viaScript", 1), 1) << Error();
    EXPECT_EQ(engine.ResultNumber(), 142.0);
    EXPECT_EQ(Error(), "[string \"error('raised')\"]:1: raised");
    engine.ClearArgs();
    engine.AddNumberArg(20);
    engine.AddNumberArg(22);
    ASSERT_EQ(engine.CallFunction(u"failThenAdd", 1), 1) << Error();
    EXPECT_EQ(engine.ResultNumber(), 42.0);
    EXPECT_EQ(StackHeight(), 0);

    // Outside any running code a failure still empties the stack, values of earlier calls too.
    Run("function two() return 1, 2 end");
    ASSERT_EQ(engine.CallFunction(u"two", 2), 1);
    ASSERT_EQ(StackHeight(), 1);
    EXPECT_EQ(engine.CallFunction(u"no_such_function", 1), 0);
    EXPECT_EQ(StackHeight(), 0);
}

namespace {

int logged = 0;

// What a host's logger may do: a call of its own, with its own arguments.
int LogAndTrace(lua_State*)
{
    ++logged;
    host->ClearArgs();
    host->AddNumberArg(9);
    host->CallFunction(u"trace", 0);
    return 0;
}

void LogOnCall(lua_State* L, lua_Debug*) { LogAndTrace(L); }

}  // namespace

// Calls by names not called before, each with 1, 2 and 3, while what runs makes calls of its
// own with other arguments: finalizers made pending just before the first call (the kept
// names' table then grows with finalizers pending), or a call hook. Each call passes its own.
TEST_F(ReentryTest, CallsByNewNamesPassTheirOwnArgumentsWhateverRunsMeanwhile)
{
    for (const bool hooked : {false, true}) {
        for (int state = 0; state < 30; ++state) {
            engine.Start();
            engine.RegisterFunction(LogAndTrace, u"log");
            Run("function count(...) return select('#', ...) * 100 + ((...) or 0) end\n"
                "f = count\n"
                "function trace() end\n"
                "for i = 1, 200 do _G['name' .. i] = function(...) return f(...) end end");
            if (hooked) {
                lua_sethook(engine.luaState, LogOnCall, LUA_MASKCALL, 0);
            } else {
                logged = 0;
                Run("for i = 1, 3000 do getmetatable(newproxy(true)).__gc = log end");
                // Steps the collector until the first finalizer has run: the others are pending.
                while (logged == 0) lua_gc(engine.luaState, LUA_GCSTEP, 0);
                Run("function f(...) for i = 1, 20 do getmetatable(newproxy(true)).__gc = log end\n"
                    "  return count(...) end");
            }
            for (int i = 1; i <= 200; ++i) {
                engine.ClearArgs();
                for (int argument = 1; argument <= 3; ++argument) engine.AddNumberArg(argument);
                ASSERT_EQ(engine.CallFunction(Numbered("name", i), 1), 1) << Error();
                ASSERT_EQ(engine.ResultNumber(), 301.0) << (hooked ? "hooked, " : "") << state << ", name" << i;
            }
            lua_sethook(engine.luaState, nullptr, 0, 0);
        }
    }
}
