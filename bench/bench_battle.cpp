// The headless battle benchmark: the whole game, steered through the menu into the largest
// battle (squadrons of 50, 100 in reserve), in turbo mode on 16 ms virtual frames. Reports the
// real time of every battle frame, split into drawing (DrawImage, DrawText), showing
// (PresentFrame, ClearFrame) and the rest, with the records on the field and the allocations
// made. Then the pure logic: the same battle with every drawing call emptied
// (platform::SetDrawCallsEmptied; the battle's trace stays the drawing run's, see
// tests/program/equal_trace_test.cpp), timed frame by frame with no hook, and its cost
// against the number of ships spawned (prepared battles).
//
//   bench_battle [--frames N] [--scaling-frames N] [--repeats N] [--no-scaling] [--pure-logic]
//                [--ships N] [--slowest N] [--trace FILE [--squadron-size N] [--reinforcements N]]
//
// --pure-logic leaves out the drawing run; --repeats N sets the rounds over the prepared battles
// (medians taken); --ships N runs only the prepared battle of N ships (for profiling); --slowest N
// lists the N slowest frames of the largest battle's drawing run.
// With --trace the largest battle's trace goes to FILE ("-": standard output) and nothing is
// timed (with --pure-logic, the trace of the emptied run); --squadron-size and --reinforcements
// choose another battle on the menu for it (a failing golden trace test names its battle's).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/allocation_counter.h"
#include "harness/battle_run.h"
#include "harness/battle_trace.h"
#include "game/records.h"
#include "harness/draw_hooks.h"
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
    double total, undrawn, drawing, showing;  // microseconds; undrawn: outside the draw calls
    std::size_t ships, lasers, particles;
    long allocations, records;  // every allocation, and the records created (one allocation each)
};

class TimingObserver : public battle_run::Observer {
public:
    // Drawing, the draw calls are timed through the hook; emptied, they return at once and
    // nothing but the frame is timed. Frames firstMeasured to lastFrame are measured; the
    // thread's CPU time is read at their start and at their end only (a reading costs some
    // tenths of a microsecond).
    TimingObserver(bool drawing, int firstMeasured, int lastFrame)
        : drawing_(drawing), firstMeasured_(firstMeasured), lastFrame_(lastFrame)
    {
    }

    void Prepared(const std::vector<battle_run::InputEvent>&) override
    {
        platform::SetDrawCallsEmptied(!drawing_);
        platform::SetDrawHook(drawing_ ? OnDrawCall : nullptr);
    }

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
        samples.push_back({total, total - drawTimes.drawing - drawTimes.showing, drawTimes.drawing, drawTimes.showing,
                           shipList.Count(), laserList.Count(), explosionList.Count(), allocations, records});
        if (frame == lastFrame_) cpuSeconds = ThreadCpuSeconds() - cpuStart_;
    }

    // The thread's CPU time a measured frame: the frame's cost without the time the thread
    // was not running (a shared machine's other work); it holds the observer's own few
    // instructions between frames.
    double CpuMicrosPerFrame() const { return samples.empty() ? 0 : cpuSeconds * 1e6 / double(samples.size()); }

    std::vector<FrameSample> samples;
    double cpuSeconds = 0;

private:
    bool drawing_;
    int firstMeasured_;
    int lastFrame_;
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
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return samples[a].total > samples[b].total; });
    for (std::size_t k = 0; k < std::min(order.size(), std::size_t(std::max(count, 0))); ++k) {
        const FrameSample& f = samples[order[k]];
        std::printf(
            "  slow frame %5zu: %7.3f ms, undrawn %7.3f, drawing %7.3f, showing %7.3f; %zu ships, %zu lasers, "
            "%zu particles, %ld records created\n",
            order[k] + 1, f.total * 1e-3, f.undrawn * 1e-3, f.drawing * 1e-3, f.showing * 1e-3, f.ships, f.lasers,
            f.particles, f.records);
    }
}

