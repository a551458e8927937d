// The heads-up display (ships on the field, each team's reserve and strength gained) and the
// periodic ranking of the teams on the message panel.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/draw.h"

namespace {

constexpr float kHudAlpha = 0.65f;
constexpr float kShipCountCentreX = 148.0f;
constexpr float kShipCountY = 38.0f;
constexpr float kStrengthGainFactor = 0.1f;
constexpr float kLeftLabelX = 15;
constexpr int kLabelRightEdge = 283;  // Green and Blue end here, their values to the left
constexpr float kRankingInterval = 30000.0f;

// A short text built in place, without allocation (two ints and a few characters).
class ShortText {
public:
    ShortText& Add(int value)
    {
        size_ = static_cast<std::size_t>(
            std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), value).ptr - chars_.data());
        return *this;
    }
    ShortText& Add(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), chars_.size() - size_);
        std::copy_n(text.data(), n, chars_.data() + size_);
        size_ += n;
        return *this;
    }
    std::string_view View() const { return {chars_.data(), size_}; }

private:
    std::array<char, 32> chars_{};
    std::size_t size_ = 0;
};

// "reserve [gain]", the gain being a tenth of the strength won in this battle.
ShortText TeamValueText(int team)
{
    const int gain = static_cast<int>((double(teamStrength[team]) - squadronSize) * double(kStrengthGainFactor));
    ShortText text;
    text.Add(teamReserve[team]).Add(" [").Add(gain).Add("]");
    return text;
}

struct TeamRow {
    int team;
    int red, green, blue;
    std::string_view label;
    bool labelEndsAtRightEdge;
    float labelY;
    float valueX;
};

constexpr std::array<TeamRow, 4> kRows = {{
    {1, 255, 255, 255, "White", false, 52, 85},
    {2, 255, 0, 0, "Red", false, 67, 85},
    {3, 0, 255, 0, "Green", true, 52, 165},
    {4, 0, 0, 255, "Blue", true, 67, 165},
}};
// Whether team a ranks above team b: reserve, then still fighting, then tonnage, then number.
bool RanksAbove(int a, int b)
{
    if (teamReserve[a] != teamReserve[b]) return teamReserve[a] > teamReserve[b];
    if (teamAlive[a] != teamAlive[b]) return teamAlive[a] > teamAlive[b];
    if (teamTonsKilled[a] != teamTonsKilled[b]) return teamTonsKilled[a] > teamTonsKilled[b];
    return a < b;
}

}  // namespace

void DrawHeadsUpDisplay(int hudImage)
{
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetAlpha(kHudAlpha);

    // The image and the count take whatever colour the frame left.
    platform::DrawImage(hudImage, 0, 0);
    const ShortText countText = ShortText().Add(totalAlive);
    const std::string_view count = countText.View();
    platform::DrawText(count, static_cast<float>(kShipCountCentreX - 0.5 * platform::TextWidth(count)), kShipCountY);

    for (const TeamRow& row : kRows) {
        platform::SetColor(row.red, row.green, row.blue);
        const float labelX = row.labelEndsAtRightEdge
                                 ? static_cast<float>(kLabelRightEdge - platform::TextWidth(row.label))
                                 : kLeftLabelX;
        platform::DrawText(row.label, labelX, row.labelY);
        platform::DrawText(TeamValueText(row.team).View(), row.valueX, row.labelY);
    }
    platform::SetColor(255, 255, 255);
}

void UpdateTeamRanking()
{
    rankingTimer = static_cast<float>(rankingTimer + double(frameTime));
    if (!(rankingTimer > kRankingInterval)) return;
    rankingTimer = 0;

    std::array<int, 5> teamOfRank{};
    for (int i = 1; i <= 4; ++i) {
        int below = 0;
        for (int j = 1; j <= 4; ++j) {
            if (RanksAbove(i, j)) ++below;
        }
        teamOfRank[4 - below] = i;
    }

    std::string order;
    for (int rank = 1; rank <= 4; ++rank) {
        SetTeamName(teamOfRank[rank]);
        order += teamNameText;
        order += rank < 4 ? "; " : ".";
    }
    ShowMessage(battleState != kBattleRuns ? "Battle Order:" : "Order of Dominance:", order);
}
