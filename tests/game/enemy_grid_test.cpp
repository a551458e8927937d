// The enemy grid must change nothing: the nearest enemy it finds is the one the plain walk of
// shipList finds (least whole distance under the limit, the earlier in list order of equally
// near ones), also for ships far outside the battlefield, at positions that are not numbers,
// on cell borders and with many exact ties; and the control pass steers and draws its random
// numbers as it does with the walk.
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/enemy_grid.h"
#include "harness/game_hooks.h"
#include "platform/random.h"
#include "tests/game/game_test.h"

namespace {

struct ShipAt {
    float x, y;
    int team;
};

// The walk's answer, as SearchTarget gives it.
NearestEnemy Walk(float x, float y, int team, int limit)
{
    NearestEnemy nearest{nullptr, limit};
    shipList.ForEach([&](TShip& other) {
        if (other.team == team) return;
        const int d = WholeDistance(x, y, other.x, other.y);
        if (d < nearest.distance) nearest = {&other, d};
    });
    return nearest;
}

class EnemyGridTest : public GameTest {
protected:
    void TearDown() override
    {
        SetEnemyGridEnabled(true);
        GameTest::TearDown();
    }

    std::vector<TShip*> Place(const std::vector<ShipAt>& field)
    {
        std::vector<TShip*> ships;
        for (const ShipAt& s : field) {
            TShip* ship = AddShip(s.team, s.x, s.y);
            ship->accel = 0.001f;
            ship->maxSpeed = 1.0f;
            ship->turnAccel = 0.001f;
            ship->maxTurnSpeed = 0.1f;
            ship->fireDelay = 500;
            ship->radius = 10;
            ships.push_back(ship);
        }
        return ships;
    }

    // Every probe for every team, through the grid and by the walk; returns the searches made.
    // The grid only answers for a field of some hundreds of ships: a small field gets 200 more
    // ships of every team millions of units away (beyond the limit of every probe but the
    // farthest out), in the grid's edge cell.
    int ExpectSameNearest(std::vector<ShipAt> field, const std::vector<std::pair<float, float>>& probes,
                          int limit = 9999)
    {
        if (field.size() < 200) {
            for (int i = 0; i < 200; ++i) field.push_back({2e6f + 3.0f * float(i), 2e6f - 5.0f * float(i), 1 + i % 4});
        }
        const std::vector<TShip*> ships = Place(field);
        const EnemyGridScope grid;
        int searches = 0;
        for (const auto& [x, y] : probes) {
            for (int team = 0; team <= 5; ++team) {
                const NearestEnemy walked = Walk(x, y, team, limit);
                if (!EnemyGridCovers(x, y)) continue;
                const NearestEnemy found = NearestEnemyInGrid(x, y, team, limit);
                EXPECT_EQ(found.ship, walked.ship) << "from (" << x << ", " << y << ") for team " << team;
                EXPECT_EQ(found.distance, walked.distance) << "from (" << x << ", " << y << ") for team " << team;
                ++searches;
            }
        }
        return searches;
    }

    // Every ship searches in one control pass; the targets, steering and random draws as text.
    std::string ControlPass(const std::vector<ShipAt>& field)
    {
        ResetGameState();
        BuildTrigTables();
        FitViewToDisplay();
        frameTime = 16;
        const std::vector<TShip*> ships = Place(field);
        std::map<const TShip*, int> index;
        for (std::size_t i = 0; i < ships.size(); ++i) index[ships[i]] = static_cast<int>(i);
        platform::SeedRandom(4321);
        BattleLoopState battle;
        RunControlPass(battle);
        std::string outcome;
        for (const TShip* ship : ships) {
            outcome += std::to_string(index.at(ship->target)) + ":" + std::to_string(ship->retargetTimer) + ":" +
                       std::to_string(ship->turnSpeed) + ":" + std::to_string(ship->speed) + " ";
        }
        outcome += "| lasers " + std::to_string(laserList.Count()) + " | battleState " + std::to_string(battleState);
        outcome += " | random " + std::to_string(platform::RandomSeed());
        return outcome;
    }
};

TEST_F(EnemyGridTest, SmallFieldIsLeftToTheWalk)
{
    Place({{0, 0, 1}, {100, 0, 2}});
    const EnemyGridScope grid;
    EXPECT_FALSE(EnemyGridCovers(0, 0));
}

TEST_F(EnemyGridTest, CellBordersFarShipsAndNumbersThatAreNot)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ShipAt> field = {
        {-512, -512, 1}, {-448, -448, 2}, {0, 0, 1},
        {64, 0, 2},      {0, 64, 3},      {63.999f, 64, 4},
        {1760, 1448, 1}, {3072, 2560, 2}, {3071.9f, 2559.9f, 3},
        {5000, 300, 4},  {-3000, 900, 1}, {300, 9000, 2},
        {2e7f, 5, 3},    {5, -3e9f, 4},   {20000, 20000, 1},
        {700, 700, 2},   {700, 700, 3},   {701, 700, 4},
        {699, 700, 1},
    };
    std::vector<std::pair<float, float>> probes = {
        {0, 0},       {32, 32},     {64, 64},      {-512, -512}, {3072, 2560}, {700, 700}, {700.5f, 700},
        {-5000, 300}, {9000, 9000}, {1e6f, -1e6f}, {9.9e6f, 0},  {1.1e7f, 0},  {inf, 0},   {0, nan},
    };
    for (int y = -600; y <= 2700; y += 97) {
        for (int x = -600; x <= 3200; x += 89) probes.push_back({float(x), float(y)});
    }
    EXPECT_GT(ExpectSameNearest(field, probes), 1000);
}

