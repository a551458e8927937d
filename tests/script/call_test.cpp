#include <limits>
#include <string>
#include <vector>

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
        {"' 12.5 '", 0, 12.5, u"", 0},   {"-7", 0, -7, u"", 0},  {"'abc'", 1, 0, u"abc", 0},
        {"'ab\\0cd'", 1, 0, u"ab", 0},  // read up to the first zero byte
        {"'\\200'", 1, 0, u"\u00C8", 0}, {"true", 2, 0, u"", 1}, {"false", 2, 0, u"", 0},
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
    EXPECT_EQ(engine.ResultString(), u"string:x,string:A,number:2.5,boolean:true,boolean:false");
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

namespace {

// Functions f1 .. f<count>, each giving its own number.
std::string NumberedFunctions(int count)
{
    std::string source;
    for (int i = 1; i <= count; ++i) {
        source += "function f" + std::to_string(i) + "() return " + std::to_string(i) + " end\n";
    }
    return source;
}

std::u16string Numbered(int i) { return Text("f" + std::to_string(i)); }

}  // namespace

// The engine keeps the names it is called by, not the functions: a global reassigned, deleted
// or made another kind of value between calls is what the next call finds, among many names
// and with every kind of argument.
TEST_F(CallTest, ReassignedOrDeletedGlobalsAreSeenAmongManyNames)
{
    Run(NumberedFunctions(8));
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= 8; ++i) {
            ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
            EXPECT_EQ(engine.ResultNumber(), i) << i;
        }
    }
    Run("function f3() return 'new' end\n"
        "f5 = nil\n"
        "f6 = 42\n"
        "rawset(_G, 'f7', function(x) return x end)");
    for (bool textArgument : {false, true}) {
        engine.ClearArgs();
        if (textArgument) {
            engine.AddStringArg(u"text");
        } else {
            engine.AddNumberArg(70);
        }
        for (int round = 0; round < 2; ++round) {
            for (int i : {1, 2, 4, 8}) {
                ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
                EXPECT_EQ(engine.ResultNumber(), i) << i;
            }
            ASSERT_EQ(engine.CallFunction(u"f3", 1), 1);
            EXPECT_EQ(engine.ResultString(), u"new");
            EXPECT_EQ(engine.CallFunction(u"f5", 1), 0);
            EXPECT_EQ(Error(), "attempt to call a nil value");
            EXPECT_EQ(engine.CallFunction(u"f6", 1), 0);
            EXPECT_EQ(Error(), "attempt to call a number value");
            ASSERT_EQ(engine.CallFunction(u"f7", 1), 1);
            if (textArgument) {
                EXPECT_EQ(engine.ResultString(), u"text");
            } else {
                EXPECT_EQ(engine.ResultNumber(), 70.0);
            }
            EXPECT_EQ(StackHeight(), 0);
        }
    }
    Run("function f5() return 'back' end");
    ASSERT_EQ(engine.CallFunction(u"f5", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"back");
}

// With a proxy for the globals (every new global goes to another table through __newindex and
// is found there through __index), each call runs __index afresh, as lua_getglobal does, and
// a global that is there itself runs none.
TEST_F(CallTest, GlobalsBehindIndexAndNewindexHandlersAreLookedUpEveryCall)
{
    Run(NumberedFunctions(8) +
        "store, lookups = {}, 0\n"
        "function lookupCount() return lookups end\n"
        "setmetatable(_G, {\n"
        "  __index = function(t, name) lookups = lookups + 1 return store[name] end,\n"
        "  __newindex = function(t, name, value) rawset(store, name, value) end})\n"
        "function hidden() return 'stored' end\n"
        "assert(rawget(_G, 'hidden') == nil and store.hidden)");
    const auto lookups = [&] {
        EXPECT_EQ(engine.CallFunction(u"lookupCount", 1), 1);
        return engine.ResultNumber();
    };
    const double before = lookups();
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= 8; ++i) {
            ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
            EXPECT_EQ(engine.ResultNumber(), i) << i;
        }
        ASSERT_EQ(engine.CallFunction(u"hidden", 1), 1);
        EXPECT_EQ(engine.ResultString(), u"stored");
    }
    EXPECT_EQ(lookups(), before + 3);  // once for each call of hidden, none for f1 .. f8

    Run("function hidden() return 'changed' end");  // through __newindex, into store
    ASSERT_EQ(engine.CallFunction(u"hidden", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"changed");
    Run("store.hidden = nil");
    EXPECT_EQ(engine.CallFunction(u"hidden", 1), 0);
    EXPECT_EQ(Error(), "attempt to call a nil value");

    Run("rawset(_G, 'f2', nil) store.f2 = function() return 'from store' end");
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(engine.CallFunction(u"f2", 1), 1);
        EXPECT_EQ(engine.ResultString(), u"from store");
    }
    EXPECT_EQ(lookups(), before + 3 + 2 + 2);
}

