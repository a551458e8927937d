/*
 * Tests how RunFile reports a file that cannot be read (code 2), a runtime error (code 1) or a
 * syntax error (code 3). In each case it records the message, writes it with a newline to standard
 * error unless a global _ALERT function takes it, and empties the stack. A file that runs leaves
 * its main chunk's results on the stack. Each test gets its own folder under the test temporary
 * directory: SetUp creates it, Write fills it with scripts, and TearDown removes it with
 * everything in it.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/script/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

class RunFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Short, so that Lua's messages name the file in full.
        folder = fs::path(::testing::TempDir()) / ("script-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes a script file and gives its path.
    std::string Write(const std::string& name, const std::string& contents)
    {
        const fs::path path = folder / name;
        // Binary mode writes the bytes as given, so the line numbers in expected messages match
        // the text. The temporary stream is closed at the end of this statement, before RunFile
        // can read the file.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    fs::path folder;
};

}  // namespace

TEST_F(RunFileTest, MissingFileGivesCodeTwoAndTheMessageOnStandardError)
{
    const std::string path = (folder / "missing.lua").string();
    // The expected text is the path exactly as passed, then the system's text for a missing file.
    const std::string message = "cannot read " + path + ": No such file or directory";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.RunFile(Text(path)), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + "\n");
    EXPECT_EQ(engine.ErrorCode(), 2);
    EXPECT_EQ(Error(), message);
    EXPECT_EQ(StackHeight(), 0);
}

TEST_F(RunFileTest, FileThatCannotBeReadGivesCodeTwo)
{
    ::testing::internal::CaptureStderr();
    // The folder itself exists but cannot be read as a script, so the message ends in "Is a
    // directory" rather than the missing-file text.
    EXPECT_EQ(engine.RunFile(Text(folder.string())), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine.ErrorCode(), 2);
    EXPECT_EQ(Error(), "cannot read " + folder.string() + ": Is a directory");
}

TEST_F(RunFileTest, AlertFunctionReceivesTheMessageInsteadOfStandardError)
{
    Run("function _ALERT(message) alerted = message end");
    const std::string path = (folder / "missing.lua").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.RunFile(Text(path)), 0);
    // Nothing reaches standard error because _ALERT received the message.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine.ErrorCode(), 2);

    Run("function probe() return alerted end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultString(), Text("cannot read " + path + ": No such file or directory"));
}

TEST_F(RunFileTest, FailingAlertFunctionLeavesTheFileErrorRecorded)
{
    Run("function _ALERT(message) error('alert broke') end");
    const std::string path = Write("raises.lua", "error('from file', 0)");
    EXPECT_EQ(engine.RunFile(Text(path)), 0);
    // The alert function raising does not replace the file's error. Level 0 makes error add no
    // position, so the recorded text is exactly "from file".
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "from file");
    EXPECT_EQ(StackHeight(), 0);
}

TEST_F(RunFileTest, GuardedGlobalsStillGetTheMessageOnStandardError)
{
    // As scripts that catch misspelt globals do: reading an unknown name raises.
    Run("setmetatable(_G, {__index = function(_, name) error('undefined global ' .. name, 2) end})");
    const struct {
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {(folder / "missing.lua").string(), 2,
         "cannot read " + (folder / "missing.lua").string() + ": No such file or directory"},
        {Write("raises.lua", "error('from file', 0)"), 1, "from file"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(engine.RunFile(Text(c.path)), 0) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message + "\n");
        EXPECT_EQ(engine.ErrorCode(), c.code) << c.path;
        EXPECT_EQ(Error(), c.message);
        EXPECT_EQ(StackHeight(), 0) << c.path;
    }
}

TEST_F(RunFileTest, AlertFunctionReachedThroughTheGlobalsIndexIsCalled)
{
    // Here __index is a table, so _ALERT is found through it without being a field of _G itself.
    Run("setmetatable(_G, {__index = {_ALERT = function(message) alerted = message end}})");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.RunFile(Text(Write("raises.lua", "error('from file', 0)"))), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(Error(), "from file");

    Run("function probe() return alerted end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultString(), u"from file");
}

TEST_F(RunFileTest, FailuresGiveTheirCodeAndEmptyTheStack)
{
    const struct {
        const char* contents;
        int code;
        // The expected text is the path followed by this, for example path + ":2: boom" when the
        // error is on the second line.
        const char* text;  // after the path
    } cases[] = {
        {"x = 1\nerror('boom')", 1, ":2: boom"},
        {"x = = 1", 3, ":1: unexpected symbol near '='"},
        {"#!/usr/bin/env lua\nerror('here')", 1, ":2: here"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("failing.lua", c.contents);
        Run("function two() return 1, 2 end");
        // Asking for one of two results leaves a value on the stack, so each case shows that a
        // failure removes values left by earlier calls too.
        ASSERT_EQ(engine.CallFunction(u"two", 2), 1);  // leaves a value on the stack
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(engine.RunFile(Text(path)), 0) << c.contents;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), path + c.text + "\n");
        EXPECT_EQ(engine.ErrorCode(), c.code) << c.contents;
        EXPECT_EQ(Error(), path + c.text);
        EXPECT_EQ(StackHeight(), 0) << c.contents;
    }
}

TEST_F(RunFileTest, MainChunkResultsStayOnTheStackAndGlobalsStay)
{
    const std::string path = Write("values.lua", "#first line skipped\nfromFile = 7\nreturn 1, 'two'");
    ASSERT_EQ(engine.LoadString(u"unrelated = 1"), 1);
    // The file's first line starts with '#', so it is skipped but still counted, and the return
    // gives two values.
    EXPECT_EQ(engine.RunFile(Text(path)), 1);
    EXPECT_EQ(engine.scriptText, u"unrelated = 1");
    // The chunk compiled by LoadString stays at index 1, below the results, and scriptText keeps
    // its text.
    ASSERT_EQ(StackHeight(), 3);  // the waiting chunk, then the two results
    EXPECT_EQ(lua_tonumber(engine.luaState, 2), 1.0);
    EXPECT_STREQ(lua_tostring(engine.luaState, 3), "two");

    // A successful run does not clear the stack, so it is emptied here before the next call.
    lua_settop(engine.luaState, 0);
    Run("function probe() return fromFile end");
    ASSERT_EQ(engine.CallFunction(u"probe", 1), 1);
    EXPECT_EQ(engine.ResultNumber(), 7.0);
}
