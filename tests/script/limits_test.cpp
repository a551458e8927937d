#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include "harness/allocation_counter.h"
#include "tests/script/engine_fixture.h"

namespace {

// Hands out memory up to a limit and counts what is in use.
struct MemoryLimit {
    std::size_t limit;
    std::size_t inUse = 0;
};

void* AllocateWithin(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& memory = *static_cast<MemoryLimit*>(data);
    const std::size_t previous = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        memory.inUse -= previous;
        return nullptr;
    }
    // Compared without adding, so that a request near the size type's limit cannot wrap.
    if (newSize > previous && newSize - previous > memory.limit - memory.inUse) return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr) memory.inUse = memory.inUse - previous + newSize;
    return moved;
}

}  // namespace

TEST(LimitTest, ExhaustingMemoryGivesCodeFourAndTheEngineGoesOn)
{
    const char* exhausting[] = {
        "local t = {} for i = 1, 1e8 do t[i] = i end",
        "local s = 'x' while true do s = s .. s end",
        "local t = {} for i = 1, 1e8 do t[i] = {i} end",
        "local t = {} for i = 1, 1e8 do t[i] = 'key' .. i end",
    };
    MemoryLimit memory{2 << 20};
    ScriptEngine engine(AllocateWithin, &memory);
    ASSERT_EQ(engine.IsStarted(), 1);
    for (const char* source : exhausting) {
        ASSERT_EQ(engine.LoadString(Text(source)), 1) << source;
        EXPECT_EQ(engine.Execute(), 0) << source;
        EXPECT_EQ(engine.ErrorCode(), 4) << source;
        EXPECT_EQ(engine.ErrorText(), u"not enough memory") << source;
        EXPECT_EQ(lua_gettop(engine.luaState), 0) << source;

        ASSERT_EQ(engine.LoadString(u"function f(s) return s .. string.rep('y', 1000) end"), 1) << source;
        ASSERT_EQ(engine.Execute(), 1) << source;
        engine.ClearArgs();
        engine.AddStringArg(u"x");
        ASSERT_EQ(engine.CallFunction(u"f", 1), 1) << source;
        EXPECT_EQ(engine.ResultString().size(), 1001u) << source;
    }
}

TEST(LimitTest, CallThatExhaustsMemoryGivesCodeFour)
{
    MemoryLimit memory{1 << 20};
    ScriptEngine engine(AllocateWithin, &memory);
    ASSERT_EQ(engine.LoadString(u"function grow(n) local t = {} for i = 1, n do t[i] = i end "
                                u"return #t end"),
              1);
    ASSERT_EQ(engine.Execute(), 1);
    engine.AddNumberArg(1e8);
    EXPECT_EQ(engine.CallFunction(u"grow", 1), 0);
    EXPECT_EQ(engine.ErrorCode(), 4);
    engine.ClearArgs();
    engine.AddNumberArg(1000);
    ASSERT_EQ(engine.CallFunction(u"grow", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 1000.0);
}

// Too little memory to open a state, or to open its libraries: the engine stays stopped,
// records nothing and keeps no memory.
TEST(LimitTest, StateThatCannotBeOpenedLeavesTheEngineStopped)
{
    for (std::size_t limit : {std::size_t{0}, std::size_t{4000}, std::size_t{12000}}) {
        MemoryLimit memory{limit};
        {
            ScriptEngine engine(AllocateWithin, &memory);
            EXPECT_EQ(engine.IsStarted(), 0) << limit;
            EXPECT_EQ(engine.luaState, nullptr) << limit;
            EXPECT_EQ(engine.ErrorText(), u"") << limit;
            EXPECT_EQ(engine.LoadString(u"x = 1"), 0) << limit;
            EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: Engine is not started") << limit;
        }
        EXPECT_EQ(memory.inUse, 0u) << limit;
    }
}

namespace {

// Grants a fixed number of allocations that grow a block; freeing and shrinking always work.
void* AllocateCounted(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& grantsLeft = *static_cast<int*>(data);
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (newSize > (block != nullptr ? oldSize : 0) && grantsLeft-- <= 0) return nullptr;
    return std::realloc(block, newSize);
}

bool IsOpen(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1; }

// Opens engines that run out of memory at every step of opening a state, up to the first
// that opens; exits with 1 as soon as a standard stream that was open has been closed.
void OpenAtEveryFailingStep()
{
    const bool wasOpen[] = {IsOpen(STDIN_FILENO), IsOpen(STDOUT_FILENO), IsOpen(STDERR_FILENO)};
    for (int grants = 0;; ++grants) {
        int grantsLeft = grants;
        const bool started = ScriptEngine(AllocateCounted, &grantsLeft).IsStarted() == 1;
        for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (wasOpen[descriptor] && !IsOpen(descriptor)) std::_Exit(1);
        }
        if (started) std::_Exit(0);
    }
}

}  // namespace

