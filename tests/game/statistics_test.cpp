/*
 * Checks the drawing of the battle statistics against a reference frame drawn with plain platform
 * calls. ExpectedPicture redraws each expected cell as a black shadow one pixel down and right,
 * then the text in its colour; its frame is compared with DrawBattleStatistics' frame one pixel at
 * a time. Both draw into a cleared frame and read it back with PresentAndGrab, so one call's
 * picture cannot leak into the other. Further tests check the draw state the table leaves behind,
 * and, for each battle state, whether the closing prompt is drawn and whether Enter leaves the
 * battle.
 */
#include <array>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

// One piece of text in the table: its top-left position and the colour of the text itself.
struct Cell {
    const char* text;
    int x, y;
    int red, green, blue;
};

// Draws the cells the way a shadowed text looks: black one pixel down and right, then the colour.
std::vector<std::uint32_t> ExpectedPicture(const std::vector<Cell>& cells)
{
    platform::ClearFrame();
    // The table is drawn with mask blending, so the reference is drawn the same way.
    platform::SetBlend(platform::kBlendMask);
    for (const Cell& cell : cells) {
        platform::SetColor(0, 0, 0);
        // The shadow comes first so that the coloured text covers it where the two overlap.
        platform::DrawText(cell.text, static_cast<float>(cell.x + 1), static_cast<float>(cell.y + 1));
        platform::SetColor(cell.red, cell.green, cell.blue);
        platform::DrawText(cell.text, static_cast<float>(cell.x), static_cast<float>(cell.y));
    }
    return probe::PresentAndGrab();
}

class StatisticsTest : public GameTest {
protected:
    // Gives the player and each team distinct values, so a number in the wrong cell shows. Team 2,
    // for example, gets alive -1, kills 20, deaths 2, tons killed 2000 and tons lost 50, which is
    // the Red row below.
    void FillCounters()
    {
        playerAlive = 1;
        playerKills = 3;
        playerDeaths = 2;
        playerTonsKilled = 150;
        playerTonsLost = 75;
        // Index 0 is never read; the values include 0 and -1 so the table must print them as they
        // are.
        const int alive[5] = {0, 12, -1, 0, 7};
        for (int t = 1; t <= 4; ++t) {
            teamAlive[t] = alive[t];
            teamKills[t] = 10 * t;
            teamDeaths[t] = t;
            teamTonsKilled[t] = 1000 * t;
            teamTonsLost[t] = 25 * t;
        }
    }

    // Draws the table into a clean frame and returns the picture.
    std::vector<std::uint32_t> DrawTable()
    {
        platform::ClearFrame();
        DrawBattleStatistics();
        return probe::PresentAndGrab();
    }
};

TEST_F(StatisticsTest, ShadowedTextHasABlackShadowOnePixelDownAndRight)
{
    // The pixels the text and its shadow would cover alone, so each pixel of the result can be
    // judged by which of the two covers it.
    const auto text = probe::InkOf("Kills", 100, 50);
    const auto shadow = probe::InkOf("Kills", 101, 51);
    const int white = platform::LoadImageFromMemory(probe::SolidTga(8, 8, 0xFFFFFF), platform::kImagePlain);
    platform::SetBlend(platform::kBlendSolid);
    // An 8 x 8 image scaled by 100 covers the whole frame in white, so a black shadow stands out
    // from the background.
    platform::SetScale(100, 100);
    platform::DrawImage(white, 0, 0);
    platform::SetScale(1, 1);
    platform::SetBlend(platform::kBlendMask);
    DrawShadowedText("Kills", 100, 50, 255, 0, 0);
    const auto picture = probe::PresentAndGrab();
    int wrong = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // Text wins over shadow: a pixel covered by both must be red, a pixel covered by the
        // shadow only must be black, and any other pixel must stay white.
        const std::uint32_t expected = text[i] ? 0xFF0000u : shadow[i] ? 0u : 0xFFFFFFu;
        // Only the colour is compared; the top byte is masked off.
        wrong += (picture[i] & 0xFFFFFF) != expected;
    }
    EXPECT_EQ(wrong, 0);
    const platform::DrawState state = platform::CurrentDrawState();
    // DrawShadowedText leaves the text's colour set, not the shadow's black.
    EXPECT_EQ((std::array{state.red, state.green, state.blue}), (std::array{255, 0, 0}));
    probe::SaveOnFailure(picture, "shadowed_text");
}

