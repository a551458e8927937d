// The statistics table and the closing prompt by which the player leaves the battle.
#include "game/game.h"
#include "game/key_wait.h"
#include "game/teams.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// Values sit in five columns at x 200, 300, 400, 500 and 600, with labels at x 100.
constexpr int kLabelX = 100;
constexpr int kFirstColumnX = 200;
constexpr int kColumnStep = 100;
// The header is at y 180. The player's row is at 200, and team t's row is at 180 + (t+1)*20, so
// White is at 220 and Blue at 280.
constexpr int kHeaderY = 180;
constexpr int kRowStep = 20;
constexpr TeamColour kHeaderColour{128, 128, 128};
constexpr const char* kPrompt = "PRESS ENTER KEY";

// Each value is drawn with the row's colour at its column's x, in the order of the headers.
void DrawRow(const char* label, int y, TeamColour colour, const int (&values)[5])
{
    DrawShadowedText(label, kLabelX, y, colour.red, colour.green, colour.blue);
    for (int column = 0; column < 5; ++column) {
        DrawShadowedText(std::to_string(values[column]), kFirstColumnX + column * kColumnStep, y, colour.red,
                         colour.green, colour.blue);
    }
}

// Worked cases: with the player dead, turbo 1 and the battle running, no prompt is shown. With the
// player dead and turbo 0, the prompt shows. Once the battle is over, it shows whatever the
// player's state.
bool ClosingPromptDue()
{
    if (playerAlive == 0 && turboMode == 1 && battleState == kBattleRuns) return false;
    return battleState == kBattleOver || playerAlive == 0;
}

}  // namespace

// The black copy is drawn one pixel right and down first, so the coloured text lands on top. The
// draw colour is left at the given colour.
void DrawShadowedText(const std::string& text, int x, int y, int red, int green, int blue)
{
    platform::SetColor(0, 0, 0);
    platform::DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1));
    platform::SetColor(red, green, blue);
    platform::DrawText(text, static_cast<float>(x), static_cast<float>(y));
}

void DrawBattleStatistics()
{
    // Rotation, scale and blend are reset so the table does not pick up draw state left by the
    // battle's drawing.
    platform::SetRotation(0);
    platform::SetScale(1.0f, 1.0f);
    platform::SetBlend(platform::kBlendMask);

    static const char* const kHeaders[5] = {"Alive", "Kills", "Deaths", "Tons Killed", "Tons Lost"};
    for (int column = 0; column < 5; ++column) {
        DrawShadowedText(kHeaders[column], kFirstColumnX + column * kColumnStep, kHeaderY, kHeaderColour.red,
                         kHeaderColour.green, kHeaderColour.blue);
    }
    DrawRow("Player", kHeaderY + kRowStep, kPlayerShipColour,
            {playerAlive, playerKills, playerDeaths, playerTonsKilled, playerTonsLost});
    for (int t = 1; t <= 4; ++t) {
        DrawRow(kTeamNames[t], kHeaderY + (t + 1) * kRowStep, kTeamColours[t],
                {teamAlive[t], teamKills[t], teamDeaths[t], teamTonsKilled[t], teamTonsLost[t]});
    }

    if (!ClosingPromptDue()) return;
    // The key is tested before the prompt is drawn, so Enter held when it becomes due acts at once.
    if (platform::KeyDown(platform::vk::Enter)) {
        // After kBattleLeave, the prompt stays due on later frames only while playerAlive is 0;
        // this frame still draws it below.
        battleState = kBattleLeave;
        WaitForKeyRelease({platform::vk::Enter});
    }
    // The prompt is centred on x 400, half its text width to each side, at y 300: the middle of
    // the 800 by 600 display RunGame opens.
    DrawShadowedText(kPrompt, 400 - platform::TextWidth(kPrompt) / 2, 300, 255, 255, 255);
}
