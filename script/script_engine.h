// ScriptEngine: one Lua interpreter state for a host program in the same process.
//
// Texts are 16-bit; each character crosses into Lua as its low byte and each byte coming back
// becomes one character. Operations report failure by a result of 0 and keep the last error's
// text and code until the next error; nothing is thrown at the host (a heap that runs out, the
// interpreter's or the one the engine's texts live on, is a memory error, code 4).
//
// Operations may be called from anything a call runs (native functions, metamethods,
// finalizers, hooks, coroutines the host resumes): a call takes its queued arguments before any
// script code runs, and no operation takes a value off the stack below where it found it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <lua.hpp>

#include "script/call_by_name.h"
#include "script/kept_strings.h"
#include "script/lua_state.h"
#include "script/script_argument.h"

// The module's one-time start-up; later calls do nothing. Call it before the first engine.
void ScriptModuleStart();

class ScriptEngine {
public:
    // Starts at once; stays stopped only when no state could be opened.
    ScriptEngine();
    // Every state this engine opens takes its memory from `allocate` (called with
    // `allocateData`), so that a host can limit or count it.
    ScriptEngine(lua_Alloc allocate, void* allocateData);
    // Closes a state that is still open.
    virtual ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Start and Stop leave the state alone while code runs in it, on any of its threads
    // (called from a native function, or from a hook while the main thread runs).
    virtual void Start();
    virtual void PushString(lua_State* state, const std::u16string& text);
    virtual void PushNumber(lua_State* state, double number);
    virtual void PushBool(lua_State* state, std::int32_t flag);
    virtual void RegisterFunction(lua_CFunction function, const std::u16string& name);
    virtual void ClearArgs();
    virtual std::u16string GetStringArg(lua_State* state, std::int32_t index);
    virtual double GetNumberArg(lua_State* state, std::int32_t index);
    virtual std::int32_t GetIntArg(lua_State* state, std::int32_t index);
    virtual void AddStringArg(const std::u16string& text);
    virtual void AddNumberArg(double number);
    virtual void AddBoolArg(std::int32_t flag);
    // resultCount: results wanted, 0 for none, -1 (LUA_MULTRET) for all.
    virtual std::int32_t CallFunction(const std::u16string& name, std::int32_t resultCount);
    virtual std::int32_t ResultKind();
    virtual double ResultNumber();
    virtual std::int32_t ResultBool();
    virtual std::u16string ResultString();
    // Records the value on top of the interpreter's stack as the last error, with `code`,
    // and empties the stack; while code runs in the state (called from a native function or a
    // hook) it takes only that value, leaving that code its own.
    virtual void SetError(std::int32_t code);
    virtual std::int32_t LoadString(const std::u16string& text);
    virtual std::int32_t RunFile(const std::u16string& path);
    virtual std::int32_t Execute();
    virtual std::u16string ErrorText();
    virtual std::int32_t ErrorCode();
    virtual void Stop();
    virtual std::int32_t IsStarted();

    std::int32_t started = 0;   // 1 while a state is open
    std::u16string scriptText;  // the text compiled by the last successful LoadString
    std::u16string lastErrorText;
    std::int32_t lastErrorCode = 0;  // one of the codes of script/engine_messages.h
    lua_State* luaState = nullptr;
    std::vector<ScriptArgument> argQueue;  // arguments for the next call, in parameter order
    std::u16string lastResultText;
    double lastResultNumber = 0.0;
    std::int32_t lastResultBool = 0;
    std::int32_t lastResultKind = script::kNoResultKind;  // or the kind of the value kept

private:
    bool RunsCode() const;
    void CloseState();
    std::int32_t EngineError(const char16_t* message);
    void RecordMemoryError();
    std::int32_t Fail(int status);
    void ReportFileFailure();
    bool ChunkIsOnTop() const;
    int PushCallDirectly(int nameRef, int wanted, int top);
    int CallByNameProtected(const std::u16string& name, int nameRef, int wanted);
    ScriptArgument* QueueArgument(std::int32_t kind);
    std::int32_t KeepResult(int topBefore);

    lua_Alloc allocate_;
    void* allocateData_;
    script::StateRefs refs_;               // the open state's registry slots
    const void* pendingChunk_ = nullptr;   // the chunk LoadString left for Execute
    int runningNatives_ = 0;               // registered functions running, on any thread
    bool argumentLost_ = false;            // an argument found no room on the heap: calls fail until ClearArgs
    script::KeptStrings keptNames_{4096};  // the names called by, as Lua strings
    script::KeptStrings keptTexts_{256};   // short texts passed, as Lua strings
    static constexpr std::size_t kSpareTextRoom = 256;
    std::vector<std::u16string> spareTexts_;  // the room of texts that were queued, for reuse
    // The copies that calls by the protected way take of their name and arguments, one for
    // each level of calls made from inside calls, kept for the next call at that level (a
    // deque: a level added by an inner call moves none that an outer call is using).
    std::deque<script::NamedCall> callCopies_;
    std::size_t callsUnderWay_ = 0;  // of those calls, the ones now running
};