TEST_F(StatisticsTest, TheTableShowsEveryRowInItsColour)
{
    FillCounters();
    const auto table = DrawTable();
    // The header row is at y 180 in grey; the player's and the four teams' rows follow every 20
    // pixels from y 200. The names are at x 100 and the values in columns every 100 pixels from x
    // 200.
    const std::vector<Cell> expected = {
        {"Alive", 200, 180, 128, 128, 128},     {"Kills", 300, 180, 128, 128, 128},
        {"Deaths", 400, 180, 128, 128, 128},    {"Tons Killed", 500, 180, 128, 128, 128},
        {"Tons Lost", 600, 180, 128, 128, 128}, {"Player", 100, 200, 255, 255, 128},
        {"1", 200, 200, 255, 255, 128},         {"3", 300, 200, 255, 255, 128},
        {"2", 400, 200, 255, 255, 128},         {"150", 500, 200, 255, 255, 128},
        {"75", 600, 200, 255, 255, 128},        {"White", 100, 220, 255, 255, 255},
        {"12", 200, 220, 255, 255, 255},        {"10", 300, 220, 255, 255, 255},
        {"1", 400, 220, 255, 255, 255},         {"1000", 500, 220, 255, 255, 255},
        {"25", 600, 220, 255, 255, 255},        {"Red", 100, 240, 255, 128, 128},
        {"-1", 200, 240, 255, 128, 128},        {"20", 300, 240, 255, 128, 128},
        {"2", 400, 240, 255, 128, 128},         {"2000", 500, 240, 255, 128, 128},
        {"50", 600, 240, 255, 128, 128},        {"Green", 100, 260, 128, 255, 128},
        {"0", 200, 260, 128, 255, 128},         {"30", 300, 260, 128, 255, 128},
        {"3", 400, 260, 128, 255, 128},         {"3000", 500, 260, 128, 255, 128},
        {"75", 600, 260, 128, 255, 128},        {"Blue", 100, 280, 128, 128, 255},
        {"7", 200, 280, 128, 128, 255},         {"40", 300, 280, 128, 128, 255},
        {"4", 400, 280, 128, 128, 255},         {"4000", 500, 280, 128, 128, 255},
        {"100", 600, 280, 128, 128, 255},
    };
    const auto reference = ExpectedPicture(expected);
    // The whole frame must match exactly; the two pictures are saved if it does not.
    EXPECT_TRUE(table == reference) << "the table differs from the expected cells";
    probe::SaveOnFailure(table, "statistics_table");
    probe::SaveOnFailure(reference, "statistics_expected");
}

TEST_F(StatisticsTest, LeavesRotationScaleMaskAndTheLastTextColour)
{
    // State that differs from what the table leaves, so each check below can only pass if
    // DrawBattleStatistics itself resets it.
    platform::SetRotation(30);
    platform::SetScale(2, 2);
    platform::SetBlend(platform::kBlendLight);
    platform::SetAlpha(1);
    playerAlive = 1;  // no prompt: the Blue row's colour stays
    DrawTable();
    const platform::DrawState state = platform::CurrentDrawState();
    EXPECT_EQ(state.rotation, 0.0f);
    EXPECT_EQ(state.scaleX, 1.0f);
    EXPECT_EQ(state.scaleY, 1.0f);
    EXPECT_EQ(state.blend, platform::kBlendMask);
    // The Blue row is drawn last, so its colour is still set afterwards.
    EXPECT_EQ((std::array{state.red, state.green, state.blue}), (std::array{128, 128, 255}));

    playerAlive = 0;  // with the prompt: white
    DrawTable();
    const platform::DrawState prompted = platform::CurrentDrawState();
    // With the prompt drawn after the rows, the last colour is the prompt's white.
    EXPECT_EQ((std::array{prompted.red, prompted.green, prompted.blue}), (std::array{255, 255, 255}));
}

struct PromptCase {
    int battleState;
    int playerAlive;
    int turboMode;
    bool due;
};

// Names a case by its three inputs in gtest's output.
void PrintTo(const PromptCase& c, std::ostream* out)
{
    *out << "battleState " << c.battleState << ", playerAlive " << c.playerAlive << ", turboMode " << c.turboMode;
}

class ClosingPromptTest : public StatisticsTest, public ::testing::WithParamInterface<PromptCase> {};

// "PRESS ENTER KEY" is 120 pixels wide, at (340, 300).
bool PromptShown(const std::vector<std::uint32_t>& frame) { return probe::AnyInk(frame, 340, 300, 461, 317); }

TEST_P(ClosingPromptTest, ThePromptStandsWhenDueAndEnterLeavesTheBattle)
{
    const PromptCase c = GetParam();
    battleState = c.battleState;
    playerAlive = c.playerAlive;
    turboMode = c.turboMode;
    EXPECT_EQ(PromptShown(DrawTable()), c.due);
    // Drawing the table alone never leaves the battle, even when the prompt is due.
    EXPECT_EQ(battleState, c.battleState) << "without Enter the battle goes on";

    // Enter held when the prompt is due: the battle is left, after Enter has been released.
    std::vector<platform::headless::InputEvent> script;
    // Enter is pressed at time 0 and held until 400 ms.
    platform::headless::AddKeyPress(script, 0, platform::vk::Enter, 400);
    StartPlatform(script);
    // Moves the clock forward so the scripted press is down when the table is drawn.
    platform::Delay(1);
    const auto frame = DrawTable();
    EXPECT_EQ(battleState, c.due ? kBattleLeave : c.battleState);
    EXPECT_EQ(PromptShown(frame), c.due) << "the prompt is drawn after the key test";
    if (c.due) {
        // When the prompt is due, drawing returns only once the clock has passed Enter's release
        // at 400 ms.
        EXPECT_GE(platform::Millisecs(), 400) << "waits for Enter's release";
    }
    probe::SaveOnFailure(frame, "closing_prompt");
}

// The prompt is due whenever the battle is over, and in a running battle only when the player has
// no ship and turbo is off.
INSTANTIATE_TEST_SUITE_P(States, ClosingPromptTest,
                         ::testing::Values(PromptCase{kBattleRuns, 1, 0, false},  // flying, Tab held
                                           PromptCase{kBattleRuns, 0, 0, true},   // no ship
                                           PromptCase{kBattleRuns, 0, 1, false},  // turbo in a running battle
                                           PromptCase{kBattleOver, 1, 0, true},   // over, still flying
                                           PromptCase{kBattleOver, 0, 1, true},   // over after Escape
                                           PromptCase{kBattleOver, 0, 0, true}));

}  // namespace
