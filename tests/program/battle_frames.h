// What a battle frame held, seen from outside the game: its ships, what was drawn over them and
// its picture; and the ships of a frame drawn again on black, as the ship pass draws them, to
// compare with the picture the game presented.
//
// The pictures are only comparable on a black backdrop (see PlainBackdrops).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/screen_probe.h"
#include "tests/program/program_harness.h"

namespace program {

struct ShipSeen {
    std::int64_t id;
    TShip* record;  // to match with lasers' owners; not to be followed after the frame
    int team, controller, image;
    float x, y, angle, speed, fadeIn;
};

// Something drawn over the ships (a laser under a ship's transparent edge, an explosion particle
// on top): a circle that covers it.
struct Overlay {
    float x, y, reach;
};

struct FrameSeen {
    int number = 0;  // counted from the battle's first frame, 1
    std::int64_t atMs = 0;
    float cameraX = 0, cameraY = 0, frameTime = 0;
    int playerAlive = 0, battleState = 0, turboMode = 0, playerDeaths = 0;
    std::vector<ShipSeen> ships;
    std::vector<Overlay> overlays;
    std::vector<std::pair<std::int64_t, TShip*>> lasers;  // id and firing ship
    Picture picture;                                      // only for the frames a test keeps

    const ShipSeen* Player() const
    {
        for (const ShipSeen& ship : ships) {
            if (ship.controller == kSteeredByPlayer) return &ship;
        }
        return nullptr;
    }
};

inline float HalfDiagonal(int image)
{
    return static_cast<float>(std::hypot(platform::ImageWidth(image), platform::ImageHeight(image)) / 2);
}

// The game's globals as the frame being presented shows them.
inline FrameSeen SeeFrame(int number)
{
    FrameSeen frame;
    frame.number = number;
    frame.atMs = NowMs();
    frame.cameraX = cameraX;
    frame.cameraY = cameraY;
    frame.frameTime = frameTime;
    frame.playerAlive = playerAlive;
    frame.battleState = battleState;
    frame.turboMode = turboMode;
    frame.playerDeaths = playerDeaths;
    shipList.ForEach([&](TShip& s) {
        frame.ships.push_back({s.id, &s, s.team, s.controller, s.image, s.x, s.y, s.angle, s.speed, s.fadeIn});
    });
    laserList.ForEach([&](TLaser& laser) {
        frame.overlays.push_back({laser.x, laser.y, HalfDiagonal(laser.image) + 2});
        frame.lasers.emplace_back(laser.id, laser.owner);
    });
    explosionList.ForEach([&](TExplosion& particle) {
        frame.overlays.push_back(
            {particle.x, particle.y, HalfDiagonal(explosionFrames[particle.frame]) * particle.scale + 2});
    });
    return frame;
}

// Ship tints by team (red, green, blue); the player's own ship has its own.
struct Tint {
    int red, green, blue;
};
inline constexpr Tint kTeamTints[5] = {{0, 0, 0}, {255, 255, 255}, {255, 128, 128}, {128, 255, 128}, {128, 128, 255}};
inline constexpr Tint kPlayerTint = {255, 255, 128};

// The tint the ship pass gave the ship: a ship handed to the player after the pass (playerAlive
// still 0) was drawn in its team's colour.
inline Tint TintOf(const ShipSeen& ship, const FrameSeen& frame)
{
    if (ship.team == 1 && ship.controller == kSteeredByPlayer && frame.playerAlive == 1) return kPlayerTint;
    return kTeamTints[ship.team];
}

// Which ships to draw again, and whether at their fade alpha or fully opaque.
struct Redraw {
    int leaveOutTeam = 0;         // 0: none
    std::int64_t leaveOutId = 0;  // 0: none
    bool ignoreFade = false;
};

// The frame's ships drawn on black in list order with their tint, fade, heading and place;
// ships appended after the ship pass (fade 0) were not drawn. Needs an open headless display.
inline Picture DrawShipsAgain(const FrameSeen& frame, Redraw redraw = {})
{
    platform::ClearFrame();
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetScale(1, 1);
    for (const ShipSeen& ship : frame.ships) {
        if (ship.fadeIn == 0 || ship.team == redraw.leaveOutTeam || ship.id == redraw.leaveOutId) continue;
        const Tint tint = TintOf(ship, frame);
        platform::SetColor(tint.red, tint.green, tint.blue);
        platform::SetAlpha(redraw.ignoreFade ? 1.0f : static_cast<float>(double(ship.fadeIn) / double(1000.0f)));
        platform::SetRotation(ship.angle);
        platform::DrawImage(ship.image, ship.x - frame.cameraX, ship.y - frame.cameraY);
    }
    return probe::PresentAndGrab();
}

// Pixels where the picture shows something other than ships: the heads-up display, the message
// panel, the frame rate, the statistics table, and around lasers and explosion particles.
inline std::vector<bool> NotShipsOnly(const FrameSeen& frame, int hudWidth, int hudHeight)
{
    std::vector<bool> masked(static_cast<std::size_t>(kWidth * kHeight), false);
    auto box = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) masked[y * kWidth + x] = true;
        }
    };
    box(0, 0, hudWidth, hudHeight);
    box(480, 490, kWidth, kHeight);  // the panel and its lines
    box(700, 16, kWidth, 40);        // "Fps:"
    box(16, 576, 300, 600);          // "Reinforcements Delayed (fps cap)"
    if (frame.battleState != kBattleRuns || frame.playerAlive == 0) box(96, 176, kWidth, 320);
    for (const Overlay& o : frame.overlays) {
        const int cx = static_cast<int>(o.x - frame.cameraX), cy = static_cast<int>(o.y - frame.cameraY);
        const int r = static_cast<int>(o.reach) + 1;
        for (int y = std::max(0, cy - r); y < std::min(kHeight, cy + r + 1); ++y) {
            for (int x = std::max(0, cx - r); x < std::min(kWidth, cx + r + 1); ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) masked[y * kWidth + x] = true;
            }
        }
    }
    return masked;
}

inline bool SameColour(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
    }
    return true;
}

// How many pixels of `shown` (where it differs from `under`) outside the mask, and how many of
// those the game's picture has in the colour `shown` gives them.
struct Likeness {
    int pixels = 0;
    int alike = 0;
    double Share() const { return pixels == 0 ? 0.0 : double(alike) / pixels; }
};

inline Likeness Compare(const Picture& game, const Picture& shown, const Picture& under,
                        const std::vector<bool>& masked)
{
    Likeness likeness;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (masked[i] || (shown[i] & 0xFFFFFF) == (under[i] & 0xFFFFFF)) continue;
        ++likeness.pixels;
        likeness.alike += SameColour(game[i], shown[i]);
    }
    return likeness;
}

// Every backdrop one black pixel (the battle's screen is black where nothing else is drawn).
inline void PlainBackdrops(AssetCopy& copy)
{
    const std::vector<std::uint8_t> black = probe::SolidTga(1, 1, 0x000000);
    for (int n = 1; n <= 20; ++n) {
        copy.Replace("Backdrop/backdrop" + std::to_string(n) + ".jpg", black);
        copy.Replace("Backdrop/backdrop" + std::to_string(n) + "LQ.jpg", black);
    }
}

// Every explosion frame one black pixel: for runs that look at the battle's state and not at
// its pictures (nothing of the game depends on these images).
inline void PlainExplosions(AssetCopy& copy)
{
    const std::vector<std::uint8_t> black = probe::SolidTga(1, 1, 0x000000);
    for (int n = 1; n <= 25; ++n) copy.Replace("Explosion/dth" + std::to_string(n) + ".tga", black);
}

}  // namespace program
