// A ship's traits come from its design's factors as stored, that is rounded to 32-bit floats.
// (An optimiser that keeps the factors' double values instead gives traits one unit off in the
// last place; game/CMakeLists.txt keeps GCC's basic-block vectoriser away from the game.)
#include <cmath>

#include "platform/image.h"
#include "platform/random.h"
#include "tests/game/game_test.h"
#include "harness/image_fixtures.h"

namespace {

struct Traits {
    float accel, maxSpeed, turnAccel, maxTurnSpeed, fireDelay;
    int hitPoints;
};

// The traits of a ship of radius 1 of this design, every factor passed through a float.
Traits ExpectedTraits(int design)
{
    platform::SeedRandom(design);
    volatile float a = static_cast<float>(platform::RandomReal(0.5, 1.0));
    volatile float b = static_cast<float>(platform::RandomReal(0.5, 1.0));
    volatile float c = static_cast<float>(platform::RandomReal(0.5, 1.0));
    volatile float armour = static_cast<float>(double(3.0f) - (double(a) + double(b) + double(c)));
    const double r = 1.0;
    return {static_cast<float>(double(0.0008f) / r * a), static_cast<float>(double(0.25f) / (r * double(0.125f)) * a),
            static_cast<float>(double(0.022f) / r * b),  static_cast<float>(double(2.2f) / r * b),
            static_cast<float>(double(6000.0f) / r * c), static_cast<int>(std::exp(r * double(0.12f)) * armour + 10.0)};
}

class TraitRoundingTest : public GameTest {};

TEST_F(TraitRoundingTest, TraitsUseTheDesignFactorsAsStoredFloats)
{
    // One pixel each, its blue channel the design number: every design has radius 1.
    for (int design = 1; design <= 91; ++design) {
        shipImages[static_cast<std::size_t>(design)] = platform::LoadImageFromMemory(
            fixtures::Tga({0xFF000000u | unsigned(design)}, 1, 1, true), platform::kImagePlain);
    }
    teamStrength = {0, 1, 0, 0, 0};  // every design may be drawn
    SpawnSquadron(200, 1);

    int checked = 0;
    shipList.ForEach([&](TShip& ship) {
        const int design = static_cast<int>(platform::ReadPixel(ship.image, 0, 0) & 0xFF);
        ASSERT_EQ(ship.radius, 1.0f);
        const Traits expected = ExpectedTraits(design);
        EXPECT_EQ(ship.accel, expected.accel) << "design " << design;
        EXPECT_EQ(ship.maxSpeed, expected.maxSpeed) << "design " << design;
        EXPECT_EQ(ship.turnAccel, expected.turnAccel) << "design " << design;
        EXPECT_EQ(ship.maxTurnSpeed, expected.maxTurnSpeed) << "design " << design;
        EXPECT_EQ(ship.fireDelay, expected.fireDelay) << "design " << design;
        EXPECT_EQ(ship.hitPoints, expected.hitPoints) << "design " << design;
        ++checked;
    });
    EXPECT_EQ(checked, 200);
}

}  // namespace
