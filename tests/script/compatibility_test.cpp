/*
 * Runs each Lua expression of a parameterized suite inside a probe function of a started engine
 * and expects the call to give boolean true. One suite checks which standard libraries are opened
 * and that debug, package, require and module are absent. The other checks the Lua 5.0 functions
 * and forms that scripts still use.
 */
#include "tests/script/engine_fixture.h"

// Each expression must be true in a started engine.
class LibraryTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LibraryTest, HoldsInAStartedEngine)
{
    // Wrapping the expression in a function evaluates it at call time; Run fails the test first if
    // the expression does not compile.
    Run(std::string("function probe() return ") + GetParam() + " end");
    // ASSERT stops the case before the result is read, and the engine's error text is printed.
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1) << Error();
    // Kind 2 is what a boolean result gives, so an expression yielding a number or nil fails here,
    // naming itself.
    EXPECT_EQ(engine.ResultKind(), 2) << GetParam();
    EXPECT_EQ(engine.ResultBool(), 1) << GetParam();
}

// The libraries a started engine opens, and those it leaves closed.
INSTANTIATE_TEST_SUITE_P(Opened, LibraryTest,
                         ::testing::Values("type(print) == 'function' and type(pcall) == 'function'",
                                           "type(coroutine.wrap) == 'function'", "type(table.insert) == 'function'",
                                           "type(io.write) == 'function' and io.stderr ~= nil",
                                           "type(os.time) == 'function'",
                                           "string.format('%d', 7) == '7' and ('x'):upper() == 'X'",
                                           "math.floor(math.pi) == 3", "debug == nil",
                                           "package == nil and require == nil and module == nil"));

// Lua 5.0 scripts keep these.
INSTANTIATE_TEST_SUITE_P(Lua50, LibraryTest,
                         ::testing::Values("table.getn({1, 2, 3}) == 3",
                                           "math.mod(7, 3) == 1 and math.mod(-7, 3) == -1",
                                           "(function() local n = 0 for w in string.gfind('a b c', '%a') do "
                                           "n = n + 1 end return n end)() == 3",
                                           "(function(...) return arg.n end)(1, nil, 3) == 3",
                                           "(function() local n = 0 table.foreach({a = 1, b = 2}, "
                                           "function() n = n + 1 end) return n end)() == 2",
                                           "unpack({1, 2}) == 1 and loadstring('return 1')() == 1",
                                           "type(gcinfo()) == 'number'", "[[a\nb]] == 'a\\nb'"));