// A state that runs out of memory while its io library is being opened holds handles of the
// process's standard streams; closing that state must not close them.
TEST(LimitTest, StateThatCannotBeOpenedLeavesTheStandardStreamsOpen)
{
    EXPECT_EXIT(OpenAtEveryFailingStep(), ::testing::ExitedWithCode(0), "");
}

TEST(LimitTest, StopAndDestructionReturnAllMemory)
{
    MemoryLimit memory{8 << 20};
    {
        ScriptEngine engine(AllocateWithin, &memory);
        ASSERT_EQ(engine.LoadString(u"t = {} for i = 1, 1000 do t[i] = {} end"), 1);
        ASSERT_EQ(engine.Execute(), 1);
        engine.Start();
        EXPECT_GT(memory.inUse, 0u);
        engine.Stop();
        EXPECT_EQ(memory.inUse, 0u);
        engine.Start();
        ASSERT_EQ(engine.IsStarted(), 1);
    }
    EXPECT_EQ(memory.inUse, 0u);
}

// A host bounds a script's running time with a count hook on the engine's state.
TEST(LimitTest, CountHookStopsAnEndlessScriptAndTheEngineGoesOn)
{
    ScriptEngine engine;
    lua_sethook(
        engine.luaState, [](lua_State* L, lua_Debug*) { luaL_error(L, "instruction limit"); }, LUA_MASKCOUNT, 100000);
    ASSERT_EQ(engine.LoadString(u"function spin() while true do end end"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(engine.CallFunction(u"spin", 0), 0);
        EXPECT_EQ(engine.ErrorCode(), 1);
        EXPECT_EQ(engine.ErrorText(), u"instruction limit");
    }
    ASSERT_EQ(engine.LoadString(u"x = 1"), 1);
    EXPECT_EQ(engine.Execute(), 1);
}

// Keeping the names calls are made by takes memory once for each state; with none to be had,
// calls by any number of names go on as they would without it.
TEST(LimitTest, CallsSucceedWithNoMemoryToKeepTheirNames)
{
    MemoryLimit memory{1 << 20};
    ScriptEngine engine(AllocateWithin, &memory);
    ASSERT_EQ(engine.LoadString(u"function f(x) return x end function g(x) return -x end"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    lua_gc(engine.luaState, LUA_GCCOLLECT, 0);
    memory.limit = memory.inUse;
    for (int round = 0; round < 3; ++round) {
        for (const char16_t* name : {u"f", u"g"}) {
            engine.ClearArgs();
            engine.AddNumberArg(2);
            ASSERT_EQ(engine.CallFunction(name, 1), 1) << Ascii(engine.ErrorText());
            EXPECT_EQ(engine.ResultNumber(), name[0] == u'f' ? 2.0 : -2.0);
        }
    }
}

// Texts too long for the heap to copy (operator new refuses large blocks, Lua's allocator does
// not), between Lua and the engine's 16-bit texts either way: the operation fails as one that
// runs out of memory does, throwing nothing, leaving the stack empty and the kept result
// alone; with the heap back, the same operation does what it does.
TEST(LimitTest, TextsTheHeapCannotCopyFailWithCodeFour)
{
    constexpr std::size_t kLength = 1 << 20;  // characters; every copy takes at least as many bytes
    const std::u16string longText(kLength, u'x');
    const std::u16string longComment = u"--" + longText;
    const auto nothing = [](ScriptEngine&) {};
    const struct {
        const char* what;
        std::function<void(ScriptEngine&)> queue;  // run first, with the whole heap
        std::function<std::int32_t(ScriptEngine&)> operation;
        std::int32_t resultWithTheHeap;
        std::function<void(ScriptEngine&)> checkWithTheHeap;
    } cases[] = {
        {"string result", [&](ScriptEngine& e) { e.AddNumberArg(kLength); },
         [](ScriptEngine& e) { return e.CallFunction(u"big", 1); }, 1,
         [&](ScriptEngine& e) { EXPECT_EQ(e.ResultString().size(), kLength); }},
        {"error message", [&](ScriptEngine& e) { e.AddNumberArg(kLength); },
         [](ScriptEngine& e) { return e.CallFunction(u"fails", 1); }, 0,
         [&](ScriptEngine& e) { EXPECT_EQ(e.ErrorText().size(), kLength); }},
        {"text argument", [&](ScriptEngine& e) { e.AddStringArg(longText); },
         [](ScriptEngine& e) { return e.CallFunction(u"length", 1); }, 1,
         [&](ScriptEngine& e) { EXPECT_EQ(e.ResultNumber(), kLength); }},
        {"function name", nothing, [&](ScriptEngine& e) { return e.CallFunction(longText, 1); }, 0,
         [](ScriptEngine& e) { EXPECT_EQ(e.ErrorText(), u"attempt to call a nil value"); }},
        {"script text", nothing, [&](ScriptEngine& e) { return e.LoadString(longComment); }, 1,
         [](ScriptEngine& e) { lua_settop(e.luaState, 0); }},
        {"file path", nothing, [&](ScriptEngine& e) { return e.RunFile(longText); }, 0,
         [](ScriptEngine& e) { EXPECT_EQ(e.ErrorCode(), 2); }},
    };
    for (const auto& c : cases) {
        ScriptEngine engine;
        ASSERT_EQ(engine.LoadString(u"function big(n) return string.rep('x', n) end\n"
                                    u"function fails(n) error(string.rep('x', n), 0) end\n"
                                    u"function length(s) return #s end\n"
                                    u"function three() return 3 end\n"
                                    u"_ALERT = function() end"),
                  1);
        ASSERT_EQ(engine.Execute(), 1);
        ASSERT_EQ(engine.CallFunction(u"three", 1), 1) << c.what;
        c.queue(engine);
        allocation_counter::failFromBytes = kLength;
        const std::int32_t result = c.operation(engine);
        allocation_counter::failFromBytes = 0;
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(engine.ErrorCode(), 4) << c.what;
        EXPECT_EQ(engine.ErrorText(), u"not enough memory") << c.what;
        EXPECT_EQ(lua_gettop(engine.luaState), 0) << c.what;
        EXPECT_EQ(engine.ResultNumber(), 3.0) << c.what;

        EXPECT_EQ(c.operation(engine), c.resultWithTheHeap) << c.what;
        c.checkWithTheHeap(engine);
        EXPECT_EQ(lua_gettop(engine.luaState), 0) << c.what;
    }
}

namespace {

int nativeCalls = 0;

int CountNativeCall(lua_State*)
{
    ++nativeCalls;
    return 0;
}

}  // namespace

// With a heap that refuses blocks of 16 MB, texts of 20 M characters: nothing is thrown. A text
// argument that cannot be queued makes calls fail with code 4 until ClearArgs, and none is
// made without it; a result or an error text that cannot be copied reads as empty; a function
// that cannot be registered records code 4.
TEST(LimitTest, HeapThatRunsOutThrowsNothing)
{
    constexpr std::size_t kRefusedBytes = 16 << 20;
    const std::u16string hugeText(20 << 20, u'x');
    ScriptEngine engine;
    engine.RegisterFunction(CountNativeCall, u"count");
    ASSERT_EQ(engine.LoadString(u"function counted(...) count() return select('#', ...) end\n"
                                u"function huge() return string.rep('x', 20 * 1024 * 1024) end\n"
                                u"function fails() error(string.rep('x', 20 * 1024 * 1024), 0) end"),
              1);
    ASSERT_EQ(engine.Execute(), 1);
    const auto expectMemoryError = [&](const char* what) {
        EXPECT_EQ(engine.ErrorCode(), 4) << what;
        EXPECT_EQ(engine.ErrorText(), u"not enough memory") << what;
        EXPECT_EQ(lua_gettop(engine.luaState), 0) << what;
    };

    allocation_counter::failFromBytes = kRefusedBytes;
    engine.AddNumberArg(1);
    engine.AddStringArg(hugeText);
    engine.AddNumberArg(3);
    for (const char16_t* name : {u"counted", u"counted"}) {
        EXPECT_EQ(engine.CallFunction(name, 1), 0);
        expectMemoryError("lost argument");
    }
    EXPECT_EQ(nativeCalls, 0);
    engine.ClearArgs();
    engine.AddNumberArg(1);
    ASSERT_EQ(engine.CallFunction(u"counted", 1), 1) << Ascii(engine.ErrorText());
    EXPECT_EQ(engine.ResultNumber(), 1.0);
    EXPECT_EQ(nativeCalls, 1);

    allocation_counter::failFromBytes = 0;
    ASSERT_EQ(engine.CallFunction(u"huge", 1), 1);
    allocation_counter::failFromBytes = kRefusedBytes;
    EXPECT_EQ(engine.ResultString(), u"");
    expectMemoryError("result");
    allocation_counter::failFromBytes = 0;
    EXPECT_EQ(engine.ResultString().size(), 20u << 20);

    EXPECT_EQ(engine.CallFunction(u"fails", 0), 0);
    allocation_counter::failFromBytes = kRefusedBytes;
    EXPECT_EQ(engine.ErrorText(), u"");
    allocation_counter::failFromBytes = 0;
    EXPECT_EQ(engine.ErrorText().size(), 20u << 20);

    allocation_counter::failFromBytes = kRefusedBytes;
    engine.RegisterFunction(CountNativeCall, hugeText);
    allocation_counter::failFromBytes = 0;
    expectMemoryError("function name");
}
