// Laser shots: fired from a ship's nose, flown straight for three seconds, drawn near the
// screen and faded out over their last quarter second.
#include "game/game.h"
#include "game/records.h"
#include "game/teams.h"
#include "platform/draw.h"

namespace {

constexpr float kNoseOffset = 12.0f;
constexpr float kLife = 3000.0f;
constexpr float kFlightSpeed = 0.15f;
constexpr float kFadeTime = 250.0f;

}  // namespace

void FireLaser(TShip& ship)
{
    TLaser* laser = NewLaser();
    ship.fireCooldown = ship.fireDelay;
    laser->image = laserImage;
    laser->owner = &ship;
    laser->angle = ship.angle;

    const int a = static_cast<int>(laser->angle);
    laser->x = static_cast<float>(ship.x + double(sinTable[a]) * double(kNoseOffset));
    laser->y = static_cast<float>(ship.y - double(cosTable[a]) * double(kNoseOffset));
    laser->life = kLife;

    if (IsTeam(ship.team)) {
        const TeamColour& colour = kTeamColours[ship.team];
        laser->red = colour.red;
        laser->green = colour.green;
        laser->blue = colour.blue;
    }

    // Heard from the ship's centre, not from the nose.
    PlaySoundAt(static_cast<int>(ship.x), static_cast<int>(ship.y), laserSound);
    laserList.Append(laser);
}

void UpdateLasers()
{
    platform::SetBlend(platform::kBlendAlpha);
    // Set once a fading laser has changed the alpha, so that later lasers put it back.
    bool alphaChanged = false;

    laserList.ForEach([&](TLaser& laser) {
        laser.life = static_cast<float>(double(laser.life) - double(frameTime));
        if (laser.life <= 0) {
            RemoveLaser(&laser);
            return;
        }

        const int a = static_cast<int>(laser.angle);
        laser.x = static_cast<float>(laser.x + double(sinTable[a]) * double(kFlightSpeed) * double(frameTime));
        laser.y = static_cast<float>(laser.y - double(cosTable[a]) * double(kFlightSpeed) * double(frameTime));
        if (!InsideViewWindow(laser.x, laser.y)) return;

        if (laser.life < kFadeTime) {
            platform::SetAlpha(static_cast<float>(double(laser.life) / double(kFadeTime)));
            alphaChanged = true;
        } else if (alphaChanged) {
            platform::SetAlpha(1);
        }
        platform::SetRotation(laser.angle);
        platform::SetColor(laser.red, laser.green, laser.blue);
        platform::DrawImage(laser.image, static_cast<float>(laser.x - double(cameraX)),
                            static_cast<float>(laser.y - double(cameraY)));
    });

    if (alphaChanged) platform::SetAlpha(1);
}
