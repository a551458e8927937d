// The golden trace: a short fixed battle through the menu, traced frame by frame, must give the
// trace whose hash is kept in battle_trace.hash. Any change of the game's behaviour shows here;
// after a change that is meant, the new hash goes into that file (and the commit says so).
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
const battle_run::Setup kGoldenBattle{20, 5, true, kFrames};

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
    if (actual != ExpectedHash()) {
        const std::filesystem::path out = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "battle_trace.txt";
        std::filesystem::create_directories(out.parent_path());
        std::ofstream(out) << traced.text;
        ADD_FAILURE() << "the trace's hash is " << actual << ", expected " << ExpectedHash() << "; the trace is in "
                      << out.string();
    }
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
