// Squadron spawning: designs drawn by team strength, start positions, and the traits that
// follow from a design's size and its own fixed factors.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/records.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/random.h"

namespace {

constexpr float kDesignRangeFactor = 300.0f;
constexpr int kDesignCount = 91;
constexpr double kStartMaxX = 1280, kStartMaxY = 960;
constexpr float kPixelStep = 1.0f;
constexpr double kFactorLow = 0.5, kFactorHigh = 1.0;
constexpr float kArmourBase = 3.0f;
constexpr float kAccel = 0.0008f;
constexpr float kSpeed = 0.25f, kSpeedRadiusScale = 0.125f;
constexpr float kTurnAccel = 0.022f;
constexpr float kTurnSpeed = 2.2f;
constexpr float kFireDelay = 6000.0f;
constexpr float kHitPointGrowth = 0.12f;
constexpr double kHitPointBase = 10.0;

// Strings, not literals: the message is posted for every ship of a squadron at the cap.
const std::string kFullStrengthTexts[] = {
    "",
    "White team at full strength.",
    "Red team at full strength.",
    "Green team at full strength.",
    "Blue team at full strength.",
};
const std::string kNoLine;

// The highest design number the team may draw; posts the full-strength message at the cap.
int DesignRange(int team, float totalStrength)
{
    // Strengths can be negative, so a team may hold strength while the total is 0.
    if (totalStrength == 0) return 1;
    const double range = double(teamStrength[team]) * double(kDesignRangeFactor) / double(totalStrength);
    if (!(range >= 1)) return 1;  // NaN fails the test as well
    if (range >= kDesignCount) {
        ShowMessage(kFullStrengthTexts[team], kNoLine);
        return kDesignCount;
    }
    return static_cast<int>(range);
}

// Pixels whose packed ARGB value is not 0, counted up in a float as the radius is.
float CountedPixels(int image)
{
    float count = 0;
    platform::LockImage(image);
    const int width = platform::ImageWidth(image);
    const int height = platform::ImageHeight(image);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (platform::ReadPixel(image, x, y) != 0) {
                count = static_cast<float>(double(count) + double(kPixelStep));
            }
        }
    }
    platform::UnlockImage(image);
    return count;
}

struct DesignFactors {
    float a, b, c, armour;
};

// A design's factors come from a sequence of its own; the running sequence is left as it was.
DesignFactors FactorsOfDesign(int design)
{
    const std::int32_t running = platform::RandomSeed();
    platform::SeedRandom(design);
    DesignFactors f;
    f.a = static_cast<float>(platform::RandomReal(kFactorLow, kFactorHigh));
    f.b = static_cast<float>(platform::RandomReal(kFactorLow, kFactorHigh));
    f.c = static_cast<float>(platform::RandomReal(kFactorLow, kFactorHigh));
    f.armour = static_cast<float>(double(kArmourBase) - (double(f.a) + double(f.b) + double(f.c)));
    platform::SeedRandom(running);
    return f;
}

void SetTraits(TShip& ship, const DesignFactors& f)
{
    const double r = ship.radius;
    ship.accel = static_cast<float>(double(kAccel) / r * f.a);
    ship.maxSpeed = static_cast<float>(double(kSpeed) / (r * double(kSpeedRadiusScale)) * f.a);
    ship.turnAccel = static_cast<float>(double(kTurnAccel) / r * f.b);
    ship.maxTurnSpeed = static_cast<float>(double(kTurnSpeed) / r * f.b);
    ship.fireDelay = static_cast<float>(double(kFireDelay) / r * f.c);
    const int h = static_cast<int>(std::exp(r * double(kHitPointGrowth)) * f.armour + kHitPointBase);
    ship.hitPoints = h;
    ship.maxHitPoints = h;
}

}  // namespace

void SpawnSquadron(int count, int team)
{
    const float total = static_cast<float>(double(teamStrength[1]) + double(teamStrength[2]) + double(teamStrength[3]) +
                                           double(teamStrength[4]));
    // The clock's reading as a 32-bit integer: squadrons spawned within one millisecond match.
    platform::SeedRandom(static_cast<std::int32_t>(platform::Millisecs()));

    for (int i = 1; i <= count; ++i) {
        TShip* ship = NewShip();
        ship->team = team;
        ship->controller = kSteeredByComputer;

        const int design = platform::RandomInt(1, DesignRange(team, total));
        ship->image = shipImages[design];
        ship->x = static_cast<float>(platform::RandomReal(kStartMaxX, 0));
        ship->y = static_cast<float>(platform::RandomReal(kStartMaxY, 0));

        ship->radius = CountedPixels(ship->image);
        ship->radius = static_cast<float>(std::sqrt(double(ship->radius)));

        SetTraits(*ship, FactorsOfDesign(design));
        AppendShip(ship);
    }
}
