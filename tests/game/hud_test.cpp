/*
 * Tests for the heads-up display and the periodic team ranking message. Each HUD test draws with
 * DrawHeadsUpDisplay and captures the presented frame with TakePicture. It then compares that
 * capture to a reference that ExpectedPicture draws with explicit state, image and text calls. The
 * ranking tests set the team arrays and the ranking timer, then read the message lines that
 * UpdateTeamRanking writes.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/game_test.h"

namespace {

using Picture = std::vector<std::uint32_t>;

Picture TakePicture()
{
    // Clearing after the capture makes the next picture start from a blank frame, so the HUD
    // picture and its reference do not mix.
    platform::PresentFrame(platform::PresentSync::Immediate);
    Picture picture = platform::headless::LastPresentedFrame();
    platform::ClearFrame();
    return picture;
}

// A blank picture would equal a blank reference, so callers check this first.
bool AnythingDrawn(const Picture& picture)
{
    for (std::uint32_t pixel : picture) {
        if (pixel != 0) return true;
    }
    return false;
}

struct Label {
    std::string text;
    float x, y;
    int red, green, blue;
};

// What the heads-up display should look like: the image, then each text in its colour.
Picture ExpectedPicture(int image, int red, int green, int blue, const std::vector<Label>& labels)
{
    // Every draw setting is set here rather than inherited, so the reference does not depend on
    // state left by the code under test. The image colour is separate from the label colours.
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetAlpha(0.65f);
    platform::SetColor(red, green, blue);
    platform::DrawImage(image, 0, 0);
    for (const Label& label : labels) {
        platform::SetColor(label.red, label.green, label.blue);
        platform::DrawText(label.text, label.x, label.y);
    }
    return TakePicture();
}

// An uncompressed 24-bit TGA of white pixels, origin at the top left.
std::vector<std::uint8_t> WhiteTga(int width, int height)
{
    // Width and height are written low byte first: a width of 300 becomes 44 then 1.
    std::vector<std::uint8_t> bytes = {0,
                                       0,
                                       2,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(width),
                                       static_cast<std::uint8_t>(width >> 8),
                                       static_cast<std::uint8_t>(height),
                                       static_cast<std::uint8_t>(height >> 8),
                                       24,
                                       0x20};
    // Three bytes of 255 per pixel follow the 18-byte header, for example 3 × 300 × 90 = 81000
    // bytes.
    bytes.resize(bytes.size() + 3u * width * height, 255);
    return bytes;
}

class HudTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Strength equal to 10 and a reserve of 5 for every team make each team value read "5 [0]"
        // unless a test changes them.
        squadronSize = 10;
        teamStrength.fill(10);
        teamReserve = {0, 5, 5, 5, 5};
    }

    std::vector<Label> TeamLabels(const std::string& white, const std::string& red, const std::string& green,
                                  const std::string& blue)
    {
        // Names and values for White and Red sit on the left at x 15 and 85. Green and Blue have
        // their values at x 165 and their names further right. White and Green share row y 52, Red
        // and Blue row y 67.
        return {{"White", 15, 52, 255, 255, 255}, {white, 85, 52, 255, 255, 255}, {"Red", 15, 67, 255, 0, 0},
                {red, 85, 67, 255, 0, 0},         {"Green", 243, 52, 0, 255, 0},  {green, 165, 52, 0, 255, 0},
                {"Blue", 251, 67, 0, 0, 255},     {blue, 165, 67, 0, 0, 255}};
    }
};

TEST_F(HudTest, ShipCountIsCentredOnX148)
{
    struct Case {
        int count;
        float x;
    };
    // Centring on 148 moves the count left by 4 per extra digit: one digit at 144, two at 140,
    // three at 136.
    for (const Case c : {Case{0, 144}, Case{7, 144}, Case{12, 140}, Case{125, 136}}) {
        SCOPED_TRACE(c.count);
        totalAlive = c.count;
        platform::SetColor(255, 255, 255);
        DrawHeadsUpDisplay(0);
        const Picture drawn = TakePicture();
        ASSERT_TRUE(AnythingDrawn(drawn));
        std::vector<Label> labels = TeamLabels("5 [0]", "5 [0]", "5 [0]", "5 [0]");
        // The count goes first because the HUD draws it before the team labels, and the reference
        // must draw in the same order.
        labels.insert(labels.begin(), {std::to_string(c.count), c.x, 38, 255, 255, 255});
        EXPECT_TRUE(drawn == ExpectedPicture(0, 255, 255, 255, labels));
    }
}

TEST_F(HudTest, TeamValuesShowReserveAndATenthOfTheStrengthGained)
{
    teamReserve = {0, 3, 2, 0, 12};
    // Strength gained over 10, divided by 10 and truncated toward zero: +47.5 shows 4, -15 shows
    // -1, -5 shows 0, +100 shows 10.
    teamStrength = {0, 10 + 47.5f, 10 - 15, 10 - 5, 10 + 100};
    totalAlive = 20;
    DrawHeadsUpDisplay(0);
    const Picture drawn = TakePicture();
    std::vector<Label> labels = TeamLabels("3 [4]", "2 [-1]", "0 [0]", "12 [10]");
    labels.insert(labels.begin(), {"20", 140, 38, 255, 255, 255});
    EXPECT_TRUE(drawn == ExpectedPicture(0, 255, 255, 255, labels));
}

TEST_F(HudTest, ImageAndCountTakeTheColourLeftByTheStatisticsTable)
{
    const std::vector<std::uint8_t> tga = WhiteTga(300, 90);
    const int hud = platform::LoadImageFromMemory(tga);
    ASSERT_NE(hud, 0);
    totalAlive = 40;
    // The HUD must draw its image and count in this inherited colour, draw the teams in their own
    // colours, and leave white, alpha blending and 0.65 alpha in force afterwards.
    platform::SetColor(128, 128, 255);  // the table's Blue row
    DrawHeadsUpDisplay(hud);
    const platform::DrawState state = platform::CurrentDrawState();
    EXPECT_EQ(state.red, 255);
    EXPECT_EQ(state.green, 255);
    EXPECT_EQ(state.blue, 255);
    EXPECT_EQ(state.blend, platform::kBlendAlpha);
    EXPECT_EQ(state.alpha, 0.65f);

    const Picture drawn = TakePicture();
    std::vector<Label> labels = TeamLabels("5 [0]", "5 [0]", "5 [0]", "5 [0]");
    labels.insert(labels.begin(), {"40", 140, 38, 128, 128, 255});
    EXPECT_TRUE(drawn == ExpectedPicture(hud, 128, 128, 255, labels));
    // This guards against a reference that would match whatever the image colour is.
    EXPECT_FALSE(drawn == ExpectedPicture(hud, 255, 255, 255, labels));
}

class RankingTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A fixed 16 ms frame makes the timer arithmetic below exact.
        frameTime = 16;
        teamReserve = {0, 2, 2, 2, 2};
    }

    // Makes the ranking due in this call.
    void RankNow()
    {
        // One more 16 ms frame takes the timer past 30000, so this update posts the ranking.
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
    // Teams 1 to 4 are White, Red, Green, Blue. A higher reserve ranks first, then a team not at
    // -1 in teamAlive, then more tonnage killed, then the lower team number.
    const Case cases[] = {
        {"all equal", {0, 2, 2, 2, 2}, {}, {}, "White; Red; Green; Blue."},
        {"tonnage", {0, 2, 2, 2, 2}, {}, {0, 300, 500, 0, 0}, "Red; White; Green; Blue."},
        {"reserve beats tonnage", {0, 1, 1, 3, 1}, {}, {0, 900, 800, 0, 700}, "Green; White; Red; Blue."},
        {"defeated below still fighting",
         {0, 0, 0, 0, 0},
         {0, -1, 0, -1, 0},
         {0, 900, 100, 800, 0},
         "Red; Blue; White; Green."},
        {"reserve first even when defeated elsewhere",
         {0, 0, 1, 0, 0},
         {0, 0, 0, -1, -1},
         {0, 50, 0, 70, 0},
         "Red; White; Green; Blue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        teamReserve = c.reserve;
        teamAlive = c.alive;
        teamTonsKilled = c.tons;
        // Cleared so every case starts without a posted message, as the first one does.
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
    // Only team 1 has ships alive, so this frame marks the battle over and the ranking is titled
    // differently.
    UpdateReinforcements();  // finds the battle decided in this frame
    ASSERT_EQ(battleState, kBattleOver);
    RankNow();
    EXPECT_EQ(messageLines[1], "Battle Order:");
}

TEST_F(RankingTest, ComesInTheFirstFrameThatTheTimerExceedsThirtySeconds)
{
    int frames = 0;
    // The 5000 cap ends the loop if the ranking never comes.
    while (messageTimer == 0 && frames < 5000) {
        ++frames;
        UpdateTeamRanking();
        // 1875 × 16 = 30000 exactly, which must not post the ranking yet; the timer has to go
        // beyond 30000.
        if (frames == 1875) {
            EXPECT_EQ(rankingTimer, 30000.0f);
            EXPECT_EQ(messageTimer, 0);
        }
    }
    EXPECT_EQ(frames, 1876);
    EXPECT_EQ(rankingTimer, 0);  // the time beyond 30000 is not carried over
}

}  // namespace
