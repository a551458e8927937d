// ScriptEngine's life cycle, script text and files, and the last error.
#include "script/script_engine.h"

#include <cstdio>
#include <new>

#include "script/engine_messages.h"
#include "script/file_chunk.h"
#include "script/lua_state.h"
#include "script/lua_text.h"
#include "script/protected_call.h"

namespace {

// Hosts see the status numbers of Lua 5.0, whatever numbers the library uses.
std::int32_t ErrorCodeOf(int status)
{
    switch (status) {
    case LUA_ERRFILE: return script::kFileErrorCode;
    case LUA_ERRSYNTAX: return script::kSyntaxErrorCode;
    case LUA_ERRMEM: return script::kMemoryErrorCode;
    case LUA_ERRERR: return script::kHandlerErrorCode;
    default: return script::kRunErrorCode;  // LUA_ERRRUN
    }
}

// The text lua_tostring gives of the value on top, without converting a number in place
// (which allocates).
std::u16string TextOfTop(lua_State* L)
{
    if (L == nullptr || lua_gettop(L) == 0) return {};
    if (lua_type(L, -1) == LUA_TNUMBER) {
        char digits[LUAI_MAXNUMBER2STR];
        std::snprintf(digits, sizeof digits, LUA_NUMBER_FMT, lua_tonumber(L, -1));
        return script::FromLuaBytes(digits);
    }
    if (lua_type(L, -1) == LUA_TSTRING) return script::FromLuaBytes(lua_tostring(L, -1));
    return {};
}

// Pushes the global _ALERT, read as scripts read it (metamethods of the globals included).
int ReadAlert(lua_State* L)
{
    lua_getglobal(L, "_ALERT");
    return 1;
}

}  // namespace

void ScriptModuleStart()
{
    // The engine builds only on the Lua library and the standard library, which need no
    // process-wide start-up.
}

ScriptEngine::ScriptEngine() : ScriptEngine(script::StandardAllocate, nullptr) {}

ScriptEngine::ScriptEngine(lua_Alloc allocate, void* allocateData) : allocate_(allocate), allocateData_(allocateData)
{
    Start();
}

ScriptEngine::~ScriptEngine() { CloseState(); }

// True while code runs in the state, as when a native function or a hook calls the engine:
// closing the state then would pull it from under that code, and the values on the stack are
// its own. Registered functions are counted on every thread; on the main thread any frame
// tells, such as that of a hook or of a function the host pushed itself.
bool ScriptEngine::RunsCode() const
{
    lua_Debug frame;
    return runningNatives_ > 0 || (luaState != nullptr && lua_getstack(luaState, 0, &frame) != 0);
}

void ScriptEngine::Start()
{
    if (RunsCode()) return;
    CloseState();
    luaState = script::OpenState(allocate_, allocateData_, &refs_);
    started = luaState != nullptr ? 1 : 0;
}

void ScriptEngine::Stop()
{
    if (RunsCode()) return;
    CloseState();
    started = 0;
}

std::int32_t ScriptEngine::IsStarted() { return started; }

void ScriptEngine::CloseState()
{
    if (luaState != nullptr) lua_close(luaState);
    luaState = nullptr;
    refs_ = {};
    pendingChunk_ = nullptr;
    keptNames_.Clear();
    keptTexts_.Clear();
}

std::int32_t ScriptEngine::LoadString(const std::u16string& text)
{
    // Copied before scriptText is emptied, as `text` may be scriptText itself.
    std::u16string copy;
    std::string bytes;
    try {
        copy = text;
        bytes = script::ToLuaBytes(text);
    } catch (const std::bad_alloc&) {
        scriptText.clear();
        return started ? Fail(script::kHeapExhausted) : EngineError(script::kNotStartedMessage);
    }
    scriptText.clear();
    if (!started) return EngineError(script::kNotStartedMessage);
    const int room = script::ReserveStack(luaState, 2);  // the chunk and its copy
    if (room != 0) return Fail(room);
    // Named by the text itself, Lua calls the chunk by the beginning of its first line.
    const int status = luaL_loadbuffer(luaState, bytes.data(), bytes.size(), bytes.c_str());
    if (status != 0) return Fail(status);
    scriptText.swap(copy);
    // Kept in the registry until the next LoadString, so that no value made after it has left
    // the stack can take its address and pass for it.
    lua_pushvalue(luaState, -1);
    lua_rawseti(luaState, LUA_REGISTRYINDEX, refs_.chunk);
    pendingChunk_ = lua_topointer(luaState, -1);
    return 1;
}

