// Explosion particles and the push that a large blast gives nearby ships.
#include <cmath>

#include "game/game.h"
#include "game/records.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// A blast below scale 0.5 pushes no ship; it still makes its particle and its three random draws.
constexpr float kPushThreshold = 0.5f;
// The push reaches scale × 500 units, so a blast of scale 1 moves ships within 500 units and one
// of scale 0.5 within 250.
constexpr float kPushRangePerScale = 500.0f;
constexpr float kPushStrength = 0.00025f;
constexpr int kFrameChangeAfter = 30;  // ms gathered before the first change
constexpr int kFrameStep = 100;        // ms taken off at each change
constexpr int kFrameCount = 25;
constexpr int kLastOpaqueFrame = 14;

// Pushes every ship within range away from the blast point, harder when closer and smaller.
void PushShips(float x, float y, float scale)
{
    const double range = double(scale) * double(kPushRangePerScale);
    shipList.ForEach([&](TShip& ship) {
        const double dx = double(ship.x) - x;
        const double dy = double(ship.y) - y;
        const float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        if (distance >= range) return;
        // The push falls off with distance and is weaker on larger ships: at scale 1, a ship 100
        // units off with radius 10 gets (500 − 100) × 0.00025 / 10 = 0.01.
        const float strength = static_cast<float>((range - distance) * double(kPushStrength) / ship.radius);
        // Bearing gives −180..180 from the ship toward the blast; negative bearings are moved into
        // 0..360 so that the truncated value indexes the tables.
        float bearing = static_cast<float>(Bearing(ship.x, ship.y, x, y));
        if (bearing < 0) bearing = static_cast<float>(bearing + double(360.0f));
        const int i = static_cast<int>(bearing);
        // Subtracting the sine and adding the cosine moves the ship opposite to the way a laser
        // would travel at that bearing, so the ship is pushed away from the blast.
        ship.pushVX = static_cast<float>(ship.pushVX - double(sinTable[i]) * strength);
        ship.pushVY = static_cast<float>(ship.pushVY + double(cosTable[i]) * strength);
    });
}

}  // namespace

void SpawnExplosion(float x, float y, float scale, float spread)
{
    // Nothing happens out of sight: no particle, no push, no random draw.
    if (!InsideViewWindow(x, y)) return;

    TExplosion* particle = NewExplosion();
    // The random draws always come in this order: the x offset, the y offset, then the rotation.
    particle->x = static_cast<float>(x + platform::RandomReal(-spread, spread));
    particle->y = static_cast<float>(y + platform::RandomReal(-spread, spread));
    particle->rotation = static_cast<int>(platform::RandomReal(360.0, 0.0));
    particle->scale = scale;
    explosionList.Append(particle);

    if (scale >= kPushThreshold) PushShips(x, y, scale);
}

void UpdateExplosions()
{
    platform::SetBlend(platform::kBlendLight);
    // Tracks whether alpha is already 1, so that opaque particles set it only once after a fading
    // one.
    bool alphaIsOne = false;
    explosionList.ForEach([&](TExplosion& particle) {
        particle.frameTimer = static_cast<int>(particle.frameTimer + double(frameTime));
        platform::SetScale(particle.scale, particle.scale);
        platform::SetRotation(static_cast<float>(particle.rotation));
        if (particle.frame > kLastOpaqueFrame) {
            // Frames 15 to 24 fade out: frame 15 gets alpha 0.9, and frame 24 gets alpha 0.1.
            platform::SetAlpha(static_cast<float>(double(1.0f) - (particle.frame - double(14.0f)) / double(10.0f)));
            alphaIsOne = false;
        } else if (!alphaIsOne) {
            platform::SetAlpha(1.0f);
            alphaIsOne = true;
        }
        platform::DrawImage(explosionFrames[particle.frame], static_cast<float>(double(particle.x) - cameraX),
                            static_cast<float>(double(particle.y) - cameraY));

        // Once the timer passes 30 ms, 100 ms is taken off, so later frames change roughly every
        // 100 ms.
        if (particle.frameTimer > kFrameChangeAfter) {
            particle.frameTimer -= kFrameStep;
            // The particle is removed after frame 24 has been drawn.
            if (++particle.frame == kFrameCount) RemoveExplosion(&particle);
        }
    });
    // Puts alpha back to 1 for whatever is drawn after the explosions.
    platform::SetAlpha(1.0f);
}