const battle_run::Setup kLargestBattle{50, 100, true, 0};

// What the two runs of the largest battle must agree on frame by frame (the trace test shows
// the whole state agrees; this catches a benchmark that ran some other battle).
bool SameBattle(const std::vector<FrameSample>& a, const std::vector<FrameSample>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].ships != b[i].ships || a[i].lasers != b[i].lasers || a[i].particles != b[i].particles ||
            a[i].records != b[i].records) {
            return false;
        }
    }
    return true;
}

// Runs the largest battle, drawing or emptied; false when it did not run its frames.
bool RunLargest(bool drawing, int frames, TimingObserver& timing)
{
    battle_run::Setup setup = kLargestBattle;
    setup.frames = frames;
    const int status = battle_run::RunBattle(setup, timing);
    platform::SetDrawHook(nullptr);
    platform::SetDrawCallsEmptied(false);
    if (status != 0) {
        std::fprintf(stderr, "bench_battle: the largest battle (%s) did not run its %d frames\n",
                     drawing ? "drawing" : "pure logic", frames);
    }
    return status == 0;
}

void PrintFieldRows(const std::vector<FrameSample>& s)
{
    PrintStatsRow("ships", StatsOf(s, [](const FrameSample& f) { return f.ships; }), 1, "");
    PrintStatsRow("lasers", StatsOf(s, [](const FrameSample& f) { return f.lasers; }), 1, "");
    PrintStatsRow("particles", StatsOf(s, [](const FrameSample& f) { return f.particles; }), 1, "");
}

int RunLargestBattle(int frames, int slowest, std::vector<FrameSample>& samples)
{
    TimingObserver timing(true, 1, frames);
    if (!RunLargest(true, frames, timing)) return 1;
    const std::vector<FrameSample>& s = timing.samples;
    std::printf("Largest battle: squadrons of 50, 100 in reserve, turbo mode, %d frames\n", frames);
    std::printf("  %-10s %10s %10s %10s %10s\n", "", "mean", "p50", "p99", "max");
    PrintStatsRow("frame", StatsOf(s, [](const FrameSample& f) { return f.total; }), 1e-3, "ms");
    PrintStatsRow("drawing", StatsOf(s, [](const FrameSample& f) { return f.drawing; }), 1e-3, "ms");
    PrintStatsRow("showing", StatsOf(s, [](const FrameSample& f) { return f.showing; }), 1e-3, "ms");
    PrintStatsRow("undrawn", StatsOf(s, [](const FrameSample& f) { return f.undrawn; }), 1e-3,
                  "ms: the frame outside draw calls, not the logic's cost (see below)");
    PrintFieldRows(s);
    PrintStatsRow("records", StatsOf(s, [](const FrameSample& f) { return f.records; }), 1,
                  "allocations of records a frame");
    PrintStatsRow("other", StatsOf(s, [](const FrameSample& f) { return f.allocations - f.records; }), 1,
                  "other allocations a frame");
    PrintSlowestFrames(s, slowest);
    long other = 0;
    for (const FrameSample& f : s) other += f.allocations - f.records;
    std::printf("  thread CPU time %.3f ms a frame (the frames' wall time %.3f ms)\n",
                timing.CpuMicrosPerFrame() * 1e-3,
                StatsOf(s, [](const FrameSample& f) { return f.total; }).mean * 1e-3);
    std::printf(
        "  (undrawn: frame time minus the time inside the draw calls; it holds the logic slowed by\n"
        "   the cache misses drawing leaves behind and the draw hook's own clock reads)\n");
    const Stats frame = StatsOf(s, [](const FrameSample& f) { return f.total; });
    std::printf("summary battle_frame_p99_ms %.3f\n", frame.p99 * 1e-3);
    std::printf("summary battle_frame_mean_ms %.3f\n", frame.mean * 1e-3);
    std::printf("summary battle_other_allocations %ld\n", other);
    samples = s;
    return 0;
}

