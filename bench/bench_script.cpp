// The engine's typed call against the same call made with the raw Lua C API, in the same binary
// and the same run: by 1, 8, 48 and 1000 function names called in rotation (as a host calls an
// update, a draw and its event handlers), with two number arguments and with one text argument.
//
// The raw case is a host writing to the C API at its cheapest honest: it looks the global up by
// its name (lua_getfield on LUA_GLOBALSINDEX, which is lua_getglobal, with a C string it has),
// pushes the arguments (lua_pushnumber, or lua_pushlstring of an 8-bit text it has), lua_pcall,
// reads the result with lua_tonumber and pops it. The engine's case is its interface doing the
// same: ClearArgs, AddNumberArg twice or AddStringArg once, CallFunction, ResultNumber. Its names
// and its text are 16-bit, made before the timing as the raw case's C strings are, and the
// engine converts them to bytes on every call, as it must. Both states have the standard
// libraries open, so that their tables of globals are alike.
//
// Two more cases, for information: one 100-character text argument by one name, and a name
// never called before on every call (written into the same buffer by both sides, and found
// through an __index handler of the globals, which both states have).
//
// Unless told otherwise, every case runs in several repetitions in random order (so that a
// change of load on the machine falls on all of them alike); each ratio is the median time of
// the engine's case over the median time of the raw one (CPU time, which a busy machine
// disturbs less than wall time). Prints a table of the medians and ratios, and for each case
// "ratio call_<numbers|text>_<names> <v>", "ratio call_text100_1 <v>" and
// "ratio call_numbers_new_name <v>".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/script_engine.h"

namespace {

constexpr int kNameCounts[] = {1, 8, 48, 1000};

// Names of different lengths, some longer than a short-string buffer holds.
std::vector<std::string> Names(int count)
{
    static const char* const kFirst[] = {"update",  "draw",       "on_key", "on_mouse_move",
                                         "collide", "spawn_wave", "tick",   "score_points_for"};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (i < 8) {
            names.push_back(kFirst[i]);
        } else {
            names.push_back("handler_" + std::to_string(i) + (i % 3 == 0 ? "_of_the_fleet" : ""));
        }
    }
    return names;
}

enum class Arguments { kNumbers, kText, kLongText };

// A word a script is handed, as a key name or an event's.
constexpr char kText[] = "left_shift";
// A line of a message, as a chat or a log passes it.
constexpr char kLongText[] =
    "The squadron of the Red team has entered the field: ten ships, "
    "three of them carriers, four damaged.";
static_assert(sizeof kLongText - 1 == 100);

constexpr std::string_view TextOf(Arguments arguments) { return arguments == Arguments::kText ? kText : kLongText; }

std::string Source(const std::vector<std::string>& names, Arguments arguments)
{
    const char* body = arguments == Arguments::kNumbers ? "(a, b) return a + b end\n" : "(s) return #s end\n";
    std::string source;
    for (const std::string& name : names) source += "function " + name + body;
    return source;
}

// Every global not there is the one function: the new names' case calls it by them.
constexpr char kNewNamesSource[] =
    "local function add(a, b) return a + b end\n"
    "setmetatable(_G, {__index = function() return add end})";

// Writes the next new name, "n" and twelve digits, into `name` (of that length).
template <class Char>
void NextName(Char* name, unsigned long long& counter)
{
    unsigned long long value = counter++;
    for (int i = 12; i >= 1; --i, value /= 10) name[i] = static_cast<Char>('0' + value % 10);
}

std::u16string Text(const std::string& bytes) { return std::u16string(bytes.begin(), bytes.end()); }

template <Arguments kArguments>
void EngineCall(benchmark::State& state)
{
    const std::vector<std::string> names = Names(static_cast<int>(state.range(0)));
    ScriptEngine engine;
    if (engine.LoadString(Text(Source(names, kArguments))) != 1 || engine.Execute() != 1) {
        state.SkipWithError("script did not load");
        return;
    }
    std::vector<std::u16string> wideNames;
    for (const std::string& name : names) wideNames.push_back(Text(name));
    const std::u16string text = Text(std::string(TextOf(kArguments)));
    const std::size_t count = wideNames.size();
    double sum = 0;
    std::size_t call = 0;
    for (auto _ : state) {
        engine.ClearArgs();
        if constexpr (kArguments == Arguments::kNumbers) {
            engine.AddNumberArg(1.5);
            engine.AddNumberArg(2.5);
        } else {
            engine.AddStringArg(text);
        }
        if (engine.CallFunction(wideNames[call], 1) != 1) {
            state.SkipWithError("call failed");
            break;
        }
        sum += engine.ResultNumber();
        if (++call == count) call = 0;
    }
    benchmark::DoNotOptimize(sum);
}

template <Arguments kArguments>
void RawCall(benchmark::State& state)
{
    const std::vector<std::string> names = Names(static_cast<int>(state.range(0)));
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, Source(names, kArguments).c_str()) != 0) {
        state.SkipWithError("script did not load");
        lua_close(L);
        return;
    }
    std::vector<const char*> cNames;
    for (const std::string& name : names) cNames.push_back(name.c_str());
    const std::size_t count = cNames.size();
    double sum = 0;
    std::size_t call = 0;
    for (auto _ : state) {
        lua_getfield(L, LUA_GLOBALSINDEX, cNames[call]);
        int argumentCount = 1;
        if constexpr (kArguments == Arguments::kNumbers) {
            lua_pushnumber(L, 1.5);
            lua_pushnumber(L, 2.5);
            argumentCount = 2;
        } else {
            lua_pushlstring(L, TextOf(kArguments).data(), TextOf(kArguments).size());
        }
        if (lua_pcall(L, argumentCount, 1, 0) != 0) {
            state.SkipWithError("call failed");
            break;
        }
        sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
        if (++call == count) call = 0;
    }
    benchmark::DoNotOptimize(sum);
    lua_close(L);
}

