#include "tests/game/game_test.h"

namespace {

class RankingTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        frameTime = 16;
        teamReserve = {0, 2, 2, 2, 2};
    }

    // Makes the ranking due in this call.
    void RankNow()
    {
        rankingTimer = 30000;
        UpdateTeamRanking();
    }
};

TEST_F(RankingTest, OrderFollowsReserveThenStillFightingThenTonnageThenTeamNumber)
{
    struct Case {
        const char* name;
        TeamArray<int> reserve, alive, tons;
        const char* order;
    };
    const Case cases[] = {
        {"all equal", {0, 2, 2, 2, 2}, {}, {}, "White; Red; Green; Blue."},
        {"tonnage", {0, 2, 2, 2, 2}, {}, {0, 300, 500, 0, 0}, "Red; White; Green; Blue."},
        {"reserve beats tonnage", {0, 1, 1, 3, 1}, {}, {0, 900, 800, 0, 700},
         "Green; White; Red; Blue."},
        {"defeated below still fighting", {0, 0, 0, 0, 0}, {0, -1, 0, -1, 0},
         {0, 900, 100, 800, 0}, "Red; Blue; White; Green."},
        {"reserve first even when defeated elsewhere", {0, 0, 1, 0, 0}, {0, 0, 0, -1, -1},
         {0, 50, 0, 70, 0}, "Red; White; Green; Blue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        teamReserve = c.reserve;
        teamAlive = c.alive;
        teamTonsKilled = c.tons;
        messageTimer = 0;
        RankNow();
        EXPECT_EQ(messageLines[1], "Order of Dominance:");
        EXPECT_EQ(messageLines[2], c.order);
        EXPECT_EQ(rankingTimer, 0);
    }
}

TEST_F(RankingTest, RankingMadeAfterTheBattleIsOverIsTheBattleOrder)
{
    teamAlive = {0, 5, 0, 0, 0};
    UpdateReinforcements();  // finds the battle decided in this frame
    ASSERT_EQ(battleState, 1);
    RankNow();
    EXPECT_EQ(messageLines[1], "Battle Order:");
}

TEST_F(RankingTest, ComesInTheFirstFrameThatTheTimerExceedsThirtySeconds)
{
    int frames = 0;
    while (messageTimer == 0 && frames < 5000) {
        ++frames;
        UpdateTeamRanking();
        if (frames == 1875) {
            EXPECT_EQ(rankingTimer, 30000.0f);
            EXPECT_EQ(messageTimer, 0);
        }
    }
    EXPECT_EQ(frames, 1876);
    EXPECT_EQ(rankingTimer, 0);  // the time beyond 30000 is not carried over
}

}  // namespace
