// The trace writes every float so that it reads back to the same bits, refers to ships by id,
// and lists the ships that have left shipList while something still refers to them.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "harness/trace.h"
#include "tests/game/game_test.h"

namespace {

class TraceTest : public GameTest {
protected:
    // Writes the trace of frame 1 with a default loop state and nothing heard in the frame.
    std::string Snapshot()
    {
        std::string out;
        AppendTraceSnapshot(out, 1, true, BattleLoopState{}, {});
        return out;
    }

    // The values of the first record of this kind whose first value is this id.
    static std::vector<std::string> RecordOf(const std::string& trace, const std::string& kind, std::int64_t id)
    {
        // Reads the trace line by line; the first word of a line is the record's kind and the
        // remaining words are its values. A record whose first value is another id is skipped, and
        // an empty result means there is no such record.
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream record(line);
            std::vector<std::string> values;
            std::string word;
            record >> word;
            if (word != kind) continue;
            while (record >> word) values.push_back(word);
            if (!values.empty() && values[0] == std::to_string(id)) return values;
        }
        return {};
    }

    static bool SameBits(const std::string& text, float expected)
    {
        // Compares the bits, not the values, so -0.0 is told apart from 0.0 and infinity compares
        // as itself.
        const float read = std::strtof(text.c_str(), nullptr);
        return std::memcmp(&read, &expected, sizeof read) == 0;
    }
};

TEST_F(TraceTest, FloatsReadBackToTheSameBits)
{
    // Each field set here is a float that is hard to print so it reads back to the same bits: a
    // subnormal, negative zero, the largest float, the negative of the smallest normal one, a
    // third, and infinity.
    TShip* ship = AddShip(2, 0.1f, 1e-40f);  // a subnormal
    ship->angle = -0.0f;
    ship->speed = std::numeric_limits<float>::max();
    ship->turnSpeed = -std::numeric_limits<float>::min();
    ship->pushVX = 1.0f / 3.0f;
    ship->fadeIn = std::numeric_limits<float>::infinity();

    const std::vector<std::string> values = RecordOf(Snapshot(), "ship", ship->id);
    // The position of each field in the record is fixed: x is value 3, y value 4, and fadeIn the
    // last, value 24.
    ASSERT_EQ(values.size(), 25u) << "the id and 24 fields";
    EXPECT_TRUE(SameBits(values[3], ship->x)) << values[3];
    EXPECT_TRUE(SameBits(values[4], ship->y)) << values[4];
    EXPECT_TRUE(SameBits(values[5], ship->angle)) << values[5];
    EXPECT_TRUE(SameBits(values[7], ship->speed)) << values[7];
    EXPECT_TRUE(SameBits(values[10], ship->turnSpeed)) << values[10];
    EXPECT_TRUE(SameBits(values[16], ship->pushVX)) << values[16];
    EXPECT_TRUE(SameBits(values[24], ship->fadeIn)) << values[24];
}

TEST_F(TraceTest, RemovedShipsAppearWhileReferredTo)
{
    TShip* hunter = AddShip(1, 10, 10);
    TShip* hunted = AddShip(2, 20, 20);
    TShip* firer = AddShip(3, 30, 30);
    // Only a removed ship refers to this one, so its record shows that references are followed
    // from ships that are themselves removed.
    TShip* chained = AddShip(4, 40, 40);  // reached only through the hunted ship's target
    TShip* forgotten = AddShip(4, 50, 50);
    hunter->target = hunted;
    hunted->target = chained;
    TLaser* laser = NewLaser();
    laser->owner = firer;
    laserList.Append(laser);
    // The hunter alone stays in shipList; the forgotten ship is removed with nothing referring to
    // it.
    for (TShip* ship : {hunted, firer, chained, forgotten}) RemoveShip(ship);

    const std::string trace = Snapshot();
    const std::vector<std::string> hunterRecord = RecordOf(trace, "ship", hunter->id);
    ASSERT_EQ(hunterRecord.size(), 25u);
    EXPECT_EQ(hunterRecord[12], std::to_string(hunted->id)) << "the target as an id";
    EXPECT_EQ(RecordOf(trace, "laser", laser->id).at(2), std::to_string(firer->id)) << "the owner as an id";
    EXPECT_FALSE(RecordOf(trace, "oldship", hunted->id).empty());
    EXPECT_FALSE(RecordOf(trace, "oldship", firer->id).empty());
    EXPECT_FALSE(RecordOf(trace, "oldship", chained->id).empty());
    EXPECT_TRUE(RecordOf(trace, "oldship", forgotten->id).empty()) << "nothing refers to it";
    // The newlines on both sides make this match a whole line only.
    EXPECT_NE(trace.find("\ncounts 1 1 0 3\n"), std::string::npos);
}

TEST_F(TraceTest, WhatTheFrameHeardIsListedInOrderAfterItsClockReadings)
{
    AddShip(1, 0, 0);
    AddShip(2, 0, 0);
    const std::int64_t readings[] = {5, 6};
    const SoundEvent sounds[] = {
        SoundStart{SoundCall::PlayLoudSoundAt, 7, -3, 1200, 1.5f, 9},
        ChannelRate{9, 0.8333333f},
        SoundStart{SoundCall::Music, 4, 0, 0, 1.0f, 10},
        SoundStart{SoundCall::PlaySoundAt, 2, 5, 6, 0.25f, 11},
    };
    const int answers[] = {0};
    std::string trace;
    // Frame 4 with the clock readings, sounds and music answers this frame heard, given in the
    // order the trace must list them.
    AppendTraceSnapshot(trace, 4, false, BattleLoopState{}, {readings, sounds, answers});

    // A start record writes the sound, the channel and the volume before the position, and the
    // music record has no position. The rate is written as 0.8333333, so a float that the short
    // decimal rounds to must read back the same.
    EXPECT_TRUE(
        trace.starts_with("frame 4 end\n"
                          "clock 5 6\n"
                          "sound loud 7 9 1.5 -3 1200\n"
                          "rate 9 0.8333333\n"
                          "sound music 4 10 1\n"
                          "sound at 2 11 0.25 5 6\n"
                          "musicplaying 0\n"
                          "now "))
        << trace.substr(0, 200);
    // With the two ships added here, the next record gets id 3.
    EXPECT_NE(trace.find("\nrecordid 3\n"), std::string::npos) << "the id the next record gets";
}

}  // namespace
