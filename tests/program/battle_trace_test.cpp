// The golden trace: a short fixed battle through the menu, traced frame by frame, must give the
// trace whose hash is kept in battle_trace.hash. Any change of the game's behaviour shows here;
// after a change that is meant, the new hash goes into that file (and the commit says so). A
// test that fails leaves its trace in the build folder and says how bench_battle makes the kept
// one at an earlier commit, to diff the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/battle_trace.h"
#include "harness/game_hooks.h"

namespace {

constexpr int kFrames = 600;
constexpr battle_run::Setup kGoldenBattle{20, 5, true, kFrames};
static_assert(kGoldenBattle.throughMenu, "bench_battle --trace chooses its battle on the menu");

std::uint64_t Fnv1a64(std::string_view text, std::uint64_t hash = 14695981039346656037ull)
{
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string HexOf(std::uint64_t value)
{
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

std::string ExpectedHash()
{
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "battle_trace.hash";
    std::ifstream in(file);
    std::string name, hash;
    in >> name >> hash;
    return name == "fnv1a64" ? hash : "unreadable " + file.string();
}

struct Traced {
    int status = 0;
    std::string text;
};

Traced TraceGoldenBattle()
{
    Traced traced;
    battle_run::TraceObserver trace([&](std::string_view text) { traced.text += text; });
    traced.status = battle_run::RunBattle(kGoldenBattle, trace);
    return traced;
}

int CountLines(const std::string& text, std::string_view start)
{
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        count += std::string_view(text).substr(at, end - at).starts_with(start);
        at = end + 1;
    }
    return count;
}

// The sum of the teams' reserves in the last snapshot.
int ReservesLeftAtTheEnd(const std::string& text)
{
    std::istringstream last(text.substr(text.rfind("\nframe ")));
    int reserves = 0;
    for (std::string line; std::getline(last, line);) {
        std::istringstream record(line);
        std::string kind;
        int team = 0, alive = 0, reserve = 0;
        float strength = 0;
        record >> kind >> team >> alive >> strength >> reserve;
        if (kind == "team") reserves += reserve;
    }
    return reserves;
}

// Where a failing test leaves the trace it made: one file a test, as ctest runs them side by side.
std::filesystem::path TraceFileOfThisTest()
{
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "battle_trace" / (test + ".txt");
}

// Each test here, whatever it switches, must give the kept trace: the golden battle's trace at
// an earlier commit is what any of them compares with.
std::string HowToCompareWithAnEarlierCommit(const std::filesystem::path& trace)
{
    const std::string kept = "/tmp/kept-trace";
    std::ostringstream how;
    how << "To make the kept trace at an earlier commit <commit> and compare the two:\n"
        << "  git worktree add " << kept << " <commit>\n"
        << "  cmake -S " << kept << " -B " << kept << "/build && cmake --build " << kept
        << "/build --target bench_battle\n"
        << "  " << kept << "/build/bench/bench_battle --squadron-size " << kGoldenBattle.squadronSize
        << " --reinforcements " << kGoldenBattle.reinforcements << " --frames " << kGoldenBattle.frames << " --trace "
        << kept << ".txt\n"
        << "  diff " << kept << ".txt " << trace.string() << "\n"
        << "(Where bench_battle has no --squadron-size, put another hash into tests/program/battle_trace.hash\n"
        << "there and run this test in that build: it fails and leaves that commit's trace in its build folder.)";
    return how.str();
}

void ExpectKeptTrace()
{
    const Traced traced = TraceGoldenBattle();
    ASSERT_EQ(traced.status, 0) << "the battle did not run its frames";

    // The battle must keep covering what matters: fire, hits, deaths, destroyed ships still
    // referred to, and a reinforcement squadron.
    EXPECT_EQ(CountLines(traced.text, "frame "), 2 * kFrames);
    EXPECT_GT(CountLines(traced.text, "laser "), 0);
    EXPECT_GT(CountLines(traced.text, "particle "), 0);
    EXPECT_GT(CountLines(traced.text, "oldship "), 0);
    EXPECT_LT(ReservesLeftAtTheEnd(traced.text), 4 * kGoldenBattle.reinforcements);
    // What the frames played and heard: shots, hits, bangs with their rates, the music asked
    // once a frame, and the set-up's clock readings in the header.
    EXPECT_TRUE(traced.text.starts_with("trace 2\nframestep 16\n"));
    EXPECT_EQ(CountLines(traced.text, "setupclock "), 1);
    EXPECT_GT(CountLines(traced.text, "sound at "), 0);
    EXPECT_GT(CountLines(traced.text, "sound loud "), 0);
    EXPECT_EQ(CountLines(traced.text, "rate "), CountLines(traced.text, "sound loud "));
    EXPECT_EQ(CountLines(traced.text, "musicplaying 1"), kFrames);

    const std::string actual = HexOf(Fnv1a64(traced.text));
    const std::filesystem::path out = TraceFileOfThisTest();
    if (actual == ExpectedHash()) {
        std::filesystem::remove(out);  // what an earlier failure left is no longer this build's trace
        return;
    }
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary) << traced.text;
    ADD_FAILURE() << "the trace's hash is " << actual << ", expected " << ExpectedHash() << "; this run's trace is in "
                  << out.string() << "\n"
                  << HowToCompareWithAnEarlierCommit(out);
}

TEST(BattleTraceTest, GoldenBattleGivesTheKeptTrace)
{
    ASSERT_TRUE(LaserGridEnabled());
    ExpectKeptTrace();
}

// The laser grid only saves work: walking every laser for every ship gives the same battle.
TEST(BattleTraceTest, PlainLaserWalkGivesTheKeptTrace)
{
    SetLaserGridEnabled(false);
    ExpectKeptTrace();
    SetLaserGridEnabled(true);
}

}  // namespace
