// The engine's typed call against the same call made with the raw Lua C API, for one function
// name called over and over and for eight names called in rotation (as a host calls an update,
// a draw and its event handlers).
//
// The raw case does the same work a host writing to the C API does: look the global up by its
// name (lua_getglobal with a C string), push two numbers, lua_pcall, read the number and pop it.
// Both sides keep their names ready (C strings there, the engine's 16-bit texts here), so
// neither pays for building a name per call, and both states have the standard libraries
// open, so that their tables of globals are alike.
//
// Unless told otherwise, every case runs in several repetitions in random order (so that a
// change of load on the machine falls on all of them alike); each ratio is the median time of
// the engine's case over the median time of the raw one (CPU time, which a busy machine
// disturbs less than wall time). Prints
// "ratio call_one_name <v>" and "ratio call_eight_names <v>".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "script/script_engine.h"

namespace {

// Names of different lengths, some longer than a short-string buffer holds.
constexpr const char* kNames[8] = {"update",  "draw",       "on_key", "on_mouse_move",
                                   "collide", "spawn_wave", "tick",   "score_points_for"};

std::string Source()
{
    std::string source;
    for (const char* name : kNames) {
        source += "function ";
        source += name;
        source += "(a, b) return a + b end\n";
    }
    return source;
}

std::u16string Text(const std::string& bytes) { return std::u16string(bytes.begin(), bytes.end()); }

template <int kNameCount>
void EngineCall(benchmark::State& state)
{
    ScriptEngine engine;
    if (engine.LoadString(Text(Source())) != 1 || engine.Execute() != 1) {
        state.SkipWithError("script did not load");
        return;
    }
    std::u16string names[8];
    for (int i = 0; i < 8; ++i) names[i] = Text(kNames[i]);
    double sum = 0;
    unsigned call = 0;
    for (auto _ : state) {
        engine.ClearArgs();
        engine.AddNumberArg(1.5);
        engine.AddNumberArg(2.5);
        if (engine.CallFunction(names[call++ % kNameCount], 1) != 1) {
            state.SkipWithError("call failed");
            break;
        }
        sum += engine.ResultNumber();
    }
    benchmark::DoNotOptimize(sum);
}

template <int kNameCount>
void RawCall(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string source = Source();
    if (luaL_dostring(L, source.c_str()) != 0) {
        state.SkipWithError("script did not load");
        lua_close(L);
        return;
    }
    double sum = 0;
    unsigned call = 0;
    for (auto _ : state) {
        lua_getglobal(L, kNames[call++ % kNameCount]);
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

void EngineOneName(benchmark::State& state) { EngineCall<1>(state); }
void RawOneName(benchmark::State& state) { RawCall<1>(state); }
void EngineEightNames(benchmark::State& state) { EngineCall<8>(state); }
void RawEightNames(benchmark::State& state) { RawCall<8>(state); }
BENCHMARK(EngineOneName);
BENCHMARK(RawOneName);
BENCHMARK(EngineEightNames);
BENCHMARK(RawEightNames);

// Shows the usual table and keeps every repetition's time per benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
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
    const struct {
        const char* ratio;
        const char* engine;
        const char* raw;
    } pairs[] = {{"call_one_name", "EngineOneName", "RawOneName"},
                 {"call_eight_names", "EngineEightNames", "RawEightNames"}};
    for (const auto& pair : pairs) {
        const double raw = reporter.Median(pair.raw);
        const double ours = reporter.Median(pair.engine);
        if (raw > 0.0 && ours > 0.0) std::printf("ratio %s %.3f\n", pair.ratio, ours / raw);
    }
    benchmark::Shutdown();
    return 0;
}
