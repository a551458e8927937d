/*
 * Tests ControlPlayerShip on a player-steered White ship. Held keys change speed and turn rate by
 * one 10 ms step within their limits, the turn rate dies away without keys, and position and angle
 * stay untouched. A shot goes at an enemy nearer than 640 that lies less than 45 degrees off the
 * heading, once the cooldown is not above 0 and Ctrl is up. HoldKeys restarts the platform and the
 * game state, so each case must add its ships after calling it.
 */
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/input.h"
#include "tests/game/game_test.h"

namespace {

namespace vk = platform::vk;

class PlayerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // With 10 ms frames, one step is accel × 10 = 0.01 in speed and turnAccel × 10 = 0.1 in
        // turn rate.
        frameTime = 10;
    }

    // Restarts the platform with these keys held from the start, and a fresh battle state.
    void HoldKeys(std::initializer_list<int> keys)
    {
        std::vector<platform::headless::InputEvent> script;
        for (int key : keys) script.push_back({0, platform::headless::EventKind::KeyDown, key});
        // The state is reset before the platform restarts with the key-down script at time 0, so
        // the keys are already held on the first control call.
        ResetGameState();
        StartPlatform(script);
        BuildTrigTables();
        FitViewToDisplay();
        // Set again after the restart, so each case steps at 10 ms.
        frameTime = 10;
    }

    // The player's White ship; steps of 0.01 in speed and 0.1 in turn rate at 10 ms.
    TShip* AddPlayerShip(float x = 1000, float y = 1000, float angle = 0)
    {
        TShip* ship = AddShip(1, x, y);
        ship->controller = kSteeredByPlayer;
        ship->angle = angle;
        ship->accel = 0.001f;
        ship->maxSpeed = 0.5f;
        ship->turnAccel = 0.01f;
        ship->maxTurnSpeed = 1;
        ship->fireDelay = 500;
        return ship;
    }
};

// The steps of one 10 ms frame for the ship below.
const double kSpeedStep = double(0.001f) * 10;
const double kTurnStep = double(0.01f) * 10;

// The step is added in double and then rounded to float, e.g. 0.2f + 0.01 rounds to the nearest
// float of their exact sum.
float Plus(float value, double step) { return static_cast<float>(value + step); }

TEST_F(PlayerTest, SpeedKeysAccelerateFirstAndHoldTheLimits)
{
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        float speed, expected;
    };
    // W with S accelerates, so up wins. 0.495 + 0.01 is clamped to 0.5, and 0.005 − 0.01 is
    // clamped to 0.
    const Case cases[] = {
        {"no key keeps the speed", {}, 0.2f, 0.2f},
        {"W", {vk::W}, 0.2f, Plus(0.2f, kSpeedStep)},
        {"Up", {vk::Up}, 0.2f, Plus(0.2f, kSpeedStep)},
        {"W and Up act as one", {vk::W, vk::Up}, 0.2f, Plus(0.2f, kSpeedStep)},
        {"S", {vk::S}, 0.2f, Plus(0.2f, -kSpeedStep)},
        {"Down", {vk::Down}, 0.2f, Plus(0.2f, -kSpeedStep)},
        {"W and S accelerate", {vk::W, vk::S}, 0.2f, Plus(0.2f, kSpeedStep)},
        {"top speed holds", {vk::W}, 0.5f, 0.5f},
        {"just below top speed", {vk::Up}, 0.495f, 0.5f},
        {"0 holds", {vk::S}, 0, 0},
        {"just above 0", {vk::Down}, 0.005f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldKeys(c.keys);
        TShip* ship = AddPlayerShip();
        ship->speed = c.speed;
        ControlPlayerShip(*ship);
        EXPECT_EQ(ship->speed, c.expected);
    }
}

TEST_F(PlayerTest, TurnKeysTurnAnticlockwiseFirstAndTheRateDiesAwayWithout)
{
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        float turn, expected;
    };
    // A with D turns anticlockwise. −0.95 − 0.1 is clamped to −1. Without keys the rate moves 0.1
    // toward 0 and stops there, so 0.05 becomes 0 rather than −0.05.
    const Case cases[] = {
        {"A", {vk::A}, 0, Plus(0, -kTurnStep)},
        {"Left", {vk::Left}, 0.5f, Plus(0.5f, -kTurnStep)},
        {"A and D turn anticlockwise", {vk::A, vk::D}, 0, Plus(0, -kTurnStep)},
        {"D", {vk::D}, 0, Plus(0, kTurnStep)},
        {"Right", {vk::Right}, -0.5f, Plus(-0.5f, kTurnStep)},
        {"anticlockwise limit", {vk::A}, -0.95f, -1},
        {"clockwise limit", {vk::D}, 1, 1},
        {"decay from clockwise", {}, 0.25f, Plus(0.25f, -kTurnStep)},
        {"decay from anticlockwise", {}, -0.25f, Plus(-0.25f, kTurnStep)},
        {"decay stops at 0 from above", {}, 0.05f, 0},
        {"decay stops at 0 from below", {}, -0.05f, 0},
        {"no turn stays none", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldKeys(c.keys);
        TShip* ship = AddPlayerShip();
        ship->turnSpeed = c.turn;
        ControlPlayerShip(*ship);
        EXPECT_EQ(ship->turnSpeed, c.expected);
    }
}

