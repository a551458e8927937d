// The engine's typed call against the same call made with the raw Lua C API.
// Prints "ratio script_call <engine time / raw time>".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "script/script_engine.h"

namespace {

constexpr char kAddSource[] = "function add(a, b) return a + b end";

void EngineCall(benchmark::State& state)
{
    ScriptEngine engine;
    if (engine.LoadString(std::u16string(kAddSource, kAddSource + sizeof kAddSource - 1)) != 1 ||
        engine.Execute() != 1) {
        state.SkipWithError("script did not load");
        return;
    }
    double sum = 0;
    for (auto _ : state) {
        engine.ClearArgs();
        engine.AddNumberArg(1.5);
        engine.AddNumberArg(2.5);
        if (engine.CallFunction(u"add", 1) != 1) {
            state.SkipWithError("call failed");
            break;
        }
        sum += engine.ResultNumber();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(EngineCall);

void RawCall(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    if (luaL_dostring(L, kAddSource) != 0) {
        state.SkipWithError("script did not load");
        lua_close(L);
        return;
    }
    double sum = 0;
    for (auto _ : state) {
        lua_getglobal(L, "add");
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
BENCHMARK(RawCall);

// Shows the usual table and keeps the best time per benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            const auto found = best_.find(name);
            best_[name] = found == best_.end() ? time : std::min(found->second, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Best(const std::string& name) const
    {
        const auto found = best_.find(name);
        return found == best_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.Best("RawCall");
    if (raw > 0.0) std::printf("ratio script_call %.3f\n", reporter.Best("EngineCall") / raw);
    benchmark::Shutdown();
    return 0;
}