// The same battle with every draw call emptied and no hook: the frame is the logic.
int RunLargestPureLogic(int frames, const std::vector<FrameSample>& drawn)
{
    TimingObserver timing(false, 1, frames);
    if (!RunLargest(false, frames, timing)) return 1;
    const std::vector<FrameSample>& s = timing.samples;
    std::printf("\nPure logic, largest battle: the same battle, every draw call returning at once, %d frames\n",
                frames);
    std::printf("  %-10s %10s %10s %10s %10s\n", "", "mean", "p50", "p99", "max");
    const Stats logic = StatsOf(s, [](const FrameSample& f) { return f.total; });
    PrintStatsRow("logic", logic, 1e-3, "ms");
    PrintFieldRows(s);
    if (!drawn.empty()) {
        if (!SameBattle(drawn, s)) {
            std::fprintf(stderr, "bench_battle: the pure logic run is not the drawing run's battle\n");
            return 1;
        }
        const double undrawn = StatsOf(drawn, [](const FrameSample& f) { return f.undrawn; }).mean;
        std::printf(
            "  ships, lasers, particles and records agree with the drawing run in every frame;\n"
            "  its undrawn time is %.2f x the pure logic (means)\n",
            undrawn / logic.mean);
    }
    std::printf("  thread CPU time %.3f ms a frame (the frames' wall time %.3f ms)\n",
                timing.CpuMicrosPerFrame() * 1e-3, logic.mean * 1e-3);
    std::printf("summary pure_logic_mean_ms %.3f\n", logic.mean * 1e-3);
    std::printf("summary pure_logic_cpu_ms %.3f\n", timing.CpuMicrosPerFrame() * 1e-3);
    std::printf("summary pure_logic_p50_ms %.3f\n", logic.p50 * 1e-3);
    std::printf("summary pure_logic_p99_ms %.3f\n", logic.p99 * 1e-3);
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Pure logic against ships spawned: `repeats` rounds over the prepared battles (so that a
// slow spell of a shared machine falls on every count alike), the median of each battle's
// mean frame taken.
int RunScaling(int frames, int repeats, const std::vector<int>& counts)
{
    // The first frames only bring the squadrons together; the measured ones follow.
    constexpr int kWarmUpFrames = 100;
    std::printf(
        "\nPure logic against ships spawned (prepared battles: four squadrons of a quarter, none in "
        "reserve;\nevery draw call returning at once; frames %d to %d; medians of %d run%s)\n",
        kWarmUpFrames, kWarmUpFrames + frames - 1, repeats, repeats == 1 ? "" : "s");
    struct Runs {
        std::vector<double> cpus, means, p50s, p99s;
        std::vector<FrameSample> last;
    };
    std::vector<Runs> runs(counts.size());
    for (int round = 0; round < repeats; ++round) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            TimingObserver timing(false, kWarmUpFrames, kWarmUpFrames + frames - 1);
            const battle_run::Setup setup{counts[i] / 4, 0, false, kWarmUpFrames + frames - 1};
            const int status = battle_run::RunBattle(setup, timing);
            platform::SetDrawCallsEmptied(false);
            if (status != 0) {
                std::fprintf(stderr, "bench_battle: the battle of %d ships did not run\n", counts[i]);
                return 1;
            }
            const Stats logic = StatsOf(timing.samples, [](const FrameSample& f) { return f.total; });
            runs[i].cpus.push_back(timing.CpuMicrosPerFrame());
            runs[i].means.push_back(logic.mean);
            runs[i].p50s.push_back(logic.p50);
            runs[i].p99s.push_back(logic.p99);
            runs[i].last = std::move(timing.samples);
        }
    }
    std::printf("  %6s %8s %7s %9s %9s %9s %9s %9s %9s %7s\n", "ships", "on field", "lasers", "particles", "logic ms",
                "wall ms", "p50 ms", "p99 ms", "us a ship", "x 100");
    const double base = Median(runs.front().cpus);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::vector<FrameSample>& s = runs[i].last;
        const double logic = Median(runs[i].cpus);
        const double ships = StatsOf(s, [](const FrameSample& f) { return f.ships; }).mean;
        std::printf("  %6d %8.0f %7.0f %9.0f %9.4f %9.4f %9.4f %9.4f %9.3f %7.2f\n", counts[i], ships,
                    StatsOf(s, [](const FrameSample& f) { return f.lasers; }).mean,
                    StatsOf(s, [](const FrameSample& f) { return f.particles; }).mean, logic * 1e-3,
                    Median(runs[i].means) * 1e-3, Median(runs[i].p50s) * 1e-3, Median(runs[i].p99s) * 1e-3,
                    logic / ships, logic / base);
    }
    std::printf(
        "  (logic ms: the thread's CPU time a frame, which leaves out the time other work held the core;\n"
        "   wall ms: the mean frame's real time; p50, p99 of the frames' real time; x 100: logic against\n"
        "   the first battle listed)\n");
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::printf("summary pure_logic_%d_ships_ms %.4f\n", counts[i], Median(runs[i].cpus) * 1e-3);
    }
    return 0;
}

