// End of battle, reinforcement squadrons, and the out-of-reserve and defeat announcements.
#include <array>
#include <string>

#include "game/game.h"
#include "platform/display.h"
#include "platform/draw.h"

namespace {

constexpr float kFrameTimeCap = 33.0f;
constexpr float kThresholdFactor = 0.2f;
constexpr int kSmallestThreshold = 1;
constexpr int kNoticeX = 20, kNoticeFromBottom = 20;
constexpr int kDefeatedMark = -1;

const std::array<std::string, 5> kNoMoreShips = {"", "White team has no more ships", "Red team has no more ships",
                                                 "Green team has no more ships", "Blue team has no more ships"};
const std::array<std::string, 5> kDefeated = {"", "White team defeated.", "Red team defeated.", "Green team defeated.",
                                              "Blue team defeated."};
const std::string kInReserve = "in reserve.";
const std::string kDefeatWording = "defeated.";
const std::string kNoLine;

bool PanelShowsDefeat() { return messageLines[1].ends_with(kDefeatWording); }

void ClearCounts()
{
    for (int t = 1; t <= 4; ++t) {
        if (teamAlive[t] > 0) teamAlive[t] = 0;
    }
}

}  // namespace

void UpdateReinforcements()
{
    // Reserves do not count: the battle is over once at most one team has ships out.
    int teamsWithoutShips = 0;
    totalAlive = 0;
    for (int t = 1; t <= 4; ++t) {
        if (teamAlive[t] <= 0) ++teamsWithoutShips;
        if (teamAlive[t] > 0) totalAlive += teamAlive[t];
    }
    if (teamsWithoutShips >= 3 && battleState != kBattleLeave) battleState = kBattleOver;

    // Slow frames would only get slower with more ships.
    if (frameTime >= kFrameTimeCap) {
        platform::SetScale(1, 1);
        platform::SetRotation(0);
        platform::DrawText("Reinforcements Delayed (fps cap)", static_cast<float>(kNoticeX),
                           static_cast<float>(platform::DisplayHeight() - kNoticeFromBottom));
        ClearCounts();
        return;
    }

    int threshold = static_cast<int>(totalAlive * double(kThresholdFactor));
    if (threshold < kSmallestThreshold) threshold = kSmallestThreshold;

    for (int t = 1; t <= 4; ++t) {
        if (teamReserve[t] > 0) {
            if (teamAlive[t] < threshold) {
                SpawnSquadron(squadronSize, t);
                if (--teamReserve[t] == 0) ShowMessage(kNoMoreShips[t], kInReserve);
            }
        } else if (teamAlive[t] == 0) {
            // Waits for a free panel; another team's defeat on the panel marks this one too.
            ShowMessage(kDefeated[t], kNoLine);
            if (PanelShowsDefeat()) teamAlive[t] = kDefeatedMark;
        }
        if (teamAlive[t] > 0) teamAlive[t] = 0;
    }
}
