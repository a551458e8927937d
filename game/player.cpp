// The player's ship from the keyboard: speed and turn keys, the turn rate dying away, and
// automatic fire at enemies close ahead unless Ctrl is held.
#include <cmath>

#include "game/game.h"
#include "platform/input.h"

namespace {

// An enemy 640 units away or farther is never fired at.
constexpr double kFireRange = 640;
constexpr double kFullCircle = 360;
constexpr float kCorrection = 360.0f;
constexpr float kConeLeft = 315.0f, kConeRight = 45.0f;

bool EitherHeld(int key, int otherKey) { return platform::KeyDown(key) || platform::KeyDown(otherKey); }

// Speed changes by accel × frameTime and is clamped to [0, maxSpeed]. When forward and back are
// both held, forward wins.
void ChangeSpeed(TShip& ship)
{
    const double step = double(ship.accel) * double(frameTime);
    if (EitherHeld(platform::vk::W, platform::vk::Up)) {
        ship.speed = static_cast<float>(ship.speed + step);
        if (ship.speed > ship.maxSpeed) ship.speed = ship.maxSpeed;
    } else if (EitherHeld(platform::vk::S, platform::vk::Down)) {
        ship.speed = static_cast<float>(ship.speed - step);
        if (ship.speed < 0) ship.speed = 0;
    }
}

// Left lowers turnSpeed and right raises it, clamped to ±maxTurnSpeed. With neither held,
// DecayTurnRate is given the same step.
void ChangeTurnRate(TShip& ship)
{
    const double step = double(ship.turnAccel) * double(frameTime);
    if (EitherHeld(platform::vk::A, platform::vk::Left)) {
        ship.turnSpeed = static_cast<float>(ship.turnSpeed - step);
        if (ship.turnSpeed < -ship.maxTurnSpeed) ship.turnSpeed = -ship.maxTurnSpeed;
    } else if (EitherHeld(platform::vk::D, platform::vk::Right)) {
        ship.turnSpeed = static_cast<float>(ship.turnSpeed + step);
        if (ship.turnSpeed > ship.maxTurnSpeed) ship.turnSpeed = ship.maxTurnSpeed;
    } else {
        DecayTurnRate(ship, step);
    }
}

// Whether the enemy lies within range and less than 45 degrees off the ship's nose.
bool InFireCone(const TShip& ship, const TShip& enemy)
{
    const double dx = double(enemy.x) - double(ship.x);
    const double dy = double(enemy.y) - double(ship.y);
    if (std::sqrt(dx * dx + dy * dy) >= kFireRange) return false;
    const double bearing = Bearing(ship.x, ship.y, enemy.x, enemy.y);
    // fmod keeps the sign of the difference, so a negative result is lifted into [0, 360). For
    // bearing 10 and angle 350, -340 becomes 20, which is inside the cone.
    double relative = std::fmod(bearing - double(ship.angle), kFullCircle);
    while (relative < 0) relative += double(kCorrection);
    return relative > double(kConeLeft) || relative < double(kConeRight);
}

// Fire only when the cooldown has run out and neither Ctrl key is held. Once an enemy ahead is
// found, further ships are not tested, and FireLaser is called at most once per frame.
void FireAtEnemyAhead(TShip& ship)
{
    if (ship.fireCooldown > 0) return;
    if (EitherHeld(platform::vk::LeftControl, platform::vk::RightControl)) return;
    bool enemyAhead = false;
    shipList.ForEach([&](TShip& other) {
        if (!enemyAhead && other.team != ship.team) enemyAhead = InFireCone(ship, other);
    });
    if (enemyAhead) FireLaser(ship);
}

}  // namespace

// Speed and turn rate change before the fire check.
void ControlPlayerShip(TShip& ship)
{
    ChangeSpeed(ship);
    ChangeTurnRate(ship);
    FireAtEnemyAhead(ship);
}