TEST_F(PlayerTest, ControlNeitherMovesNorTurnsTheShip)
{
    HoldKeys({vk::W, vk::D});
    TShip* ship = AddPlayerShip(1000, 1000, 30);
    ship->speed = 0.3f;
    ControlPlayerShip(*ship);
    EXPECT_EQ(ship->x, 1000);
    EXPECT_EQ(ship->y, 1000);
    EXPECT_EQ(ship->angle, 30);
}

struct FireCase {
    const char* name;
    float heading;
    // The bearing is in degrees clockwise from straight up, since y grows downward.
    double bearing, distance;  // where the enemy lies from the ship
    float cooldown;
    bool fires;
};

TEST_F(PlayerTest, FiresAtAnEnemyInRangeLessThan45DegreesOffTheNose)
{
    // Range and cone are strict. 639.9 fires but 640 does not; 45 degrees off (heading 315,
    // bearing 0) does not fire but 44.9 does. Heading 350 against bearing 10 is only 20 degrees
    // off across 0. Any cooldown above 0 blocks a shot, and a shot resets it to fireDelay, 500.
    const FireCase cases[] = {
        {"straight ahead", 0, 0, 100, 0, true},
        {"straight below", 0, 180, 100, 0, false},
        {"at 639.9", 0, 0, 639.9, 0, true},
        {"at 640", 0, 0, 640, 0, false},
        {"cone edge at 45", 315, 0, 100, 0, false},
        {"cone edge at 315", 45, 0, 100, 0, false},
        {"inside the cone at 44.9", 315.1f, 0, 100, 0, true},
        {"inside the cone at 315.1", 44.9f, 0, 100, 0, true},
        {"heading 350, bearing 10", 350, 10, 100, 0, true},
        {"heading 10, bearing -20", 10, -20, 100, 0, true},
        {"heading 200, bearing 100", 200, 100, 100, 0, false},
        {"cooldown not run out", 0, 0, 100, 0.001f, false},
        {"cooldown run below 0", 0, 0, 100, -7, true},
    };
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        HoldKeys({});
        TShip* ship = AddPlayerShip(1000, 1000, c.heading);
        ship->fireCooldown = c.cooldown;
        // x + d·sin and y − d·cos put the enemy at distance d along the bearing, with bearing 0
        // above the ship.
        const double a = c.bearing * kRadiansPerDegree;
        AddShip(2, static_cast<float>(1000 + c.distance * std::sin(a)),
                static_cast<float>(1000 - c.distance * std::cos(a)));
        ControlPlayerShip(*ship);
        EXPECT_EQ(laserList.Count(), c.fires ? 1u : 0u);
        EXPECT_EQ(ship->fireCooldown, c.fires ? 500 : c.cooldown);
    }
}

TEST_F(PlayerTest, EnemyOnTheShipsOwnPositionLiesStraightUp)
{
    struct Case {
        float heading;
        bool fires;
    };
    // An enemy on the ship's own point counts as straight up. Headings 0, 30 and 340 lie within 45
    // degrees of it, and 90 does not.
    for (const Case& c : {Case{0, true}, Case{30, true}, Case{90, false}, Case{340, true}}) {
        SCOPED_TRACE(c.heading);
        HoldKeys({});
        TShip* ship = AddPlayerShip(1000, 1000, c.heading);
        AddShip(3, 1000, 1000);
        ControlPlayerShip(*ship);
        EXPECT_EQ(laserList.Count(), c.fires ? 1u : 0u);
    }
}

TEST_F(PlayerTest, CtrlHoldsFire)
{
    for (int key : {vk::LeftControl, vk::RightControl}) {
        SCOPED_TRACE(key);
        HoldKeys({key});
        TShip* ship = AddPlayerShip();
        AddShip(2, 1000, 900);
        ControlPlayerShip(*ship);
        EXPECT_TRUE(laserList.Empty());
        // A held shot leaves the cooldown untouched at 0.
        EXPECT_EQ(ship->fireCooldown, 0);
    }
}

TEST_F(PlayerTest, SeveralEnemiesAheadMakeOneShotAndOwnShipsNone)
{
    TShip* ship = AddPlayerShip();
    // Team 1 is the player's own team, so a mate straight ahead draws no shot.
    AddShip(1, 1000, 900);  // a team mate straight ahead
    ControlPlayerShip(*ship);
    EXPECT_TRUE(laserList.Empty());

    AddShip(2, 1000, 800);
    AddShip(3, 1010, 850);
    AddShip(4, 990, 700);
    // Three enemies ahead still make a single laser, owned by the player's ship.
    ControlPlayerShip(*ship);
    ASSERT_EQ(laserList.Count(), 1u);
    EXPECT_EQ(laserList.First()->owner, ship);
    EXPECT_EQ(ship->fireCooldown, 500);
}

}  // namespace
