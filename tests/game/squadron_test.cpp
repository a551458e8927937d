/*
 * Tests SpawnSquadron(count, team). It reseeds the random sequence from the current millisecond
 * and then draws, for each ship, a design in 1 to the design range, an x in 0 to 1280 and a y in 0
 * to 960, in that order. The design range is the team's share of the total strength times 300,
 * capped at 91 and never below 1. Per-design traits such as radius, hit points and speeds come
 * from the design's image and do not draw from that sequence. The helpers give each design its own
 * image, so DesignOf can recover a ship's design from its image handle.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/random.h"
#include "tests/game/game_test.h"
#include "harness/image_fixtures.h"

namespace {

// A pixel with an alpha of 0xFF and black colour is still nonzero, so it counts toward the radius.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

class SquadronTest : public GameTest {
protected:
    // An image of width x height pixels, every one the given ARGB value.
    static int LoadFilled(int width, int height, std::uint32_t argb, bool withAlpha = true)
    {
        const std::vector<std::uint32_t> pixels(std::size_t(width) * height, argb);
        return platform::LoadImageFromMemory(fixtures::Tga(pixels, width, height, withAlpha), platform::kImagePlain);
    }

    // Every design gets an image of its own of one pixel, so that a ship's design shows in its
    // image handle and every radius is 1.
    void LoadDistinctOnePixelDesigns()
    {
        // Index 0 is left out because designs run from 1 to 91.
        for (int d = 1; d <= 91; ++d) shipImages[d] = LoadFilled(1, 1, kOpaqueBlack);
    }

    static int DesignOf(const TShip& ship)
    {
        for (int d = 1; d <= 91; ++d) {
            // A shared image matches its lowest design first, and no match returns 0.
            if (shipImages[d] == ship.image) return d;
        }
        return 0;
    }

    // Moves the virtual clock a little past the start of the given millisecond.
    static void SetClockToMillisecond(std::int64_t ms)
    {
        // The step lands 100 µs past the millisecond boundary, so Millisecs reads exactly ms.
        platform::headless::AdvanceMicros(ms * 1000 + 100 - platform::headless::NowMicros());
        ASSERT_EQ(platform::Millisecs(), ms);
    }

    static std::vector<TShip*> Ships()
    {
        std::vector<TShip*> ships;
        shipList.ForEach([&](TShip& ship) { ships.push_back(&ship); });
        return ships;
    }

    struct Placement {
        int design;
        float x, y;
    };

    // What a squadron seeded at this millisecond draws from the running sequence: design, x, y.
    static std::vector<Placement> ExpectedPlacements(std::int32_t seed, int designRange, int count)
    {
        // This replays SpawnSquadron's draws with the same seed. The placements match only if
        // nothing else draws from the sequence between the design, x and y of each ship.
        platform::SeedRandom(seed);
        std::vector<Placement> placements;
        for (int i = 0; i < count; ++i) {
            Placement p;
            p.design = platform::RandomInt(1, designRange);
            p.x = static_cast<float>(platform::RandomReal(1280, 0));
            p.y = static_cast<float>(platform::RandomReal(960, 0));
            placements.push_back(p);
        }
        return placements;
    }
};

struct RangeCase {
    const char* name;
    TeamArray<float> strength;
    int designRange;
    const char* message;
};

TEST_F(SquadronTest, DesignRangeFollowsTheTeamsShareAndCapsAtTheLastDesign)
{
    // Worked values: 31 of 100 gives 93, which is capped to 91 and posts the message. 30 of 100
    // gives 90, and 5 of 20 gives 75. A share giving 0.9, a total of 0, or a total that sums to 0
    // (6 - 4 - 1.5 - 0.5) all give 1.
    const RangeCase cases[] = {
        {"a third of the total is capped", {0, 31, 23, 23, 23}, 91, "White team at full strength."},
        {"just below the cap", {0, 30, 24, 23, 23}, 90, ""},
        {"equal strengths", {0, 5, 5, 5, 5}, 75, ""},
        {"below a 300th of the total", {0, 0.3f, 33.3f, 33.2f, 33.2f}, 1, ""},
        {"no strength at all", {0, 0, 0, 0, 0}, 1, ""},
        {"a strong team over a total of 0", {0, 6, -4, -1.5f, -0.5f}, 1, ""},
    };
    constexpr int kShips = 40;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        LoadDistinctOnePixelDesigns();
        teamStrength = c.strength;
        SetClockToMillisecond(7000);

        SpawnSquadron(kShips, 1);

        const std::vector<Placement> expected = ExpectedPlacements(7000, c.designRange, kShips);
        const std::vector<TShip*> ships = Ships();
        ASSERT_EQ(ships.size(), expected.size());
        for (std::size_t i = 0; i < ships.size(); ++i) {
            EXPECT_EQ(DesignOf(*ships[i]), expected[i].design) << "ship " << i;
            EXPECT_EQ(ships[i]->x, expected[i].x) << "ship " << i;
            EXPECT_EQ(ships[i]->y, expected[i].y) << "ship " << i;
        }
        EXPECT_EQ(messageLines[1], c.message);
        EXPECT_EQ(messageLines[2], "");
    }
}

TEST_F(SquadronTest, NewShipsAreComputerSteeredAtRestPointingUp)
{
    LoadDistinctOnePixelDesigns();
    teamStrength = {0, 5, 5, 5, 5};
    SpawnSquadron(3, 4);
    ASSERT_EQ(shipList.Count(), 3u);
    for (TShip* ship : Ships()) {
        EXPECT_EQ(ship->team, 4);
        EXPECT_EQ(ship->controller, kSteeredByComputer);
        EXPECT_EQ(ship->angle, 0);
        EXPECT_EQ(ship->speed, 0);
        EXPECT_EQ(ship->fadeIn, 0);
        EXPECT_EQ(ship->target, nullptr);
        EXPECT_EQ(ship->hitPoints, ship->maxHitPoints);
        EXPECT_GE(ship->hitPoints, 10);
    }
}

TEST_F(SquadronTest, SquadronsSpawnedInOneMillisecondMatchShipForShip)
{
    LoadDistinctOnePixelDesigns();
    teamStrength = {0, 5, 5, 5, 5};
    SetClockToMillisecond(1234);
    // The same millisecond gives the same seed, and the team draws nothing extra, so both
    // squadrons repeat design and place ship for ship.
    SpawnSquadron(10, 1);
    SpawnSquadron(10, 2);
    ASSERT_EQ(platform::Millisecs(), 1234);

    const std::vector<TShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ships[i]->image, ships[i + 10]->image);
        EXPECT_EQ(ships[i]->x, ships[i + 10]->x);
        EXPECT_EQ(ships[i]->y, ships[i + 10]->y);
    }

    // A millisecond later the sequence starts elsewhere.
    SetClockToMillisecond(1235);
    SpawnSquadron(1, 3);
    const TShip* later = Ships().back();
    EXPECT_FALSE(later->x == ships[0]->x && later->y == ships[0]->y);
}

TEST_F(SquadronTest, EmptySquadronStillReseedsFromTheClock)
{
    platform::SeedRandom(999);
    SetClockToMillisecond(5);
    // Even a count of 0 replaces the previous seed with the current millisecond, 5.
    SpawnSquadron(0, 1);
    EXPECT_TRUE(shipList.Empty());
    EXPECT_EQ(platform::RandomSeed(), 5);
}

TEST_F(SquadronTest, DesignTraitsBelongToTheDesignAndLeaveTheRunningSequenceAlone)
{
    LoadDistinctOnePixelDesigns();
    teamStrength = {0, 100, 0, 0, 0};  // every design may be drawn
    SetClockToMillisecond(300);
    // With White's share at 100%, all 91 designs can be drawn, and 2000 ships across two seeds
    // cover every one of them.
    SpawnSquadron(1000, 1);
    SetClockToMillisecond(301);
    SpawnSquadron(1000, 2);

    std::vector<const TShip*> firstOfDesign(92, nullptr);
    int designsSeen = 0;
    for (const TShip* ship : Ships()) {
        const int d = DesignOf(*ship);
        ASSERT_NE(d, 0);
        ASSERT_EQ(ship->radius, 1.0f);
        // With radius 1 the top speed is twice the first factor, which small seeds keep low.
        const double a = ship->maxSpeed / 2.0;
        EXPECT_GE(a, 0.5) << "design " << d;
        EXPECT_LE(a, 0.505) << "design " << d;
        EXPECT_GT(ship->maxTurnSpeed, 0);

        const TShip* first = firstOfDesign[d];
        if (!first) {
            firstOfDesign[d] = ship;
            ++designsSeen;
            continue;
        }
        // Ships of one design must agree on these traits across both seeds, which shows they
        // depend on the design and not on the running sequence.
        EXPECT_EQ(ship->accel, first->accel) << "design " << d;
        EXPECT_EQ(ship->turnAccel, first->turnAccel) << "design " << d;
        EXPECT_EQ(ship->maxTurnSpeed, first->maxTurnSpeed) << "design " << d;
        EXPECT_EQ(ship->fireDelay, first->fireDelay) << "design " << d;
        EXPECT_EQ(ship->hitPoints, first->hitPoints) << "design " << d;
    }
    EXPECT_EQ(designsSeen, 91);
}

TEST_F(SquadronTest, RadiusAndHitPointsGrowWithTheDesignsSize)
{
    // Design 1 of 20 x 20 pixels, and design 91 of 50 x 50 with the others in between.
    shipImages[1] = LoadFilled(20, 20, 0xFF808080u);
    const int middle = LoadFilled(30, 30, 0xFF808080u);
    for (int d = 2; d <= 90; ++d) shipImages[d] = middle;
    shipImages[91] = LoadFilled(50, 50, 0xFF808080u);

    teamStrength = {0, 0, 100, 0, 0};
    // Team 1 has no strength, so its range is 1. The radius is the square root of the 400 nonzero
    // pixels, which is 20.
    SpawnSquadron(1, 1);  // a share of 0 draws design 1 only
    const TShip* small = Ships().back();
    EXPECT_EQ(small->image, shipImages[1]);
    EXPECT_EQ(small->radius, 20.0f);
    EXPECT_EQ(small->hitPoints, 19);
    EXPECT_EQ(small->maxHitPoints, 19);

    // Team 2 holds all the strength and is capped at 91, so some of the 400 ships are the 50 × 50
    // design with radius 50.
    SpawnSquadron(400, 2);
    int largeShips = 0;
    for (const TShip* ship : Ships()) {
        if (ship->image != shipImages[91]) continue;
        ++largeShips;
        EXPECT_EQ(ship->radius, 50.0f);
        EXPECT_EQ(ship->hitPoints, 365);
        EXPECT_EQ(ship->maxHitPoints, 365);
    }
    EXPECT_GT(largeShips, 0);
}

struct PixelCase {
    const char* name;
    std::vector<std::uint32_t> pixels;  // 4 x 3
    bool withAlpha;
    float radius;
};

TEST_F(SquadronTest, RadiusCountsEveryPixelThatIsNotZero)
{
    // A pixel counts when its whole ARGB value is nonzero: a transparent red counts, and so does
    // black with an alpha of 1.
    constexpr std::uint32_t kClear = 0x00000000u, kClearRed = 0x00FF0000u, kFaint = 0x01000000u;
    const PixelCase cases[] = {
        {"opaque black counts", std::vector<std::uint32_t>(12, kOpaqueBlack), true, std::sqrt(12.0f)},
        {"transparent black does not count",
         {kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kOpaqueBlack, kOpaqueBlack},
         true,
         std::sqrt(2.0f)},
        {"transparent colour and faint black count",
         {kClearRed, kFaint, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear},
         true,
         std::sqrt(2.0f)},
        {"without alpha every pixel counts", std::vector<std::uint32_t>(12, kClear), false, std::sqrt(12.0f)},
    };
    teamStrength = {0, 5, 5, 5, 5};
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        const int image =
            platform::LoadImageFromMemory(fixtures::Tga(c.pixels, 4, 3, c.withAlpha), platform::kImagePlain);
        ASSERT_NE(image, 0);
        // Every design gets the same image so any draw gives it. Index 0 is set back to 0 because
        // it is not a design.
        shipImages.fill(image);
        shipImages[0] = 0;
        SpawnSquadron(1, 1);
        ASSERT_EQ(shipList.Count(), 1u);
        EXPECT_EQ(shipList.First()->radius, c.radius);
    }
}

}  // namespace
