#include <cstdlib>
#include <map>
#include <vector>

#include "tests/script/engine_fixture.h"

TEST_F(EngineTest, GlobalsOfOneTextAreSeenByLaterTextsAndCalls)
{
    Run("base = 40");
    Run("function answer() return base + 2 end");
    ASSERT_EQ(engine.CallFunction(u"answer", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 42.0);
}

TEST_F(EngineTest, SyntaxErrorNamesChunkByFirstLineAndEmptiesScriptText)
{
    ASSERT_EQ(engine.LoadString(u"x = 1"), 1);
    EXPECT_EQ(engine.LoadString(u"x = = 1\nsecond line"), 0);
    EXPECT_EQ(engine.ErrorCode(), 3);
    EXPECT_EQ(Error().rfind("[string \"x = = 1...\"]:1:", 0), 0u) << Error();
    EXPECT_EQ(engine.scriptText, u"");
    EXPECT_EQ(StackHeight(), 0);

    EXPECT_EQ(engine.Execute(), 0);
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST_F(EngineTest, EmptyTextCompilesButLeavesNothingToExecute)
{
    EXPECT_EQ(engine.LoadString(u""), 1);
    EXPECT_EQ(engine.Execute(), 0);
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

// What a failing text leaves as the error: the value it raised, read as text.
TEST_F(EngineTest, RuntimeErrorsGiveCodeOneAndTheRaisedValueAsText)
{
    const struct {
        const char* source;
        const char* text;
    } cases[] = {
        {"error('boom')", "[string \"error('boom')\"]:1: boom"},
        {"local t = nil; t.x = 1", "[string \"local t = nil; t.x = 1\"]:1: attempt to index local 't' (a nil value)"},
        {"error({})", ""},
        {"error(4.5, 0)", "4.5"},
        {"error()", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(engine.LoadString(Text(c.source)), 1) << c.source;
        EXPECT_EQ(engine.Execute(), 0) << c.source;
        EXPECT_EQ(engine.ErrorCode(), 1) << c.source;
        EXPECT_EQ(Error(), c.text) << c.source;
        EXPECT_EQ(StackHeight(), 0) << c.source;
        EXPECT_EQ(engine.scriptText, Text(c.source)) << "Execute leaves the script text";
    }
}

TEST_F(EngineTest, LastErrorIsKeptThroughLaterSuccesses)
{
    ASSERT_EQ(engine.LoadString(u"error('first')"), 1);
    ASSERT_EQ(engine.Execute(), 0);
    Run("x = 1");
    Run("function f() return 1 end");
    ASSERT_EQ(engine.CallFunction(u"f", 1), 1);
    EXPECT_EQ(Error(), "[string \"error('first')\"]:1: first");
    EXPECT_EQ(engine.ErrorCode(), 1);
}

TEST_F(EngineTest, CharactersReachLuaAsTheirLowByte)
{
    ASSERT_EQ(engine.LoadString(u"v = '\u0141\u00E9'"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    Run("function probe() return v == 'A\\233' end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultBool(), 1);
}

// The compiled chunk runs once; a second Execute, or one after other values were left above
// the chunk, finds nothing to run instead of calling whatever lies on top.
TEST_F(EngineTest, ExecuteRunsTheLoadedChunkOnlyWhileItWaitsOnTop)
{
    Run("count = 0; function two() return 1, 2 end");
    ASSERT_EQ(engine.LoadString(u"count = count + 1"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    EXPECT_EQ(engine.Execute(), 0);
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");

    ASSERT_EQ(engine.LoadString(u"count = count + 1"), 1);
    ASSERT_EQ(engine.CallFunction(u"two", 2), 1);  // leaves the first result above the chunk
    EXPECT_EQ(engine.Execute(), 0);
    EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute");

    Run("function probe() return count end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 1.0);
}

namespace {

// Gives each new block the one of its size freed last, as malloc often does, so that a value
// made after a collection can take the address of one collected.
struct ReusingMemory {
    std::map<std::size_t, std::vector<void*>> freed;
    ~ReusingMemory()
    {
        for (auto& [size, blocks] : freed) {
            for (void* block : blocks) std::free(block);
        }
    }
};

void* AllocateReusing(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& memory = *static_cast<ReusingMemory*>(data);
    if (newSize == 0) {
        if (block != nullptr) memory.freed[oldSize].push_back(block);
        return nullptr;
    }
    std::vector<void*>& reusable = memory.freed[newSize];
    if (block != nullptr || reusable.empty()) return std::realloc(block, newSize);
    void* reused = reusable.back();
    reusable.pop_back();
    return reused;
}

}  // namespace

// Once the host's own error has emptied the stack, the chunk is gone: no function that comes
// to lie on top later is taken for it, even one in the chunk's old memory.
TEST(ExecuteAfterHostErrorTest, RunsNoFunctionInTheChunksPlace)
{
    ReusingMemory memory;
    ScriptEngine engine(AllocateReusing, &memory);
    ASSERT_EQ(engine.LoadString(u"count = 0 function make() return function() count = 1 end end"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    ASSERT_EQ(engine.LoadString(u"count = 2"), 1);
    engine.SetError(7);
    lua_gc(engine.luaState, LUA_GCCOLLECT, 0);
    for (int made = 0; made < 50; ++made) {
        ASSERT_EQ(engine.CallFunction(u"make", 1), 1);  // leaves the new function on top
        EXPECT_EQ(engine.Execute(), 0) << made;
        EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: No script text to execute") << made;
    }
    lua_settop(engine.luaState, 0);
    ASSERT_EQ(engine.LoadString(u"function probe() return count end"), 1);
    ASSERT_EQ(engine.Execute(), 1);
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 0.0);
}
