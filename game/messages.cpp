// The message panel: one two-line message at a time, fading in, holding and fading out.
#include "game/game.h"
#include "game/teams.h"
#include "platform/display.h"
#include "platform/draw.h"

namespace {

constexpr float kNewMessageTimer = 0.1f;
constexpr float kPanelAlpha = 0.65f;
constexpr float kFadeInEnd = 1000.0f;
constexpr float kFadeOutStart = 9350.0f;
constexpr float kMessageEnd = 10000.0f;
constexpr float kFadeOutOrigin = 9000.0f;
constexpr float kFadeLength = 1000.0f;
// The ranking posted after the battle is over stays up until the player leaves.
constexpr float kHeldMessageTimer = 1050.0f;
constexpr const char* kHeldTitle = "Battle Order:";

double CappedPanelAlpha(double alpha) { return alpha > double(kPanelAlpha) ? double(kPanelAlpha) : alpha; }

}  // namespace

void ShowMessage(const std::string& line1, const std::string& line2)
{
    if (messageTimer != 0) return;  // one message at a time; later ones are dropped
    messageLines[1] = line1;
    messageLines[2] = line2;
    messageTimer = kNewMessageTimer;
}

void SetTeamName(int team)
{
    if (!IsTeam(team)) return;
    teamNameText = kTeamNames[team];
}

void UpdateMessagePanel()
{
    const float t = static_cast<float>(double(messageTimer) + double(frameTime));
    messageTimer = t;

    if (t < kFadeInEnd) {
        platform::SetAlpha(static_cast<float>(CappedPanelAlpha(double(t) / double(kFadeInEnd))));
    } else if (t <= kFadeOutStart) {
        platform::SetAlpha(kPanelAlpha);
    } else if (messageLines[1] == kHeldTitle) {
        messageTimer = kHeldMessageTimer;  // drawn at the alpha the heads-up display left
    } else if (t > kMessageEnd) {
        platform::SetAlpha(0.0f);
        messageTimer = 0;
    } else {
        const double fading = 1.0 - (double(t) - double(kFadeOutOrigin)) / double(kFadeLength);
        platform::SetAlpha(static_cast<float>(CappedPanelAlpha(fading)));
    }

    const int width = platform::DisplayWidth();
    const int height = platform::DisplayHeight();
    platform::DrawImage(dialogueImage, static_cast<float>(width - 161), static_cast<float>(height - 62));
    platform::DrawText(messageLines[1], static_cast<float>(width - 295), static_cast<float>(height - 70));
    platform::DrawText(messageLines[2], static_cast<float>(width - 295), static_cast<float>(height - 50));
}
