// The headless battle benchmark: the whole game, steered through the menu into the largest
// battle (squadrons of 50, 100 in reserve), in turbo mode on 16 ms virtual frames. Reports the
// real time of every battle frame, split into game logic, drawing (DrawImage, DrawText) and
// showing (PresentFrame, ClearFrame), with the records on the field and the allocations made;
// then the cost of the game logic against the number of ships (prepared battles).
//
//   bench_battle [--frames N] [--scaling-frames N] [--no-scaling] [--ships N] [--slowest N] [--trace FILE]
//
// --ships N runs only the prepared battle of N ships (for profiling); --slowest N lists the N
// slowest frames of the largest battle.
// With --trace the largest battle's trace goes to FILE ("-": standard output) and nothing is
// timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "harness/allocation_counter.h"
#include "harness/battle_run.h"
#include "harness/battle_trace.h"
#include "game/records.h"
#include "platform/draw.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Time inside the platform's drawing calls, by kind, during the current frame.
struct DrawTimes {
    double drawing = 0;  // DrawImage, DrawText
    double showing = 0;  // PresentFrame, ClearFrame
    Clock::time_point entered;
};
DrawTimes drawTimes;

void OnDrawCall(platform::DrawCall call, bool entering)
{
    const Clock::time_point now = Clock::now();
    if (entering) {
        drawTimes.entered = now;
        return;
    }
    const double spent = MicrosBetween(drawTimes.entered, now);
    if (call == platform::DrawCall::Image || call == platform::DrawCall::Text) {
        drawTimes.drawing += spent;
    } else {
        drawTimes.showing += spent;
    }
}

struct FrameSample {
    double total, logic, drawing, showing;  // microseconds
    std::size_t ships, lasers, particles;
    long allocations, records;  // every allocation, and the records created (one allocation each)
};

class TimingObserver : public battle_run::Observer {
public:
    explicit TimingObserver(int firstMeasured = 1) : firstMeasured_(firstMeasured) {}

    void Prepared(const std::vector<battle_run::InputEvent>&) override { platform::SetDrawHook(OnDrawCall); }

    void FrameStart(int frame, const BattleLoopState&) override
    {
        if (frame == firstMeasured_) cpuStart_ = ThreadCpuSeconds();
        drawTimes = {};
        allocationsBefore_ = allocation_counter::count;
        recordsBefore_ = RecordsCreated();
        allocation_counter::counting = true;
        start_ = Clock::now();
    }

    void FrameEnd(int frame, const BattleLoopState&) override
    {
        const Clock::time_point end = Clock::now();
        allocation_counter::counting = false;
        const long allocations = allocation_counter::count - allocationsBefore_;
        const long records = static_cast<long>(RecordsCreated() - recordsBefore_);
        if (frame < firstMeasured_) return;
        const double total = MicrosBetween(start_, end);
        samples.push_back({total, total - drawTimes.drawing - drawTimes.showing, drawTimes.drawing,
                           drawTimes.showing, shipList.Count(), laserList.Count(), explosionList.Count(),
                           allocations, records});
        cpuSeconds = ThreadCpuSeconds() - cpuStart_;
    }

    std::vector<FrameSample> samples;
    double cpuSeconds = 0;

private:
    int firstMeasured_;
    Clock::time_point start_;
    double cpuStart_ = 0;
    std::int64_t recordsBefore_ = 0;
    long allocationsBefore_ = 0;
};

struct Stats {
    double mean, p50, p99, max;
};

Stats StatsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    auto at = [&](double q) { return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))]; };
    return {sum / double(values.size()), at(0.5), at(0.99), values.back()};
}

template <class Field>
Stats StatsOf(const std::vector<FrameSample>& samples, Field field)
{
    std::vector<double> values;
    values.reserve(samples.size());
    for (const FrameSample& s : samples) values.push_back(double(field(s)));
    return StatsOf(std::move(values));
}

void PrintStatsRow(const char* name, const Stats& s, double scale, const char* unit)
{
    std::printf("  %-10s %10.3f %10.3f %10.3f %10.3f  %s\n", name, s.mean * scale, s.p50 * scale, s.p99 * scale,
                s.max * scale, unit);
}

// The frames that took longest, with their split (to tell a slow stage from a held-up thread).
void PrintSlowestFrames(const std::vector<FrameSample>& samples, int count)
{
    std::vector<std::size_t> order(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return samples[a].total > samples[b].total; });
    for (std::size_t k = 0; k < std::min(order.size(), std::size_t(std::max(count, 0))); ++k) {
        const FrameSample& f = samples[order[k]];
        std::printf("  slow frame %5zu: %7.3f ms, logic %7.3f, drawing %7.3f, showing %7.3f; %zu ships, %zu lasers, "
                    "%zu particles, %ld records created\n",
                    order[k] + 1, f.total * 1e-3, f.logic * 1e-3, f.drawing * 1e-3, f.showing * 1e-3, f.ships, f.lasers,
                    f.particles, f.records);
    }
}

