// Arbitrary bytes as script text through ScriptEngine::LoadString and Execute, each input in an
// engine of its own with a memory limit and an instruction limit, so that no script can grow or
// run for ever inside the fuzzer. Scripts reach no files, processes or the standard streams.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/script_engine.h"

namespace {

constexpr std::size_t kMemoryLimit = 32 << 20;
constexpr int kInstructionsPerHook = 1000;
constexpr int kHookLimit = 100;  // a hundred thousand instructions: failing calls cost microseconds each

struct Budget {
    std::size_t inUse = 0;
    int hooks = 0;
};

Budget budget;

void* AllocateWithinLimit(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& limited = *static_cast<Budget*>(data);
    const std::size_t previous = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limited.inUse -= previous;
        return nullptr;
    }
    // Written so that no sum can wrap: Lua may ask for any size.
    if (newSize > previous && newSize - previous > kMemoryLimit - limited.inUse) return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr) limited.inUse = limited.inUse - previous + newSize;
    return moved;
}

// Past the limit every further instruction raises, so that a script catching the error with
// pcall cannot go on either.
void CountInstructions(lua_State* L, lua_Debug*)
{
    if (++budget.hooks < kHookLimit) return;
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction limit reached");
}

// Leaves the pure parts of the libraries. Precompiled chunks are refused too: Lua does not
// verify them, and the engine's hosts pass script text. An error handler that fails is not
// handed its own error: Lua would call it again for each, hundreds deep, and a few nested
// handlers then take minutes without running many instructions.
constexpr char16_t kSandbox[] =
    uR"(
io, dofile, loadfile, load, require, module = nil
print = function() end
local time, clock, date, difftime = os.time, os.clock, os.date, os.difftime
os = {time = time, clock = clock, date = date, difftime = difftime}
local loadText = loadstring
loadstring = function(text, ...)
  if type(text) == "string" and text:byte(1) == 27 then return nil, "precompiled chunk" end
  return loadText(text, ...)
end
local protectedCall = xpcall
xpcall = function(f, handler)
  local handling = false
  return protectedCall(f, function(message)
    if handling then return message end
    handling = true
    local result = handler(message)
    handling = false
    return result
  end)
end
)";

constexpr std::uint8_t kPrecompiledSignature = 0x1B;

std::u16string TextOf(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size, u'\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = data[i];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ScriptModuleStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && data[0] == kPrecompiledSignature) return -1;
    budget = Budget{};
    {
        ScriptEngine engine(AllocateWithinLimit, &budget);
        if (!engine.IsStarted() || !engine.LoadString(kSandbox) || !engine.Execute()) __builtin_trap();
        lua_sethook(engine.luaState, CountInstructions, LUA_MASKCOUNT, kInstructionsPerHook);
        if (engine.LoadString(TextOf(data, size)) == 1) engine.Execute();
    }
    if (budget.inUse != 0) __builtin_trap();  // the closed state gave back all it took
    return 0;
}
