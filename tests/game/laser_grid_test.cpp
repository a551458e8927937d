// The laser grid must change nothing: the ships' hits in a pass through the grid are those of
// the plain walk over every laser, in the same order, also for lasers far outside the
// battlefield, at positions that are not numbers, and on cell borders.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/laser_grid.h"
#include "harness/game_hooks.h"
#include "platform/random.h"
#include "tests/game/game_test.h"

namespace {

struct LaserAt {
    float x, y;
    int ownerIndex;  // into the ships
};

struct Field {
    std::vector<TShip*> ships;
    std::map<const TLaser*, int> laserIndex;
};

class LaserGridTest : public GameTest {
protected:
    void TearDown() override
    {
        SetLaserGridEnabled(true);
        GameTest::TearDown();
    }

    // Ships of alternating teams at the given places (radius, hit points), then the lasers.
    Field Build(const std::vector<std::array<float, 4>>& ships, const std::vector<LaserAt>& lasers)
    {
        Field field;
        for (const auto& s : ships) {
            TShip* ship = AddShip(static_cast<int>(s[3]), s[0], s[1]);
            ship->radius = s[2];
            ship->hitPoints = ship->maxHitPoints = 2;
            field.ships.push_back(ship);
        }
        for (const LaserAt& l : lasers) {
            TLaser* laser = NewLaser();
            laser->x = l.x;
            laser->y = l.y;
            laser->owner = field.ships[static_cast<std::size_t>(l.ownerIndex)];
            field.laserIndex[laser] = static_cast<int>(field.laserIndex.size());
            laserList.Append(laser);
        }
        return field;
    }

    // Every ship tests the lasers, as in the ship pass; the outcome as text.
    static std::string Pass(const Field& field)
    {
        platform::SeedRandom(77);
        {
            const LaserGridScope grid;
            shipList.ForEach([](TShip& ship) { UpdateLaserHits(ship); });
        }
        std::string outcome;
        for (const TShip* ship : field.ships) {
            outcome += std::to_string(ship->hitPoints) + (ship->inList ? "+ " : "- ");
        }
        outcome += "| lasers";
        laserList.ForEach([&](TLaser& laser) { outcome += " " + std::to_string(field.laserIndex.at(&laser)); });
        outcome += " | particles " + std::to_string(explosionList.Count());
        outcome += " | random " + std::to_string(platform::RandomSeed());
        return outcome;
    }

    // The outcome with the grid and with the plain walk, each on a fresh copy of the field.
    void ExpectSameHits(const std::vector<std::array<float, 4>>& ships, const std::vector<LaserAt>& lasers,
                        int minimumHits)
    {
        SetLaserGridEnabled(true);
        const std::string withGrid = Pass(Build(ships, lasers));
        const std::size_t lasersLeft = laserList.Count();
        ResetAll();
        SetLaserGridEnabled(false);
        const std::string plain = Pass(Build(ships, lasers));
        EXPECT_EQ(withGrid, plain);
        EXPECT_GE(static_cast<int>(lasers.size() - lasersLeft), minimumHits) << "the case hits too little";
    }

    void ResetAll()
    {
        ResetGameState();
        BuildTrigTables();
        FitViewToDisplay();
    }
};

TEST_F(LaserGridTest, CellBordersEdgesAndHitOrder)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectSameHits(
        {
            {63.5f, 63.5f, 10, 1},  // 0: at a cell corner
            {700, 700, 12, 2},      // 1: hit by three lasers with two hit points
            {0, 0, 8, 2},           // 2: the battlefield's corner
            {1760, 1448, 30, 1},    // 3: the far corner
            {900, 400, 20000, 1},   // 4: reaches lasers far outside the grid
            {300, 300, 5, 2},       // 5: the owner of most lasers
        },
        {
            {70.0f, 70.0f, 1},
            {57.0f, 57.0f, 1},
            {64.0f, 56.0f, 1},  // around ship 0, across cells
            {74.5f, 63.5f, 1},  // just beyond its radius
            {700, 705, 0},
            {695, 700, 0},
            {700, 700, 0},  // ship 1 dies at the second
            {-3, -3, 0},
            {-9, 0, 0},  // left of the battlefield
            {1770, 1450, 5},
            {1800, 1500, 5},  // beyond the far corner
            {-3000, 5000, 5},
            {9000, -9000, 5},  // outside the grid, for ship 4
            {inf, 10, 1},
            {10, -inf, 1},  // never hit
            {nan, 10, 1},
            {20, nan, 5},  // not a number: hit at once
        },
        8);
}

TEST_F(LaserGridTest, CrowdedBattlefield)
{
    std::mt19937 random(5);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<std::array<float, 4>> ships;
    for (int i = 0; i < 300; ++i) {
        ships.push_back({uniform(0, 1760), uniform(0, 1448), uniform(3, 60), float(1 + i % 4)});
    }
    std::vector<LaserAt> lasers;
    for (int i = 0; i < 3000; ++i) {
        lasers.push_back({uniform(-700, 2500), uniform(-700, 2200), static_cast<int>(random() % ships.size())});
    }
    ExpectSameHits(ships, lasers, 100);
}

// The grid offers exactly the lasers that pass the hit test's box test (|dx| and |dy| in double
// not above the reach), in list order: on the box's edge and one float step beyond it, across
// cell borders, for a ship on the grid's edge, at negative zeros, and for lasers that are not
// numbers (offered, as the test keeps them) or infinitely far (not offered).
TEST_F(LaserGridTest, OffersExactlyTheLasersInTheBox)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float beyond = std::nextafter(111.0f, 200.0f);
    const std::vector<std::pair<float, float>> at = {
        {100, 100},    {111, 100},    {89, 100},        {100, 111},     {100, 89},  {111, 111}, {89, 89},
        {beyond, 100}, {100, beyond}, {88.99999f, 100}, {127.9f, 100},  {128, 100}, {64, 64},   {63.99f, 100},
        {-0.0f, 0},    {0, -0.0f},    {-11, 0},         {-11.0001f, 0}, {nan, 100}, {100, nan}, {inf, 100},
        {100, -inf},   {-600, -600},  {3000, 2600},     {1e30f, 5},
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        TLaser* laser = NewLaser();
        laser->x = at[i].first;
        laser->y = at[i].second;
        laserList.Append(laser);
    }
    std::vector<TLaser*> inOrder;
    laserList.ForEach([&](TLaser& laser) { inOrder.push_back(&laser); });

    const std::vector<std::array<double, 3>> queries = {
        {100, 100, 11},  {0, 0, 11},      {-0.0, -0.0, 11}, {100, 100, 0},    {64, 64, 0.5},
        {-600, -600, 3}, {3000, 2600, 5}, {1e30, 5, 1},     {100, 100, 3000}, {-5000, 9000, 20},
    };
    const LaserGridScope grid;
    for (const auto& [x, y, reach] : queries) {
        ASSERT_TRUE(LaserGridCovers(x, y, reach));
        std::vector<TLaser*> expected;
        for (TLaser* laser : inOrder) {
            const double dx = double(laser->x) - x;
            const double dy = double(laser->y) - y;
            if (std::fabs(dx) > reach || std::fabs(dy) > reach) continue;
            expected.push_back(laser);
        }
        std::vector<TLaser*> offered;
        ForEachNearbyLaser(x, y, reach, [&](TLaser& laser) {
            offered.push_back(&laser);
            return false;
        });
        EXPECT_EQ(offered, expected) << "around (" << x << ", " << y << ") within " << reach;
    }
}

}  // namespace