int WriteTrace(const battle_run::Setup& setup, bool drawing, const char* path)
{
    std::FILE* file = std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "bench_battle: cannot write %s\n", path);
        return 1;
    }
    battle_run::TraceObserver trace([file](std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); });
    platform::SetDrawCallsEmptied(!drawing);
    int status = 1;
    try {
        status = battle_run::RunBattle(setup, trace);
    } catch (const std::invalid_argument& error) {  // a setting the menu does not offer
        std::fprintf(stderr, "bench_battle: %s\n", error.what());
    }
    platform::SetDrawCallsEmptied(false);
    if (file != stdout) std::fclose(file);
    return status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 5000;
    int slowest = 0;
    int scalingFrames = 500;
    int repeats = 3;
    bool scaling = true;
    bool drawing = true;
    std::vector<int> shipCounts = {100, 200, 400, 800, 1600};
    bool largest = true;
    const char* tracePath = nullptr;
    battle_run::Setup traced = kLargestBattle;
    bool tracedChosen = false;
    const char* usage =
        "usage: bench_battle [--frames N] [--scaling-frames N] [--repeats N] [--no-scaling] [--pure-logic] "
        "[--ships N] [--slowest N] [--trace FILE [--squadron-size N] [--reinforcements N]]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--scaling-frames" && i + 1 < argc) {
            scalingFrames = std::atoi(argv[++i]);
        } else if (arg == "--repeats" && i + 1 < argc) {
            repeats = std::atoi(argv[++i]);
        } else if (arg == "--ships" && i + 1 < argc) {
            shipCounts = {std::atoi(argv[++i])};
            largest = false;
        } else if (arg == "--slowest" && i + 1 < argc) {
            slowest = std::atoi(argv[++i]);
        } else if (arg == "--no-scaling") {
            scaling = false;
        } else if (arg == "--pure-logic") {
            drawing = false;
        } else if (arg == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else if (arg == "--squadron-size" && i + 1 < argc) {
            traced.squadronSize = std::atoi(argv[++i]);
            tracedChosen = true;
        } else if (arg == "--reinforcements" && i + 1 < argc) {
            traced.reinforcements = std::atoi(argv[++i]);
            tracedChosen = true;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (frames < 1 || scalingFrames < 1 || repeats < 1) return 2;
    if (tracedChosen && !tracePath) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (tracePath) {
        traced.frames = frames;
        return WriteTrace(traced, drawing, tracePath);
    }
    if (largest) {
        std::vector<FrameSample> drawn;
        if (drawing) {
            if (int status = RunLargestBattle(frames, slowest, drawn); status != 0) return status;
        }
        if (int status = RunLargestPureLogic(frames, drawn); status != 0) return status;
    }
    return scaling ? RunScaling(scalingFrames, repeats, shipCounts) : 0;
}
