// The push batch must change nothing: the blasts of a destroyed ship's burst, held back and
// applied ship by ship, leave every ship's push exactly (bit for bit) as one walk of every ship
// per blast does; also for ships on the blast point, on the edge of a blast's range, far out or
// infinitely far, without a radius, for blasts at points that differ only in the sign of a zero,
// and in a real burst (DestroyShip) with its random draws.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/push_batch.h"
#include "harness/game_hooks.h"
#include "platform/random.h"
#include "tests/game/game_test.h"

namespace {

struct ShipAt {
    float x, y, radius;
    float pushVX = 0, pushVY = 0;
};

struct Blast {
    float x, y, scale;
};

class PushBatchTest : public GameTest {
protected:
    void TearDown() override
    {
        SetPushBatchEnabled(true);
        GameTest::TearDown();
    }

    void ResetAll()
    {
        ResetGameState();
        BuildTrigTables();
        FitViewToDisplay();
    }

    // The ships' pushes, bit for bit, and the random state, after the blasts (all inside one
    // batch when it is on); the blasts lie in the view window, which the camera at 0 gives.
    std::string Pushes(const std::vector<ShipAt>& field, const std::vector<Blast>& blasts, bool batch)
    {
        ResetAll();
        SetPushBatchEnabled(batch);
        std::vector<TShip*> ships;
        for (const ShipAt& s : field) {
            TShip* ship = AddShip(2, s.x, s.y);
            ship->radius = s.radius;
            ship->pushVX = s.pushVX;
            ship->pushVY = s.pushVY;
            ships.push_back(ship);
        }
        platform::SeedRandom(99);
        {
            const PushBatch pushes;
            for (const Blast& b : blasts) SpawnExplosion(b.x, b.y, b.scale, 3.0f);
        }
        std::string outcome;
        for (const TShip* ship : ships) {
            outcome += std::to_string(std::bit_cast<std::uint32_t>(ship->pushVX)) + "," +
                       std::to_string(std::bit_cast<std::uint32_t>(ship->pushVY)) + " ";
        }
        return outcome + "| particles " + std::to_string(explosionList.Count()) + " | random " +
               std::to_string(platform::RandomSeed());
    }

    void ExpectSamePushes(const std::vector<ShipAt>& field, const std::vector<Blast>& blasts)
    {
        const std::string batched = Pushes(field, blasts, true);
        const std::string walked = Pushes(field, blasts, false);
        EXPECT_EQ(batched, walked);
        EXPECT_NE(walked, Pushes(field, {}, false)) << "the case pushes nothing";
    }
};

TEST_F(PushBatchTest, EdgesOfTheRangeThePointItselfAndFarShips)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Blasts at (400, 300): scale 0.5 reaches below 250, scale 1 below 500, scale 2 below 1000.
    const std::vector<ShipAt> field = {
        {400, 300, 10},                   // on the point: bearing 0
        {650, 300, 10},                   // at 250: out of 0.5's range, in 1's
        {649.99997f, 300, 10},            // just inside 250
        {400, 800, 12},                   // at 500
        {400, 799.99994f, 12},            // just inside 500
        {1400, 300, 8},                   // at 1000
        {400, -200, 20, 0.25f, -0.125f},  // above, with a push already
        {0, 0, 5},
        {-0.0f, 0.0f, 5},
        {0.0f, -0.0f, 5},  // zeros of both signs
        // (A ship at a position that is not a number counts as in range and then has no bearing
        // to index the tables with, in the walk as in the batch: not a case the game can meet.)
        {inf, 300, 10},
        {3e9f, -3e9f, 10},  // far out, never in range
        {400, 300, 0},      // no radius: a push that is not finite
        {401, 300, 10},
        {399, 300, 10},
        {400, 301, 10},
        {400, 299, 10},  // around the point
    };
    const std::vector<Blast> burst = {
        {400, 300, 0.5f}, {400, 300, 1.0f}, {400, 300, 2.0f}, {400, 300, 0.75f}, {400, 300, 0.49f},
    };
    ExpectSamePushes(field, burst);
}

