// Steering of a computer-controlled ship: target, desired speed, evasion, turning and fire.
#include <cmath>
#include <utility>

#include "game/game.h"
#include "platform/random.h"

namespace {

constexpr float kProbeDistance = 20.0f;
constexpr int kNoEnemyDistance = 9999;
constexpr double kRetargetMin = 1000, kRetargetMax = 5000;
constexpr int kCloseDistance = 50;
constexpr float kSlowTargetFraction = 0.2f;
constexpr float kDistanceScale = 100.0f;
constexpr float kApproachOffset = 0.3f;
constexpr float kHoldOffOffset = 0.5f;
constexpr float kEvasionStart = 1500.0f;
constexpr float kEvasionSpeedFraction = 0.5f;
constexpr int kFireCone = 45;
constexpr int kFireRange = 640;

// Truncates towards zero: dx 3, dy 4 gives 5, and a distance of 5.9 also gives 5.
int WholeDistance(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Looks for the nearest enemy from a point just ahead of the nose; returns its whole
// distance, or kNoEnemyDistance with the ship targeting itself when there is none.
int SearchTarget(TShip& ship, TShipList& ships)
{
    int distance = kNoEnemyDistance;
    const int a = static_cast<int>(ship.angle);
    // The search point lies kProbeDistance ahead of the nose along the whole-degree angle; y takes
    // away the cosine, so angle 0 points towards smaller y.
    const float probeX = static_cast<float>(ship.x + double(sinTable[a]) * double(kProbeDistance));
    const float probeY = static_cast<float>(ship.y - double(cosTable[a]) * double(kProbeDistance));
    ship.target = &ship;
    ships.ForEach([&](TShip& other) {
        if (other.team == ship.team) return;
        const int d = WholeDistance(probeX, probeY, other.x, other.y);
        if (d < distance) {  // strict: the earlier of two equally near ships wins
            distance = d;
            ship.target = &other;
        }
    });
    // The timer is drawn afresh on every search, including one that finds no enemy, so the next
    // search waits 1000 to 5000 units of frame time.
    ship.retargetTimer = static_cast<int>(platform::RandomReal(kRetargetMin, kRetargetMax));
    return distance;
}

// Adds 360 once only: -90 becomes 270, but values below -360, or of 360 and above, stay out of
// range.
int Wrap360(int degrees) { return degrees < 0 ? degrees + 360 : degrees; }

float DesiredSpeed(TShip& ship, const TShip& target, int distance)
{
    const double maxSpeed = ship.maxSpeed;
    if (ship.maxTurnSpeed >= target.maxTurnSpeed) {
        // No point chasing a nearly still target from afar.
        if (target.speed < double(kSlowTargetFraction) * target.maxSpeed && distance > kCloseDistance) {
            return 0.0f;
        }
        if (distance < kCloseDistance && !(ship.evadeTimer >= kEvasionStart)) {
            ship.evadeTimer = kEvasionStart;
        }
        // Example with maxSpeed 2 at distance 100: 100 * 2 / 100 + 2 * 0.3 = 2.6. StepSpeed caps
        // the speed at maxSpeed, so a far target always gets full speed.
        return static_cast<float>(distance * maxSpeed / double(kDistanceScale) + maxSpeed * double(kApproachOffset));
    }
    // The target turns faster: hang back (negative when too close).
    return static_cast<float>(distance * maxSpeed / double(kDistanceScale) - maxSpeed * double(kHoldOffOffset));
}

// Moves speed towards desired by at most accel * frameTime. Within one step of desired the speed
// is left as it is, so it does not flip back and forth. A negative desired speed settles at 0.
void StepSpeed(TShip& ship, float desired)
{
    const double step = double(ship.accel) * frameTime;
    if (ship.speed < desired - step) {
        ship.speed = static_cast<float>(ship.speed + step);
        if (ship.speed > ship.maxSpeed) ship.speed = ship.maxSpeed;
    } else if (ship.speed > desired + step) {
        ship.speed = static_cast<float>(ship.speed - step);
        if (ship.speed < 0) ship.speed = 0;
    }
}

bool MayFire(const TShip& ship, int turningDistance, int distance)
{
    // All four must hold: the cooldown has run out, the target is a real enemy, it lies less than
    // 45 degrees off the nose, and it is nearer than 640.
    return ship.fireCooldown <= 0 && ship.target != &ship && turningDistance < kFireCone && distance < kFireRange;
}

}  // namespace

// Moves turnSpeed towards zero by step without crossing it.
void DecayTurnRate(TShip& ship, double step)
{
    if (ship.turnSpeed > 0) {
        ship.turnSpeed = static_cast<float>(ship.turnSpeed - step);
        if (ship.turnSpeed < 0) ship.turnSpeed = 0;
    } else {
        ship.turnSpeed = static_cast<float>(ship.turnSpeed + step);
        if (ship.turnSpeed > 0) ship.turnSpeed = 0;
    }
}

void ControlAIShip(TShip& ship, TShipList& ships)
{
    // Target and distance. A ship without any target yet always searches.
    int distance;
    // A ship that found no enemy targets itself. It then measures a distance of 0 until its timer
    // runs out, so battleState is set only on a search.
    if (ship.retargetTimer > 0 && ship.target) {
        ship.retargetTimer = static_cast<int>(ship.retargetTimer - double(frameTime));
        distance = WholeDistance(ship.x, ship.y, ship.target->x, ship.target->y);
    } else {
        distance = SearchTarget(ship, ships);
    }
    if (distance == kNoEnemyDistance) battleState = kBattleOver;
    // Never null here, because SearchTarget always leaves at least the ship itself as target.
    const TShip& target = *ship.target;
    const bool noEnemy = &target == &ship;

    // Heading and the whole degrees to turn either way.
    int heading;
    if (noEnemy) {
        heading = static_cast<int>(ship.angle);
    } else {
        heading = Wrap360(static_cast<int>(Bearing(ship.x, ship.y, target.x, target.y)));
    }
    // Example: angle 10 and heading 350 give left 20 and right 340, so the ship turns left, making
    // turnSpeed negative.
    int left = Wrap360(static_cast<int>(ship.angle - double(heading)));
    int right = Wrap360(static_cast<int>(heading - double(ship.angle)));

    float desired = DesiredSpeed(ship, target, distance);

    // Evasion: the long way round, at full speed.
    if (ship.evadeTimer > 0 && ship.speed > target.speed) {
        if (ship.speed > double(kEvasionSpeedFraction) * ship.maxSpeed) {
            ship.evadeTimer = static_cast<float>(ship.evadeTimer - double(frameTime));
            std::swap(left, right);
            desired = ship.maxSpeed;
        }
    } else {
        ship.evadeTimer = 0;
    }

    // Applied after evasion, so a ship with no enemy slows to a stop even while evading.
    if (noEnemy) desired = 0;
    StepSpeed(ship, desired);

    // Steering and fire; a tie turns clockwise.
    const double turnStep = double(ship.turnAccel) * frameTime;
    bool turned = false;
    if (left < right) {
        // Once the remaining angle is within one turn step, the ship stops adding turn rate, lets
        // it decay, and may fire instead.
        if (left > turnStep) {
            ship.turnSpeed = static_cast<float>(ship.turnSpeed - turnStep);
            if (ship.turnSpeed < -ship.maxTurnSpeed) ship.turnSpeed = -ship.maxTurnSpeed;
            turned = true;
        } else if (MayFire(ship, left, distance)) {
            FireLaser(ship);
        }
    } else {
        if (right > turnStep) {
            ship.turnSpeed = static_cast<float>(ship.turnSpeed + turnStep);
            if (ship.turnSpeed > ship.maxTurnSpeed) ship.turnSpeed = ship.maxTurnSpeed;
            turned = true;
        } else if (MayFire(ship, right, distance)) {
            FireLaser(ship);
        }
    }
    if (!turned) DecayTurnRate(ship, turnStep);
}