// Start and Stop close the state, and with it every name kept: the new state's registry slots
// (here filled by the host with other names, where the old state kept its own) are never
// taken for them.
TEST_F(CallTest, NamesKeptInAClosedStateAreForgotten)
{
    Run(NumberedFunctions(8));
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 8; ++i) ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
    }
    for (bool stopFirst : {false, true}) {
        if (stopFirst) {
            engine.Stop();
            EXPECT_EQ(engine.CallFunction(u"f1", 1), 0);
            EXPECT_EQ(engine.ErrorText(), u"ScriptEngine: Engine is not started");
        }
        engine.Start();
        lua_State* L = engine.luaState;
        for (int slot = 0; slot < 64; ++slot) {
            lua_pushstring(L, ("f" + std::to_string(slot % 8 + 1)).c_str());
            luaL_ref(L, LUA_REGISTRYINDEX);
        }
        EXPECT_EQ(engine.CallFunction(u"f1", 1), 0);
        EXPECT_EQ(Error(), "attempt to call a nil value");
        Run(NumberedFunctions(8));
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i <= 8; ++i) {
                ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
                EXPECT_EQ(engine.ResultNumber(), i) << i;
            }
        }
    }
}

// Hundreds of names in different orders, and names of every length up to twenty that differ
// from another in one character: each call reaches its own function.
TEST_F(CallTest, EveryNameReachesItsOwnFunctionHoweverManyThereAre)
{
    std::vector<std::string> nearNames;
    for (std::size_t length = 1; length <= 20; ++length) {
        nearNames.push_back(std::string(length, 'q'));
        for (std::size_t changed = 0; changed < length; ++changed) {
            nearNames.push_back(std::string(length, 'q'));
            nearNames.back()[changed] = 'z';
        }
    }
    std::string source = NumberedFunctions(100);
    for (const std::string& name : nearNames) {
        source += "function " + name + "() return '" + name + "' end\n";
    }
    Run(source);
    for (int stride : {1, 7, 99, 1, 13}) {
        for (int call = 0; call < 240; ++call) {
            const int i = call * stride % 100 + 1;
            ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
            ASSERT_EQ(engine.ResultNumber(), i) << i;
            const std::string& name = nearNames[call * stride % nearNames.size()];
            ASSERT_EQ(engine.CallFunction(Text(name), 1), 1) << name;
            ASSERT_EQ(engine.ResultString(), Text(name));
        }
    }
}

// Past the names and texts the engine keeps for its calls, calls go on as before.
TEST_F(CallTest, CallsByMoreNamesAndTextsThanAreKeptReachTheirFunctions)
{
    constexpr int kCount = 5000;
    std::string source;
    for (int i = 1; i <= kCount; ++i) {
        source += "function f" + std::to_string(i) + "(s) return 'f" + std::to_string(i) + ":' .. s end\n";
    }
    Run(source);
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= kCount; ++i) {
            engine.ClearArgs();
            engine.AddStringArg(Text("text " + std::to_string(i)));
            ASSERT_EQ(engine.CallFunction(Numbered(i), 1), 1) << i;
            ASSERT_EQ(engine.ResultString(), Text("f" + std::to_string(i) + ":text " + std::to_string(i))) << i;
        }
    }
}

// A name reaches Lua as the low bytes of its characters up to the first that is zero; texts
// that come to the same bytes call the same function, however often each is used.
TEST_F(CallTest, NameIsTheLowBytesOfItsCharactersUpToTheFirstZero)
{
    const std::string longName(300, 'n');
    Run("function " + longName + "() return 'long' end");
    for (int round = 0; round < 3; ++round) {
        for (const std::u16string& name : {std::u16string(u"two"), std::u16string(u"two\0x", 5),
                                           std::u16string(u"\u0174wo"), std::u16string(u"two\u0200\u0141")}) {
            ASSERT_EQ(engine.CallFunction(name, 1), 1);
            EXPECT_EQ(engine.ResultNumber(), 1.0);
        }
        ASSERT_EQ(engine.CallFunction(Text(longName), 1), 1);
        EXPECT_EQ(engine.ResultString(), u"long");
        ASSERT_EQ(engine.CallFunction(Text(longName) + u'\u0100' + u"tail", 1), 1);
        EXPECT_EQ(engine.ResultString(), u"long");
        EXPECT_EQ(engine.CallFunction(u"\u0100two", 1), 0);  // the empty name
        EXPECT_EQ(Error(), "attempt to call a nil value");
    }
}