void EngineNumbers(benchmark::State& state) { EngineCall<Arguments::kNumbers>(state); }
void RawNumbers(benchmark::State& state) { RawCall<Arguments::kNumbers>(state); }
void EngineText(benchmark::State& state) { EngineCall<Arguments::kText>(state); }
void RawText(benchmark::State& state) { RawCall<Arguments::kText>(state); }
void EngineLongText(benchmark::State& state) { EngineCall<Arguments::kLongText>(state); }
void RawLongText(benchmark::State& state) { RawCall<Arguments::kLongText>(state); }

void EngineNewName(benchmark::State& state)
{
    ScriptEngine engine;
    if (engine.LoadString(Text(kNewNamesSource)) != 1 || engine.Execute() != 1) {
        state.SkipWithError("script did not load");
        return;
    }
    std::u16string name(13, u'n');
    unsigned long long counter = 0;
    double sum = 0;
    for (auto _ : state) {
        NextName(name.data(), counter);
        engine.ClearArgs();
        engine.AddNumberArg(1.5);
        engine.AddNumberArg(2.5);
        if (engine.CallFunction(name, 1) != 1) {
            state.SkipWithError("call failed");
            break;
        }
        sum += engine.ResultNumber();
    }
    benchmark::DoNotOptimize(sum);
}

void RawNewName(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, kNewNamesSource) != 0) {
        state.SkipWithError("script did not load");
        lua_close(L);
        return;
    }
    char name[] = "n000000000000";
    unsigned long long counter = 0;
    double sum = 0;
    for (auto _ : state) {
        NextName(name, counter);
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        lua_pushnumber(L, 1.5);
        lua_pushnumber(L, 2.5);
        if (lua_pcall(L, 2, 1, 0) != 0) {
            state.SkipWithError("call failed");
            break;
        }
        sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(sum);
    lua_close(L);
}

void EachNameCount(benchmark::internal::Benchmark* benchmark)
{
    for (int count : kNameCounts) benchmark->Arg(count);
}

BENCHMARK(EngineNumbers)->Apply(EachNameCount);
BENCHMARK(RawNumbers)->Apply(EachNameCount);
BENCHMARK(EngineText)->Apply(EachNameCount);
BENCHMARK(RawText)->Apply(EachNameCount);
BENCHMARK(EngineLongText)->Arg(1);
BENCHMARK(RawLongText)->Arg(1);
BENCHMARK(EngineNewName)->Arg(1);
BENCHMARK(RawNewName)->Arg(1);

// Shows the usual table and keeps every repetition's time per benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times_[run.run_name.function_name + "/" + run.run_name.args].push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Median(const std::string& name) const
    {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return 0.0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

bool HasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    }
    return false;
}

// One "engine / raw (ratio)" cell, and its ratio line; nothing for a case that did not run.
struct Cell {
    double engine;
    double raw;
    bool ran() const { return engine > 0.0 && raw > 0.0; }
};

Cell CellOf(const RatioReporter& reporter, const char* engine, const char* raw, int names)
{
    const std::string args = "/" + std::to_string(names);
    return {reporter.Median(engine + args), reporter.Median(raw + args)};
}

void PrintTable(const RatioReporter& reporter)
{
    std::printf("\nns a call (median CPU time), engine / raw C API (ratio)\n");
    std::printf("| names in rotation | two number arguments | one text argument |\n");
    std::printf("| --- | --- | --- |\n");
    for (int names : kNameCounts) {
        std::printf("| %d |", names);
        for (const Cell& cell : {CellOf(reporter, "EngineNumbers", "RawNumbers", names),
                                 CellOf(reporter, "EngineText", "RawText", names)}) {
            if (cell.ran()) {
                std::printf(" %.1f / %.1f (%.2f) |", cell.engine, cell.raw, cell.engine / cell.raw);
            } else {
                std::printf(" - |");
            }
        }
        std::printf("\n");
    }
    const Cell longText = CellOf(reporter, "EngineLongText", "RawLongText", 1);
    const Cell newName = CellOf(reporter, "EngineNewName", "RawNewName", 1);
    for (const auto& [what, cell] : {std::pair{"100-character text, 1 name", longText},
                                     std::pair{"two numbers, a new name every call", newName}}) {
        if (cell.ran()) std::printf("%s: %.1f / %.1f (%.2f)\n", what, cell.engine, cell.raw, cell.engine / cell.raw);
    }
    for (int names : kNameCounts) {
        const Cell numbers = CellOf(reporter, "EngineNumbers", "RawNumbers", names);
        const Cell text = CellOf(reporter, "EngineText", "RawText", names);
        if (numbers.ran()) std::printf("ratio call_numbers_%d %.3f\n", names, numbers.engine / numbers.raw);
        if (text.ran()) std::printf("ratio call_text_%d %.3f\n", names, text.engine / text.raw);
    }
    if (longText.ran()) std::printf("ratio call_text100_1 %.3f\n", longText.engine / longText.raw);
    if (newName.ran()) std::printf("ratio call_numbers_new_name %.3f\n", newName.engine / newName.raw);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.2";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) {
        args.push_back(interleave);
    }
    if (!HasFlag(argc, argv, "--benchmark_min_time")) args.push_back(minTime);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
