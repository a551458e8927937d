// One frame of a ship: cooldown, turning, movement with its push, the arena's bounds, the
// team count and tint, the pick of the ship handed to the player, the fade-in and the drawing;
// smoke and hits are resolved inside.
#include <cmath>

#include "game/game.h"
#include "game/teams.h"
#include "platform/draw.h"

namespace {

constexpr float kHeadingPeriod = 360.0f;
constexpr float kPushDecay = 0.0001f;
constexpr float kBounceFactor = 0.8f;
constexpr float kFadeInTime = 1000.0f;

void CountDownFireCooldown(TShip& ship)
{
    // No lower clamp: firing restarts the cooldown from the fire delay.
    if (ship.fireCooldown > 0) ship.fireCooldown = static_cast<float>(double(ship.fireCooldown) - double(frameTime));
}

void Turn(TShip& ship)
{
    const double turned = double(ship.angle) + double(ship.turnSpeed) * double(frameTime);
    ship.angle = static_cast<float>(std::fmod(turned, double(kHeadingPeriod)));
    // A tiny negative remainder rounds to 360 here, which the tables accept.
    if (ship.angle < 0) ship.angle = static_cast<float>(double(ship.angle) + double(kHeadingPeriod));
}

void Move(TShip& ship)
{
    const int a = static_cast<int>(ship.angle);
    const double step = double(ship.speed) * double(frameTime);
    ship.x = static_cast<float>(ship.x + double(sinTable[a]) * step);
    ship.x = static_cast<float>(ship.x + double(ship.pushVX) * double(frameTime));
    ship.y = static_cast<float>(ship.y - double(cosTable[a]) * step);
    ship.y = static_cast<float>(ship.y + double(ship.pushVY) * double(frameTime));
}

// Moves a push component toward 0 without crossing it.
float DecayedPush(float push, double decay)
{
    if (push > 0) {
        const double v = push - decay;
        return v < 0 ? 0.0f : static_cast<float>(v);
    }
    if (push < 0) {
        const double v = push + decay;
        return v > 0 ? 0.0f : static_cast<float>(v);
    }
    return push;
}

// Holds one coordinate within [low, high]; the push then points away from the bound crossed.
void Bound(float& position, float& push, int low, int high)
{
    if (position < double(low)) {
        position = static_cast<float>(low);
        push = static_cast<float>(double(kBounceFactor) * std::fabs(double(push)));
    } else if (position > double(high)) {
        position = static_cast<float>(high);
        push = static_cast<float>(-double(kBounceFactor) * std::fabs(double(push)));
    }
}

bool IsPlayersShip(const TShip& ship) { return ship.team == 1 && ship.controller == kSteeredByPlayer; }

// Counts the ship for its team and tints it in the team's colour (the player's own ship in
// the player's); a ship of no team is neither.
void CountAndTint(const TShip& ship)
{
    if (!IsTeam(ship.team)) return;
    ++teamAlive[ship.team];
    const TeamColour& colour = IsPlayersShip(ship) ? kPlayerShipColour : kTeamColours[ship.team];
    platform::SetColor(colour.red, colour.green, colour.blue);
}

// While the player has no ship, the last computer-steered White ship is the one handed over.
void PickShipToHandOver(TShip& ship)
{
    if (ship.team == 1 && !IsPlayersShip(ship) && playerAlive == 0) nextPlayerShip = &ship;
}

void FadeIn(TShip& ship)
{
    if (ship.fadeIn >= kFadeInTime) return;
    ship.fadeIn = static_cast<float>(double(ship.fadeIn) + double(frameTime));
    if (ship.fadeIn > kFadeInTime) ship.fadeIn = kFadeInTime;
    platform::SetAlpha(static_cast<float>(double(ship.fadeIn) / double(kFadeInTime)));
}

}  // namespace

void UpdateShip(TShip& ship)
{
    CountDownFireCooldown(ship);
    Turn(ship);
    Move(ship);

    const double decay = double(frameTime) * double(kPushDecay);
    ship.pushVX = DecayedPush(ship.pushVX, decay);
    ship.pushVY = DecayedPush(ship.pushVY, decay);

    UpdateDamageSmoke(ship);  // from the position before the bounds clamp it

    Bound(ship.x, ship.pushVX, arenaMinX, arenaMaxX);
    Bound(ship.y, ship.pushVY, arenaMinY, arenaMaxY);

    CountAndTint(ship);
    PickShipToHandOver(ship);
    FadeIn(ship);
    platform::SetRotation(ship.angle);
    // Every ship is drawn; the display clips what lies off screen.
    platform::DrawImage(ship.image, static_cast<float>(ship.x - double(cameraX)),
                        static_cast<float>(ship.y - double(cameraY)));

    UpdateLaserHits(ship);
}