TEST_F(EnemyGridTest, ShipsThatAreNotNumbersWinAsInTheWalk)
{
    // A whole distance that is not a number converts (on x86) to the least int: the walk takes
    // such a ship before any other, and so does the grid, which leaves it to the same test.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ShipAt> field = {{100, 100, 2}, {nan, 100, 3}, {200, 200, 2}, {5, nan, 4}};
    EXPECT_GT(ExpectSameNearest(field, {{100, 100}, {150, 150}, {-3000, 7000}}), 10);
}

TEST_F(EnemyGridTest, NothingWithinTheLimit)
{
    const std::vector<ShipAt> field = {{0, 0, 1}, {9999, 0, 2}, {0, 10500, 3}, {-7000, -7000, 4}};
    EXPECT_GT(ExpectSameNearest(field, {{0, 0}, {1, 0}, {1000, 1000}}), 10);
    EXPECT_GT(ExpectSameNearest(field, {{0, 0}, {500, 500}, {3000, 100}}, 300), 10);
}

// Whole-numbered places on a coarse lattice give equal whole distances again and again.
TEST_F(EnemyGridTest, CrowdedFieldWithManyTies)
{
    std::mt19937 random(11);
    std::vector<ShipAt> field;
    for (int i = 0; i < 1500; ++i) {
        field.push_back({float(int(random() % 60) * 30 - 100), float(int(random() % 50) * 30 - 100), 1 + i % 4});
    }
    std::vector<std::pair<float, float>> probes;
    for (int i = 0; i < 800; ++i) {
        probes.push_back({float(int(random() % 200) * 10 - 200), float(int(random() % 170) * 10 - 200)});
    }
    for (int i = 0; i < 200; ++i) {
        probes.push_back({std::uniform_real_distribution<float>(-900, 3500)(random),
                          std::uniform_real_distribution<float>(-900, 3000)(random)});
    }
    EXPECT_GT(ExpectSameNearest(field, probes), 4000);
}

TEST_F(EnemyGridTest, ControlPassSteersAsWithTheWalk)
{
    std::mt19937 random(3);
    std::vector<ShipAt> field;
    for (int i = 0; i < 400; ++i) {
        const float x =
            i % 7 == 0 ? float(int(random() % 40) * 40) : std::uniform_real_distribution<float>(-200, 2000)(random);
        const float y =
            i % 7 == 0 ? float(int(random() % 30) * 40) : std::uniform_real_distribution<float>(-200, 1700)(random);
        field.push_back({x, y, 1 + i % 4});
    }
    SetEnemyGridEnabled(true);
    const std::string withGrid = ControlPass(field);
    SetEnemyGridEnabled(false);
    const std::string plain = ControlPass(field);
    EXPECT_EQ(withGrid, plain);
}

// Whole distances of exactly n and n + 1 (Pythagorean places) and just below and above them:
// the grid's short cut past the square root must keep every tie and every nearer ship.
TEST_F(EnemyGridTest, ExactWholeDistancesAndTheirNeighbours)
{
    std::vector<ShipAt> field;
    const std::vector<std::pair<float, float>> offsets = {
        {3, 4},
        {4, 3},
        {-3, -4},
        {5, 0},
        {0, -5},
        {6, 8},
        {-8, 6},
        {10, 0},
        {0, 11},
        {5, 12},
        {12, -5},
        {std::nextafter(5.0f, 0.0f), 0},
        {std::nextafter(6.0f, 9.0f), 0},
        {0, std::nextafter(13.0f, 0.0f)},
        {20, 21},
        {-21, 20},
        {28, 45},
        {119, 120},
    };
    const std::vector<std::pair<float, float>> centres = {{500, 500}, {640, 384}, {0, 0}, {1000.5f, 700.25f}};
    for (const auto& [cx, cy] : centres) {
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            field.push_back({cx + offsets[i].first, cy + offsets[i].second, 1 + int(i % 4)});
        }
    }
    std::vector<std::pair<float, float>> probes = centres;
    for (const auto& [cx, cy] : centres) {
        probes.push_back({cx + 0.5f, cy});
        probes.push_back({cx, std::nextafter(cy, 0.0f)});
    }
    EXPECT_GT(ExpectSameNearest(field, probes), 50);
    EXPECT_GT(ExpectSameNearest(field, probes, 6), 50);
    EXPECT_GT(ExpectSameNearest(field, probes, 13), 50);
}

}  // namespace
