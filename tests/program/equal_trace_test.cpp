// Switches that only save work must leave the battle as it was, its trace byte for byte: the
// pure logic benchmark (bench_battle) runs its battles with every drawing call emptied
// (platform::SetDrawCallsEmptied): traced, an emptied run is the drawing run, for the golden
// battle and for a prepared battle of the benchmark's scaling table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "harness/battle_trace.h"
#include "harness/draw_hooks.h"
#include "platform/draw.h"

namespace {

struct Traced {
    int status = 0;
    std::string text;
    bool pictureKept = false;  // the headless backend kept a presented picture by the last frame
};

// The trace, and whether anything was presented (emptied, nothing is).
class TraceAndPicture : public battle_run::TraceObserver {
public:
    explicit TraceAndPicture(Traced& traced)
        : TraceObserver([&traced](std::string_view text) { traced.text += text; }), traced_(traced)
    {
    }
    void FrameEnd(int frame, const BattleLoopState& battle) override
    {
        TraceObserver::FrameEnd(frame, battle);
        traced_.pictureKept = !platform::headless::LastPresentedFrame().empty();
    }

private:
    Traced& traced_;
};

Traced Trace(const battle_run::Setup& setup, bool emptied)
{
    Traced traced;
    TraceAndPicture trace(traced);
    platform::SetDrawCallsEmptied(emptied);
    traced.status = battle_run::RunBattle(setup, trace);
    platform::SetDrawCallsEmptied(false);
    return traced;
}

// The first line where two traces part, with its number (1 up), or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b) return "";
    std::size_t at = 0;
    int line = 1;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i) {
        if (a[i] == '\n') {
            at = i + 1;
            ++line;
        }
    }
    auto lineAt = [at](const std::string& text) {
        return at >= text.size() ? std::string("(end)") : text.substr(at, text.find('\n', at) - at);
    };
    return "line " + std::to_string(line) + ": \"" + lineAt(a) + "\" against \"" + lineAt(b) + "\"";
}

// Four squadrons of 200, as the benchmark's scaling table prepares them, into the thick of it.
const battle_run::Setup kBattleOf800{200, 0, false, 250};

void ExpectSameTraceEmptied(const battle_run::Setup& setup)
{
    const Traced drawing = Trace(setup, false);
    const Traced emptied = Trace(setup, true);
    ASSERT_EQ(drawing.status, 0) << "the drawing run did not run its frames";
    ASSERT_EQ(emptied.status, 0) << "the emptied run did not run its frames";
    ASSERT_FALSE(drawing.text.empty());
    EXPECT_TRUE(drawing.pictureKept);
    EXPECT_FALSE(emptied.pictureKept) << "the emptied run presented pictures";
    EXPECT_EQ(FirstDifference(drawing.text, emptied.text), "");
}

TEST(EqualTraceTest, GoldenBattleEmptiedGivesTheDrawingRunsTrace)
{
    ExpectSameTraceEmptied({20, 5, true, 600});  // battle_trace_test's golden battle
}

TEST(EqualTraceTest, PreparedBattleOf800EmptiedGivesTheDrawingRunsTrace) { ExpectSameTraceEmptied(kBattleOf800); }

}  // namespace
