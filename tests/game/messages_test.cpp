/*
 * Tests the message panel by setting its shared globals (messageLines, messageTimer, frameTime)
 * directly and then calling ShowMessage, SetTeamName or UpdateMessagePanel. The cases check that a
 * new message is refused while the timer runs, how team numbers map to names, and the alpha curve
 * as the timer advances. They also check that the "Battle Order:" ranking is held while other
 * rankings end, and where the panel's ink lands on an 800 x 600 frame.
 */
#include "platform/draw.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

using MessagesTest = GameTest;

// The fade is read back from the draw state, so no frame has to be presented to check it.
float CurrentAlpha() { return platform::CurrentDrawState().alpha; }

TEST_F(MessagesTest, ShowMessagePutsUpTheLinesAndDropsASecondMessage)
{
    ShowMessage("Red team at full strength.", "");
    ShowMessage("White team has no more ships", "in reserve.");
    EXPECT_EQ(messageLines[1], "Red team at full strength.");
    EXPECT_EQ(messageLines[2], "");
    // A started message leaves the timer at 0.1, not zero, and the second call is expected to
    // change nothing.
    EXPECT_EQ(messageTimer, 0.1f);

    messageTimer = 0;  // the first message has ended
    ShowMessage("White team has no more ships", "in reserve.");
    EXPECT_EQ(messageLines[1], "White team has no more ships");
    EXPECT_EQ(messageLines[2], "in reserve.");
}

TEST_F(MessagesTest, SetTeamNameNamesTheFourTeamsAndIgnoresOtherNumbers)
{
    const struct {
        int team;
        const char* name;
    } cases[] = {{1, "White"}, {2, "Red"}, {3, "Green"}, {4, "Blue"}, {0, "Blue"}, {5, "Blue"}, {-1, "Blue"}};
    for (const auto& c : cases) {
        SetTeamName(c.team);
        EXPECT_EQ(teamNameText, c.name) << "team " << c.team;
    }
}

TEST_F(MessagesTest, AlphaRisesHoldsAndFallsOverTenSecondsAtTwentyMsFrames)
{
    frameTime = 20;
    ShowMessage("Order of Dominance:", "White; Red; Green; Blue.");
    std::vector<float> alphas;
    float lastTimer = 0;
    // Ten seconds at 20 ms is about 500 frames, so the 1000 cap only stops a message that never
    // ends.
    while (messageTimer != 0 && alphas.size() < 1000) {
        lastTimer = messageTimer;
        UpdateMessagePanel();
        alphas.push_back(CurrentAlpha());
    }
    ASSERT_LT(alphas.size(), 1000u) << "the message never ended";
    // These values fit alpha = timer / 1000, capped at 0.65. The first frame gives (0.1 + 20) /
    // 1000 = 0.0201, frame 32 gives 0.6401, and frame 33 (660.1) is capped.
    EXPECT_FLOAT_EQ(alphas[0], 0.0201f);
    EXPECT_LT(alphas[31], 0.65f);
    EXPECT_EQ(alphas[32], 0.65f) << "the 33rd frame reaches the hold";
    EXPECT_EQ(alphas.back(), 0.0f);
    // It ends in the frame in which t first exceeds 10000.
    EXPECT_GT(static_cast<double>(lastTimer) + 20.0, 10000.0);
    EXPECT_LE(static_cast<double>(lastTimer), 10000.0);

    // Rising, holding at 0.65, then falling, never above the hold.
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], 0.65f);
    // fadeStart skips the rise and then the hold, so that only the fall is checked for strictly
    // falling alphas.
    std::size_t fadeStart = 0;
    while (alphas[fadeStart] < 0.65f) ++fadeStart;
    while (alphas[fadeStart] == 0.65f) ++fadeStart;
    for (std::size_t i = fadeStart + 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
}

TEST_F(MessagesTest, AtExactlyTenSecondsTheMessageShowsAtAlphaZeroForOneMoreFrame)
{
    messageLines[1] = "Order of Dominance:";
    // 9990 + 10 lands exactly on 10000, which is not past the end, so one frame at alpha 0
    // remains.
    messageTimer = 9990;
    frameTime = 10;
    UpdateMessagePanel();
    EXPECT_EQ(messageTimer, 10000.0f);
    EXPECT_EQ(CurrentAlpha(), 0.0f);
    UpdateMessagePanel();
    EXPECT_EQ(messageTimer, 0.0f);
}

TEST_F(MessagesTest, TheFinalBattleOrderIsHeldWhileOtherRankingsEnd)
{
    frameTime = 20;
    platform::SetAlpha(0.65f);
    messageLines[1] = "Battle Order:";
    messageTimer = 9340;
    UpdateMessagePanel();
    // Instead of advancing to 9360, the timer is expected to be put back to 1050 with alpha kept
    // at 0.65.
    EXPECT_EQ(messageTimer, 1050.0f);
    EXPECT_EQ(CurrentAlpha(), 0.65f);

    // Held for a minute of frames, it never ends.
    for (int frame = 0; frame < 3000; ++frame) UpdateMessagePanel();
    EXPECT_GT(messageTimer, 0.0f);
    ShowMessage("Red team has been defeated.", "");
    EXPECT_EQ(messageLines[1], "Battle Order:");

    // With any other heading, 9990 + 20 passes 10000, so the message ends in that frame.
    messageLines[1] = "Order of Dominance:";
    messageTimer = 9990;
    UpdateMessagePanel();
    EXPECT_EQ(messageTimer, 0.0f);
}

TEST_F(MessagesTest, ThePanelKeepsToTheBottomRightCorner)
{
    platform::SetBlend(platform::kBlendAlpha);
    frameTime = 20;
    messageLines[1] = "First";
    messageLines[2] = "Second";
    messageTimer = 5000;
    UpdateMessagePanel();
    const auto frame = probe::PresentAndGrab();
    // The lines start at (505, 530) and (505, 550) at 800 x 600; five and six characters wide.
    EXPECT_TRUE(probe::AnyInk(frame, 505, 530, 545, 546));
    EXPECT_TRUE(probe::AnyInk(frame, 505, 550, 553, 566));
    // Nothing may be drawn above the first line's top or left of its start.
    EXPECT_FALSE(probe::AnyInk(frame, 0, 0, 800, 529));
    EXPECT_FALSE(probe::AnyInk(frame, 0, 0, 504, 600));
    probe::SaveOnFailure(frame, "message_panel");
}

}  // namespace