std::int32_t ScriptEngine::Execute()
{
    if (!started) return EngineError(script::kNotStartedMessage);
    // Runs only the chunk the last LoadString compiled, and only once.
    if (scriptText.empty() || !ChunkIsOnTop()) return EngineError(script::kNoScriptTextMessage);
    pendingChunk_ = nullptr;
    const int status = lua_pcall(luaState, 0, 0, 0);
    return status == 0 ? 1 : Fail(status);
}

bool ScriptEngine::ChunkIsOnTop() const
{
    return pendingChunk_ != nullptr && lua_gettop(luaState) > 0 && lua_topointer(luaState, -1) == pendingChunk_;
}

std::int32_t ScriptEngine::RunFile(const std::u16string& path)
{
    if (!started) return EngineError(script::kNotStartedMessage);
    // "@" and the path: the chunk's name, and after its first byte the path.
    std::string chunkName;
    try {
        chunkName = "@" + script::ToLuaBytes(path);
    } catch (const std::bad_alloc&) {
        return Fail(script::kHeapExhausted);
    }
    int loadStatus = 0;
    int status = script::CallProtected(luaState, refs_.runner, 0, [&](lua_State* L) {
        loadStatus = script::LoadFileChunk(L, chunkName.c_str() + 1, chunkName.c_str());
        return 1;
    });
    if (status == 0) status = loadStatus;
    // The main chunk's results stay on the stack.
    if (status == 0) status = lua_pcall(luaState, 0, LUA_MULTRET, 0);
    if (status == 0) return 1;
    if (status != script::kStackFull) ReportFileFailure();
    return Fail(status);
}

// Reports the error on top as lua_dofile did: to the scripts' _ALERT function when there is
// one, else with a line break to the standard error stream. The error stays on top.
void ScriptEngine::ReportFileFailure()
{
    lua_State* L = luaState;
    const int top = lua_gettop(L);
    if (script::ReserveStack(L, 1) == 0) {
        lua_pushvalue(L, -1);
        script::CallProtected(L, refs_.runner, 1, [](lua_State* state) {
            // Scripts that guard their globals raise on reading an unknown name; the message
            // then goes to the standard error stream instead of being lost.
            lua_pushcfunction(state, ReadAlert);
            if (lua_pcall(state, 0, 1, 0) == 0 && lua_isfunction(state, -1)) {
                lua_insert(state, 1);
                lua_call(state, 1, 0);
            } else {
                const char* message = lua_tostring(state, 1);
                std::fprintf(stderr, "%s\n", message != nullptr ? message : "");
            }
            return 0;
        });
    }
    // An _ALERT that fails leaves its own error; the file's error is the one recorded.
    lua_settop(L, top);
}

void ScriptEngine::SetError(std::int32_t code)
{
    try {
        lastErrorText = TextOfTop(luaState);
        lastErrorCode = code;
    } catch (const std::bad_alloc&) {
        RecordMemoryError();
    }
    if (luaState == nullptr) return;
    if (!RunsCode()) {
        lua_settop(luaState, 0);
    } else if (lua_gettop(luaState) > 0) {
        lua_pop(luaState, 1);
    }
}

std::u16string ScriptEngine::ErrorText()
{
    try {
        return lastErrorText;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::int32_t ScriptEngine::ErrorCode() { return lastErrorCode; }

std::int32_t ScriptEngine::EngineError(const char16_t* message)
{
    try {
        lastErrorText = message;
        lastErrorCode = script::kEngineErrorCode;
    } catch (const std::bad_alloc&) {
        RecordMemoryError();
    }
    return 0;
}

void ScriptEngine::RecordMemoryError()
{
    lastErrorCode = script::kMemoryErrorCode;
    try {
        lastErrorText = script::kMemoryMessage;
    } catch (const std::bad_alloc&) {
        lastErrorText.clear();
    }
}

// Records a failure with the error on top (none for kStackFull and kHeapExhausted, where the
// stack is as the operation found it); gives the operation's 0.
std::int32_t ScriptEngine::Fail(int status)
{
    pendingChunk_ = nullptr;
    const bool errorOnTop = status != script::kStackFull && status != script::kHeapExhausted;
    if (!errorOnTop && !RunsCode()) lua_settop(luaState, 0);
    if (status == script::kStackFull) return EngineError(script::kStackFullMessage);
    if (errorOnTop) {
        SetError(ErrorCodeOf(status));
    } else {
        RecordMemoryError();
    }
    if (status == LUA_ERRMEM || status == script::kHeapExhausted) {
        // Collect what the failed work left behind, so that the next operation finds memory.
        const int top = lua_gettop(luaState);
        script::CallProtected(luaState, refs_.runner, 0, [](lua_State* L) {
            lua_gc(L, LUA_GCCOLLECT, 0);
            return 0;
        });
        lua_settop(luaState, top);
    }
    return 0;
}
