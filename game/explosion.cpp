// Explosion particles and the push that a large blast gives nearby ships.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/observer.h"
#include "game/push_batch.h"
#include "game/records.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr float kPushThreshold = 0.5f;
constexpr float kPushRangePerScale = 500.0f;
constexpr float kPushStrength = 0.00025f;
constexpr int kFrameChangeAfter = 30;  // ms gathered before the first change
constexpr int kFrameStep = 100;        // ms taken off at each change
constexpr int kFrameCount = 25;
constexpr int kLastOpaqueFrame = 14;

bool InsideViewWindow(float x, float y)
{
    return x > double(cameraX) + cullLeft && x < double(cameraX) + cullRight && y > double(cameraY) + cullTop &&
           y < double(cameraY) + cullBottom;
}

// A ship's distance to a blast point, as the push measures it.
float PushDistance(const TShip& ship, float x, float y)
{
    const double dx = double(ship.x) - x;
    const double dy = double(ship.y) - y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The table index of a ship's bearing to a blast point.
int PushBearingIndex(const TShip& ship, float x, float y)
{
    float bearing = static_cast<float>(Bearing(ship.x, ship.y, x, y));
    if (bearing < 0) bearing = static_cast<float>(bearing + double(360.0f));
    return static_cast<int>(bearing);
}

// Pushes a ship in range away from the blast point, harder when closer and smaller.
void ApplyPush(TShip& ship, double range, float distance, int bearingIndex)
{
    const float strength = static_cast<float>((range - distance) * double(kPushStrength) / ship.radius);
    ship.pushVX = static_cast<float>(ship.pushVX - double(sinTable[bearingIndex]) * strength);
    ship.pushVY = static_cast<float>(ship.pushVY + double(cosTable[bearingIndex]) * strength);
}

// ---- The batch (push_batch.h).

struct HeldBlast {
    float x, y;
    double range;
};

int batchDepth = 0;  // open batches; the outermost applies the held blasts
// Kept between bursts, so that holding blasts allocates nothing once it has grown.
std::vector<HeldBlast> heldBlasts;

// The same point: the same bits, so that the sign of a zero counts and no NaN matches.
bool SamePoint(float ax, float ay, float bx, float by)
{
    return std::bit_cast<std::uint32_t>(ax) == std::bit_cast<std::uint32_t>(bx) &&
           std::bit_cast<std::uint32_t>(ay) == std::bit_cast<std::uint32_t>(by);
}

// Every held blast in its order, ship by ship: the distance and bearing of a ship to a point
// are worked out at the first blast there that needs them and kept for the next ones there.
void ApplyHeldBlasts()
{
    if (heldBlasts.empty()) return;
    shipList.ForEach([](TShip& ship) {
        const HeldBlast* point = nullptr;
        float distance = 0;
        int bearingIndex = -1;
        for (const HeldBlast& blast : heldBlasts) {
            if (!point || !SamePoint(blast.x, blast.y, point->x, point->y)) {
                point = &blast;
                distance = PushDistance(ship, blast.x, blast.y);
                bearingIndex = -1;
            }
            if (distance >= blast.range) continue;
            if (bearingIndex < 0) bearingIndex = PushBearingIndex(ship, blast.x, blast.y);
            ApplyPush(ship, blast.range, distance, bearingIndex);
        }
    });
    heldBlasts.clear();
}

// Pushes every ship within range away from the blast point (or holds the blast back for the
// open batch, which gives the same pushes).
void PushShips(float x, float y, float scale)
{
    const double range = double(scale) * double(kPushRangePerScale);
    if (batchDepth > 0) {
        heldBlasts.push_back({x, y, range});
        return;
    }
    shipList.ForEach([&](TShip& ship) {
        const float distance = PushDistance(ship, x, y);
        if (distance >= range) return;
        ApplyPush(ship, range, distance, PushBearingIndex(ship, x, y));
    });
}

}  // namespace

PushBatch::PushBatch() : holds_(PushBatchEnabled())
{
    if (holds_) ++batchDepth;
}

PushBatch::~PushBatch()
{
    if (holds_ && --batchDepth == 0) ApplyHeldBlasts();
}

void SpawnExplosion(float x, float y, float scale, float spread)
{
    // Nothing happens out of sight: no particle, no push, no random draw.
    if (!InsideViewWindow(x, y)) return;

    TExplosion* particle = NewExplosion();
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
    bool alphaIsOne = false;
    explosionList.ForEach([&](TExplosion& particle) {
        particle.frameTimer = static_cast<int>(particle.frameTimer + double(frameTime));
        platform::SetScale(particle.scale, particle.scale);
        platform::SetRotation(static_cast<float>(particle.rotation));
        if (particle.frame > kLastOpaqueFrame) {
            platform::SetAlpha(static_cast<float>(double(1.0f) - (particle.frame - double(14.0f)) / double(10.0f)));
            alphaIsOne = false;
        } else if (!alphaIsOne) {
            platform::SetAlpha(1.0f);
            alphaIsOne = true;
        }
        platform::DrawImage(explosionFrames[particle.frame], static_cast<float>(double(particle.x) - cameraX),
                            static_cast<float>(double(particle.y) - cameraY));

        if (particle.frameTimer > kFrameChangeAfter) {
            particle.frameTimer -= kFrameStep;
            if (++particle.frame == kFrameCount) RemoveExplosion(&particle);
        }
    });
    platform::SetAlpha(1.0f);
}