int RunLargestBattle(int frames, int slowest)
{
    TimingObserver timing;
    const battle_run::Setup setup{50, 100, true, frames};
    const int status = battle_run::RunBattle(setup, timing);
    platform::SetDrawHook(nullptr);
    if (status != 0) {
        std::fprintf(stderr, "bench_battle: the largest battle did not run its %d frames\n", frames);
        return 1;
    }
    const std::vector<FrameSample>& s = timing.samples;
    std::printf("Largest battle: squadrons of 50, 100 in reserve, turbo mode, %d frames\n", frames);
    std::printf("  %-10s %10s %10s %10s %10s\n", "", "mean", "p50", "p99", "max");
    PrintStatsRow("frame", StatsOf(s, [](const FrameSample& f) { return f.total; }), 1e-3, "ms");
    PrintStatsRow("logic", StatsOf(s, [](const FrameSample& f) { return f.logic; }), 1e-3, "ms");
    PrintStatsRow("drawing", StatsOf(s, [](const FrameSample& f) { return f.drawing; }), 1e-3, "ms");
    PrintStatsRow("showing", StatsOf(s, [](const FrameSample& f) { return f.showing; }), 1e-3, "ms");
    PrintStatsRow("ships", StatsOf(s, [](const FrameSample& f) { return f.ships; }), 1, "");
    PrintStatsRow("lasers", StatsOf(s, [](const FrameSample& f) { return f.lasers; }), 1, "");
    PrintStatsRow("particles", StatsOf(s, [](const FrameSample& f) { return f.particles; }), 1, "");
    PrintStatsRow("records", StatsOf(s, [](const FrameSample& f) { return f.records; }), 1,
                  "allocations of records a frame");
    PrintStatsRow("other", StatsOf(s, [](const FrameSample& f) { return f.allocations - f.records; }), 1,
                  "other allocations a frame");
    PrintSlowestFrames(s, slowest);
    long other = 0;
    for (const FrameSample& f : s) other += f.allocations - f.records;
    std::printf("  thread CPU time %.3f ms a frame (the frames' wall time %.3f ms)\n",
                timing.cpuSeconds * 1e3 / double(s.size()),
                StatsOf(s, [](const FrameSample& f) { return f.total; }).mean * 1e-3);
    const Stats frame = StatsOf(s, [](const FrameSample& f) { return f.total; });
    std::printf("summary battle_frame_p99_ms %.3f\n", frame.p99 * 1e-3);
    std::printf("summary battle_frame_mean_ms %.3f\n", frame.mean * 1e-3);
    std::printf("summary battle_other_allocations %ld\n", other);
    return 0;
}

int RunScaling(int frames, const std::vector<int>& counts)
{
    // The first frames only bring the squadrons together; the measured ones follow.
    constexpr int kWarmUpFrames = 100;
    std::printf("\nGame logic against ships on the field (prepared battles: four squadrons of a quarter, "
                "none in reserve; frames %d to %d)\n",
                kWarmUpFrames, kWarmUpFrames + frames - 1);
    std::printf("  %6s %8s %8s %10s %12s %12s %8s\n", "ships", "on field", "lasers", "particles", "logic ms",
                "us a ship", "x 100");
    double base = 0;
    for (int count : counts) {
        TimingObserver timing(kWarmUpFrames);
        const battle_run::Setup setup{count / 4, 0, false, kWarmUpFrames + frames - 1};
        const int status = battle_run::RunBattle(setup, timing);
        platform::SetDrawHook(nullptr);
        if (status != 0) {
            std::fprintf(stderr, "bench_battle: the battle of %d ships did not run\n", count);
            return 1;
        }
        const std::vector<FrameSample>& s = timing.samples;
        const double logic = StatsOf(s, [](const FrameSample& f) { return f.logic; }).mean;
        const double ships = StatsOf(s, [](const FrameSample& f) { return f.ships; }).mean;
        if (base == 0) base = logic;
        std::printf("  %6d %8.0f %8.0f %10.0f %12.3f %12.3f %8.2f\n", count, ships,
                    StatsOf(s, [](const FrameSample& f) { return f.lasers; }).mean,
                    StatsOf(s, [](const FrameSample& f) { return f.particles; }).mean, logic * 1e-3, logic / ships,
                    logic / base);
        std::printf("summary logic_%d_ships_ms %.3f\n", count, logic * 1e-3);
        if (count == 800) std::printf("summary logic_800_over_100 %.2f\n", logic / base);
    }
    return 0;
}

int WriteTrace(int frames, const char* path)
{
    std::FILE* file = std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "bench_battle: cannot write %s\n", path);
        return 1;
    }
    battle_run::TraceObserver trace([file](std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); });
    const int status = battle_run::RunBattle({50, 100, true, frames}, trace);
    if (file != stdout) std::fclose(file);
    return status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 5000;
    int slowest = 0;
    int scalingFrames = 500;
    bool scaling = true;
    std::vector<int> shipCounts = {100, 200, 400, 800};
    bool largest = true;
    const char* tracePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--scaling-frames" && i + 1 < argc) {
            scalingFrames = std::atoi(argv[++i]);
        } else if (arg == "--ships" && i + 1 < argc) {
            shipCounts = {std::atoi(argv[++i])};
            largest = false;
        } else if (arg == "--slowest" && i + 1 < argc) {
            slowest = std::atoi(argv[++i]);
        } else if (arg == "--no-scaling") {
            scaling = false;
        } else if (arg == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_battle [--frames N] [--scaling-frames N] [--no-scaling] [--ships N] [--slowest N] [--trace FILE]\n");
            return 2;
        }
    }
    if (frames < 1 || scalingFrames < 1) return 2;
    if (tracePath) return WriteTrace(frames, tracePath);
    if (largest) {
        if (int status = RunLargestBattle(frames, slowest); status != 0) return status;
    }
    return scaling ? RunScaling(scalingFrames, shipCounts) : 0;
}
