// The battle frame's own stages: keys, turbo mode, hand-over, frame rate and pause.
#include <string>

#include "game/battle.h"
#include "game/game.h"
#include "game/key_wait.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

constexpr float kTurboFrameTime = 32.9f;  // just under the 33 ms that holds reinforcements back

}  // namespace

void ApplyEscapeKey()
{
    if (platform::KeyDown(platform::vk::Escape)) {
        turboMode = 1;
        battleState = kBattleOver;
    }
}

void UpdateTurboAndFrameTime()
{
    if (turboMode == 0) {
        UpdateFrameTime();
        return;
    }
    shipList.ForEach([](TShip& ship) {
        if (ship.controller == kSteeredByPlayer) ship.controller = kSteeredByComputer;
    });
    UpdateFrameTime();
    // Only the step is raised; the samples keep the measured durations.
    if (frameTime < kTurboFrameTime) frameTime = kTurboFrameTime;
}

void HandOverPlayerShip()
{
    if (playerAlive == 0 && nextPlayerShip) nextPlayerShip->controller = kSteeredByPlayer;
}

void ApplyTurboKeys()
{
    if (turboMode == 0) {
        if (platform::KeyDown(platform::vk::Backspace) || battleState == kBattleOver) turboMode = 1;
    } else if (platform::KeyDown(platform::vk::Enter) || platform::KeyDown(platform::vk::Space)) {
        turboMode = 0;
    }
}

std::string FrameRateText(float frameMs) { return "Fps:" + std::to_string(static_cast<int>(1000.0 / double(frameMs))); }

void DrawFrameRate()
{
    platform::SetAlpha(0.4f);
    const float x = static_cast<float>(double(platform::DisplayWidth()) * double(0.9f));
    platform::DrawText(FrameRateText(frameTime), x, 20);
    platform::SetAlpha(1);
}

void HandlePauseKey()
{
    if (!platform::KeyDown(platform::vk::P)) return;
    platform::SetAlpha(1);
    const char* const text = "PAUSED";
    const int x = platform::DisplayWidth() / 2 - platform::TextWidth(text) / 2;
    const int y = platform::DisplayHeight() / 2 - platform::TextHeight(text) / 2;
    platform::DrawText(text, static_cast<float>(x), static_cast<float>(y));
    platform::PresentFrame(platform::PresentSync::Immediate);
    WaitForKeyRelease({platform::vk::P});
    platform::WaitKeyPress();
    ResetFrameTime();  // keeps the paused time out of the frame time
}
