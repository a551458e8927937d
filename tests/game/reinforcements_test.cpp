/*
 * Tests UpdateReinforcements by setting the shared battle globals, calling it once or several
 * times, and reading back battleState, totalAlive, teamAlive, teamReserve, shipList and the
 * message panel. A team count of -1 marks a defeated team, which the call leaves in place and
 * leaves out of the total; any other count is cleared to 0 after each call. A team short of a
 * fifth of all ships on the field gets one squadron of squadronSize ships out of its reserve.
 * Frames of 33 ms or more send nothing and draw a notice instead. Notices only reach the panel
 * while its timer is 0.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "tests/game/game_test.h"

namespace {

// Clearing after the grab means the next picture holds only what was drawn in between, so two
// pictures can be compared directly.
std::vector<std::uint32_t> TakePicture()
{
    platform::PresentFrame(platform::PresentSync::Immediate);
    std::vector<std::uint32_t> picture = platform::headless::LastPresentedFrame();
    platform::ClearFrame();
    return picture;
}

// Reserves count squadrons for teams 1 to 4, and index 0 is unused. A frameTime of 16 keeps every
// test below the 33 ms hold-back limit unless the test raises it.
class ReinforcementsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        frameTime = 16;
        squadronSize = 5;
        teamReserve = {0, 5, 5, 5, 5};
    }

    void SetCounts(std::array<int, 4> counts)
    {
        // counts[0] goes to team 1. Index 0 of teamAlive is never written.
        for (int t = 1; t <= 4; ++t) teamAlive[t] = counts[t - 1];
    }

    // A nonzero timer marks the panel as busy, so the tests can check that reinforcement notices
    // neither overwrite this text nor wait to be shown later.
    void ShowOtherMessage()
    {
        messageLines[1] = "Order of Dominance:";
        messageTimer = 500;
    }
};

TEST_F(ReinforcementsTest, BattleIsOverWhenAtMostOneTeamHasShipsOnTheField)
{
    struct Case {
        std::array<int, 4> counts;
        int battleStateBefore;
        int battleStateAfter;
    };
    // A -1 count means no ships, so {5, 0, -1, 0} leaves one team on the field and ends the
    // battle. A state other than kBattleRuns is left unchanged.
    const Case cases[] = {
        {{3, 0, 0, 7}, kBattleRuns, kBattleRuns},   {{5, 0, -1, 0}, kBattleRuns, kBattleOver},
        {{0, 0, 0, 0}, kBattleRuns, kBattleOver},   {{1, 1, 1, 1}, kBattleRuns, kBattleRuns},
        {{0, 0, 0, 0}, kBattleLeave, kBattleLeave},  // the closing prompt already left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counts[0] << "," << c.counts[1] << "," << c.counts[2] << ","
                                        << c.counts[3]);
        SetCounts(c.counts);
        battleState = c.battleStateBefore;
        UpdateReinforcements();
        EXPECT_EQ(battleState, c.battleStateAfter);
    }
}

TEST_F(ReinforcementsTest, TotalCountsOnlyShipsOnTheField)
{
    // 5 + 0 + 3 = 8, and the -1 of team 3 is not subtracted.
    SetCounts({5, 0, -1, 3});
    UpdateReinforcements();
    EXPECT_EQ(totalAlive, 8);
}

TEST_F(ReinforcementsTest, FirstFrameSendsNothingAndClearsTheCounts)
{
    // With 20 ships the threshold is 4. No team is below it, so nothing is sent and no message is
    // posted.
    SetCounts({5, 5, 5, 5});
    UpdateReinforcements();
    EXPECT_EQ(totalAlive, 20);
    EXPECT_EQ(teamReserve, (TeamArray<int>{0, 5, 5, 5, 5}));
    EXPECT_EQ(teamAlive, (TeamArray<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(shipList.Empty());
    EXPECT_EQ(messageTimer, 0);
    EXPECT_EQ(battleState, kBattleRuns);
}

TEST_F(ReinforcementsTest, TeamShortOfAFifthOfAllShipsGetsOneSquadron)
{
    struct Case {
        int total;
        int threshold;
    };
    // The threshold is a fifth of the total, rounded down, but never below 1. For example, 24
    // gives 4, 25 gives 5 and 9 gives 1. Each total is tried with own one below the threshold and
    // at the threshold.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1},  {4, 1},  {5, 1},  {6, 1},
                          {7, 1}, {8, 1}, {9, 1}, {10, 2}, {24, 4}, {25, 5}, {100, 20}};
    for (const Case& c : cases) {
        for (int own : {c.threshold - 1, c.threshold}) {
            if (own > c.total) continue;
            SCOPED_TRACE(testing::Message() << "total " << c.total << ", own " << own);
            // A reserve of 3 drops to 2 when a squadron is sent, so no out-of-reserve notice
            // interferes.
            teamReserve = {0, 3, 0, 0, 0};
            // Teams 3 and 4 are marked defeated, so the total is own plus team 2's share.
            SetCounts({own, c.total - own, -1, -1});
            const std::size_t shipsBefore = shipList.Count();
            UpdateReinforcements();
            const bool sent = own < c.threshold;
            EXPECT_EQ(teamReserve[1], sent ? 2 : 3);
            EXPECT_EQ(shipList.Count(), shipsBefore + (sent ? 5u : 0u));
            EXPECT_EQ(teamAlive[1], 0);
        }
    }
}

TEST_F(ReinforcementsTest, EveryShortTeamGetsAtMostOneSquadronPerFrame)
{
    // The total is 24, so the threshold is 4. Teams 1 and 2 each get exactly one squadron of 5
    // ships, 10 in all, and teams 3 and 4 get none.
    SetCounts({0, 0, 12, 12});
    UpdateReinforcements();
    EXPECT_EQ(teamReserve, (TeamArray<int>{0, 4, 4, 5, 5}));
    EXPECT_EQ(shipList.Count(), 10u);
}

TEST_F(ReinforcementsTest, LastReserveSquadronIsAnnouncedOnceInTheSameCall)
{
    teamReserve[1] = 1;
    // The total of 12 gives a threshold of 2. Team 1 at 0 draws its last squadron, and the same
    // call posts the two-line notice.
    SetCounts({0, 4, 4, 4});
    UpdateReinforcements();
    EXPECT_EQ(teamReserve[1], 0);
    EXPECT_EQ(messageLines[1], "White team has no more ships");
    EXPECT_EQ(messageLines[2], "in reserve.");
}

TEST_F(ReinforcementsTest, FullStrengthMessageOfTheLastSquadronComesFirst)
{
    // Spawning for a team that holds all the strength posts the full-strength message. That
    // message takes the panel ahead of the out-of-reserve notice.
    teamStrength = {0, 100, 0, 0, 0};  // White draws from every design
    teamReserve[1] = 1;
    SetCounts({0, 4, 4, 4});
    UpdateReinforcements();
    EXPECT_EQ(teamReserve[1], 0);
    EXPECT_EQ(messageLines[1], "White team at full strength.");
}

TEST_F(ReinforcementsTest, OutOfReserveNoticeLostToABusyPanelIsNotPostedAgain)
{
    teamReserve[3] = 1;
    ShowOtherMessage();
    // Team 3 is short and uses its last squadron while the panel is busy. The notice is dropped.
    SetCounts({4, 4, 0, 4});
    UpdateReinforcements();
    EXPECT_EQ(teamReserve[3], 0);
    EXPECT_EQ(messageLines[1], "Order of Dominance:");

    messageTimer = 0;
    // Once the panel is free, the empty reserve does not bring the notice back and the timer stays
    // 0.
    SetCounts({4, 4, 5, 4});
    UpdateReinforcements();
    EXPECT_EQ(messageTimer, 0);
}

TEST_F(ReinforcementsTest, DefeatWaitsForAFreePanelThenMarksTheTeam)
{
    teamReserve[2] = 0;
    ShowOtherMessage();
    SetCounts({4, 0, 4, 4});
    // With no ships and no reserve, team 2 is only cleared to 0 while the panel is busy. It is
    // marked -1 once its defeat can be shown.
    UpdateReinforcements();
    EXPECT_EQ(teamAlive[2], 0);
    EXPECT_EQ(messageLines[1], "Order of Dominance:");

    SetCounts({4, 0, 4, 4});
    UpdateReinforcements();
    EXPECT_EQ(teamAlive[2], 0);

    messageTimer = 0;
    SetCounts({4, 0, 4, 4});
    UpdateReinforcements();
    EXPECT_EQ(messageLines[1], "Red team defeated.");
    EXPECT_EQ(messageLines[2], "");
    EXPECT_EQ(teamAlive[2], -1);

    messageTimer = 0;
    // The counts are set directly because SetCounts would overwrite team 2's -1 mark.
    teamAlive[1] = teamAlive[3] = teamAlive[4] = 4;
    UpdateReinforcements();
    EXPECT_EQ(messageTimer, 0);  // never announced again
    EXPECT_EQ(teamAlive[2], -1);
}

TEST_F(ReinforcementsTest, TwoDefeatsInOneFrameShowTheFirstAndMarkBoth)
{
    teamReserve[2] = 0;
    teamReserve[3] = 0;
    // Both teams are marked in the same call, but the panel shows only team 2's defeat, the lower
    // team number.
    SetCounts({4, 0, 0, 4});
    UpdateReinforcements();
    EXPECT_EQ(messageLines[1], "Red team defeated.");
    EXPECT_EQ(teamAlive[2], -1);
    EXPECT_EQ(teamAlive[3], -1);
}

TEST_F(ReinforcementsTest, SlowFramesHoldReinforcementsBack)
{
    teamReserve[4] = 0;
    SetCounts({6, 0, -1, 0});
    frameTime = 33.0f;
    // This scale and rotation are set so the test can check that the call leaves scale 1 and
    // rotation 0 in the draw state.
    platform::SetScale(2, 2);
    platform::SetRotation(45);
    UpdateReinforcements();

    // A slow frame still totals the field and decides the battle. It sends no squadrons, marks no
    // defeat and still clears the counts other than -1.
    EXPECT_EQ(battleState, kBattleOver);
    EXPECT_EQ(totalAlive, 6);
    EXPECT_EQ(teamAlive, (TeamArray<int>{0, 0, 0, -1, 0}));
    EXPECT_EQ(teamReserve, (TeamArray<int>{0, 5, 5, 5, 0}));
    EXPECT_TRUE(shipList.Empty());
    EXPECT_EQ(messageTimer, 0);  // no defeat of Blue in such a frame
    EXPECT_EQ(platform::CurrentDrawState().scaleX, 1.0f);
    EXPECT_EQ(platform::CurrentDrawState().rotation, 0.0f);
}

TEST_F(ReinforcementsTest, TurboFloorIsBelowTheCap)
{
    SetCounts({6, 0, 6, 6});
    // 32.9 ms is under the limit. Team 2 at 0 of 18 ships, with a threshold of 3, gets a squadron.
    frameTime = 32.9f;
    UpdateReinforcements();
    EXPECT_EQ(teamReserve[2], 4);
}

TEST_F(ReinforcementsTest, HoldBackNoticeIsDrawnAtTheBottomLeftInTheFramesState)
{
    // This blend and colour stay in force, so the notice shows them.
    platform::SetBlend(platform::kBlendLight);
    platform::SetColor(200, 180, 160);
    const std::vector<std::uint32_t> blank = TakePicture();

    frameTime = 32.9f;
    UpdateReinforcements();
    EXPECT_TRUE(TakePicture() == blank);

    frameTime = 33.0f;
    platform::SetScale(3, 1);
    UpdateReinforcements();
    const std::vector<std::uint32_t> drawn = TakePicture();
    EXPECT_FALSE(drawn == blank);

    // Drawing the text again with the state that the call left gives the identical picture. The
    // notice is therefore this text at (20, 580).
    platform::DrawText("Reinforcements Delayed (fps cap)", 20, 580);
    EXPECT_TRUE(drawn == TakePicture());
}

}  // namespace