namespace {

int callEvents = 0;

void CountCall(lua_State*, lua_Debug*) { ++callEvents; }

}  // namespace

// A call with numbers by a name used before, of any length and among many names, runs nothing
// but the function itself: a host's call hook sees no frame of the engine's own.
TEST_F(CallTest, NameCalledBeforeRunsOnlyItsFunction)
{
    std::vector<std::string> names = {
        "f", "two", "four", "eight_ch", "nine_char", "thirteen_char", std::string(40, 'x') + "_long"};
    for (int i = 1; i <= 8; ++i) names.push_back("f" + std::to_string(i));
    std::string source;
    for (const std::string& name : names) source += "function " + name + "() return 1 end\n";
    Run(source);
    for (const std::string& name : names) ASSERT_EQ(engine.CallFunction(Text(name), 1), 1);
    lua_sethook(engine.luaState, CountCall, LUA_MASKCALL, 0);
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names) {
            callEvents = 0;
            engine.ClearArgs();
            engine.AddNumberArg(round);
            ASSERT_EQ(engine.CallFunction(Text(name), 1), 1) << name;
            EXPECT_EQ(callEvents, 1) << name;
        }
    }
    lua_sethook(engine.luaState, nullptr, 0, 0);
}

// Every argument count Lua's own stack takes for a call (f(unpack(t)) with 7999 values), and
// no more.
TEST_F(CallTest, EveryArgumentCountLuaTakesIsPassed)
{
    Run("local t = {} for i = 1, 7999 do t[i] = i end\n"
        "assert(select('#', unpack(t)) == 7999)\n"
        "assert(not pcall(unpack, t, 1, 8000))\n"
        "function count(...) return select('#', ...) end");
    for (const int count : {7998, 7999}) {
        engine.ClearArgs();
        for (int i = 0; i < count; ++i) engine.AddNumberArg(i);
        ASSERT_EQ(engine.CallFunction(u"count", 1), 1) << count << " " << Error();
        EXPECT_EQ(engine.ResultNumber(), count);
    }
    engine.AddNumberArg(7999);
    EXPECT_EQ(engine.CallFunction(u"count", 1), 0);
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "stack overflow (too many arguments or results)");
    EXPECT_EQ(StackHeight(), 0);
}

namespace {

// The strings the registry holds: those the engine keeps, and any other.
int StringsInTheRegistry(lua_State* L)
{
    int strings = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -1) == LUA_TSTRING) ++strings;
        lua_pop(L, 1);
    }
    return strings;
}

}  // namespace

// At most 4096 names and 256 texts are kept, however many a host uses.
TEST_F(CallTest, KeptNamesAndTextsStayWithinTheirLimits)
{
    Run("setmetatable(_G, {__index = function() return function(s) return s end end})");
    const int before = StringsInTheRegistry(engine.luaState);
    for (int i = 0; i < 7000; ++i) {
        engine.ClearArgs();
        engine.AddStringArg(Text("text " + std::to_string(i % 1000)));
        ASSERT_EQ(engine.CallFunction(Text("name" + std::to_string(i)), 1), 1) << Error();
        ASSERT_EQ(engine.ResultString(), Text("text " + std::to_string(i % 1000)));
    }
    EXPECT_EQ(StringsInTheRegistry(engine.luaState) - before, 4096 + 256);
}

// A text queued from the engine's own storage, and script text compiled again from scriptText,
// arrive intact.
TEST_F(CallTest, TextsFromTheEnginesOwnStorageArriveIntact)
{
    const std::u16string shortText = u"short";
    const std::u16string longText(100, u'L');
    for (const std::u16string& first : {shortText, longText}) {
        engine.ClearArgs();
        engine.AddStringArg(first);
        for (int i = 1; i < 40; ++i) engine.AddStringArg(engine.argQueue[0].textValue);
        ASSERT_EQ(engine.argQueue.size(), 40u);
        for (const ScriptArgument& argument : engine.argQueue) ASSERT_EQ(argument.textValue, first);
    }

    Run("runs = (runs or 0) + 1");
    ASSERT_EQ(engine.LoadString(engine.scriptText), 1) << Error();
    EXPECT_EQ(engine.scriptText, u"runs = (runs or 0) + 1");
    ASSERT_EQ(engine.Execute(), 1) << Error();
    Run("function runCount() return runs end");
    ASSERT_EQ(engine.CallFunction(u"runCount", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 2.0);
}