TEST_F(PushBatchTest, BlastsAtDifferentPointsOneAfterAnother)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ShipAt> field = {
        {0, 0, 5}, {-0.0f, -0.0f, 5}, {10, 0, 7}, {0, 10, 9}, {300, 200, 11}, {299.5f, 200.25f, 13},
    };
    // Points that differ only in a zero's sign give other bearings for ships on an axis (a point
    // that is not a number lies outside the view window and does nothing).
    const std::vector<Blast> blasts = {
        {0.0f, 0.0f, 1}, {-0.0f, 0.0f, 1}, {0.0f, -0.0f, 1.5f}, {-0.0f, -0.0f, 0.5f}, {0.0f, 0.0f, 2}, {300, 200, 1},
        {300, 200, 1},   {0.0f, 0.0f, 1},  {nan, 10, 1},        {nan, 10, 1},         {10, nan, 2},    {300, 200, 0.6f},
    };
    ExpectSamePushes(field, blasts);
}

TEST_F(PushBatchTest, CrowdedField)
{
    std::mt19937 random(17);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<ShipAt> field;
    for (int i = 0; i < 600; ++i) {
        // Every fifth ship on whole-numbered places, on the blast points' axes now and then.
        const bool whole = i % 5 == 0;
        field.push_back({whole ? float(int(random() % 60) * 10) : uniform(-100, 1000),
                         whole ? float(int(random() % 50) * 10) : uniform(-100, 800), uniform(3, 40),
                         uniform(-0.01f, 0.01f), uniform(-0.01f, 0.01f)});
    }
    std::vector<Blast> blasts;
    for (int burst = 0; burst < 12; ++burst) {
        const float x = burst % 3 == 0 ? float(int(random() % 60) * 10) : uniform(0, 790);
        const float y = burst % 3 == 0 ? float(int(random() % 50) * 10) : uniform(0, 590);
        for (int i = 0; i < 8; ++i) blasts.push_back({x, y, uniform(0.3f, 2.5f)});
    }
    ExpectSamePushes(field, blasts);
}

// A real burst: a ship destroyed by a laser, among ships near and far, as in the ship pass.
TEST_F(PushBatchTest, DestroyedShipsBurstPushesAsWithTheWalk)
{
    auto run = [&](bool batch) {
        ResetAll();
        SetPushBatchEnabled(batch);
        std::vector<TShip*> ships;
        for (int i = 0; i < 40; ++i) {
            TShip* ship = AddShip(1 + i % 2, 380.0f + float(i % 8) * 17.5f, 260.0f + float(i / 8) * 23.25f);
            ship->radius = 10.0f + float(i % 5) * 3;
            ship->hitPoints = 1;
            ship->maxHitPoints = 20;
            ships.push_back(ship);
        }
        TShip* victim = ships[9];
        TLaser* laser = NewLaser();
        laser->x = victim->x + 1;
        laser->y = victim->y;
        laser->owner = ships[0];
        laserList.Append(laser);
        platform::SeedRandom(2024);
        UpdateLaserHits(*victim);
        std::string outcome = victim->inList ? "alive " : "destroyed ";
        for (const TShip* ship : ships) {
            outcome += std::to_string(std::bit_cast<std::uint32_t>(ship->pushVX)) + "," +
                       std::to_string(std::bit_cast<std::uint32_t>(ship->pushVY)) + " ";
        }
        return outcome + "| particles " + std::to_string(explosionList.Count()) + " | random " +
               std::to_string(platform::RandomSeed());
    };
    const std::string batched = run(true);
    EXPECT_TRUE(batched.starts_with("destroyed "));
    EXPECT_GT(explosionList.Count(), 5u);
    EXPECT_EQ(batched, run(false));
}

}  // namespace
