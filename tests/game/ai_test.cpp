/*
 * Drives ControlAIShip on one computer-steered ship and checks how it picks a target, counts down
 * its retarget timer, turns, sets its speed, starts and ends evasion, and decides to fire. Each
 * test places enemies with AddFlyer or AddEnemyAt, may fix the target with Chase, then calls
 * Control once or more and reads the ship's fields, battleState and laserList. Tests that depend
 * on random draws reseed the platform generator and replay the same draws. They then compare the
 * generator state to prove how many draws the call made.
 */
#include <cmath>

#include "platform/random.h"
#include "tests/game/game_test.h"

namespace {

// A computer-steered ship of team 1 at (400, 300) pointing up, against ships of team 2.
// Speed step 0.016 and turn step 0.016 at the fixture's 16 ms frames.
class AIShipTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        frameTime = 16;
        ship = AddFlyer(1, 400, 300);
    }

    // Every ship made here shares these limits, so an enemy's maxSpeed of 1 and maxTurnSpeed of
    // 0.1 equal the ship's own unless a test changes them; fireDelay 500 is the value fireCooldown
    // is reset to after a shot.
    TShip* AddFlyer(int team, float x, float y)
    {
        TShip* s = AddShip(team, x, y);
        s->accel = 0.001f;
        s->maxSpeed = 1.0f;
        s->turnAccel = 0.001f;
        s->maxTurnSpeed = 0.1f;
        s->fireDelay = 500;
        s->radius = 10;
        return s;
    }

    // An enemy at the given bearing and distance from the ship.
    TShip* AddEnemyAt(double bearingDegrees, double distance)
    {
        // Bearing 0 points up (smaller y) and 90 to the right (larger x); the constant converts
        // degrees to radians. Example: bearing 90 at distance 300 puts the enemy at (700, 300).
        const double r = bearingDegrees * 0.017453292519943295;
        return AddFlyer(2, static_cast<float>(400 + distance * std::sin(r)),
                        static_cast<float>(300 - distance * std::cos(r)));
    }

    // The ship keeps this target for the call.
    void Chase(TShip* target)
    {
        ship->target = target;
        // A search happens only in a call that starts with retargetTimer at or below zero (0 and
        // -6 search, 10 does not), and 1000 stays positive after a 16 ms decrement.
        ship->retargetTimer = 1000;
    }

    // The whole shipList is passed, so the ship itself is among the candidates; with no enemy it
    // ends up targeting itself.
    void Control() { ControlAIShip(*ship, shipList); }

    TShip* ship = nullptr;
};

TEST_F(AIShipTest, NewShipSearchesFirstAndDrawsOneWholeNumberTimer)
{
    TShip* enemy = AddEnemyAt(90, 300);
    // Replays the one draw the call should make, a real between 1000 and 5000 truncated to int,
    // and records the generator state after it.
    platform::SeedRandom(8642);
    const int expectedTimer = static_cast<int>(platform::RandomReal(1000.0, 5000.0));
    const auto afterOneDraw = platform::RandomSeed();

    // The same seed makes Control draw the same number; the state check below shows it drew
    // exactly once.
    platform::SeedRandom(8642);
    Control();
    EXPECT_EQ(ship->target, enemy);
    EXPECT_EQ(ship->retargetTimer, expectedTimer);
    EXPECT_GE(ship->retargetTimer, 1000);
    EXPECT_LE(ship->retargetTimer, 5000);
    EXPECT_EQ(platform::RandomSeed(), afterOneDraw);
    EXPECT_EQ(battleState, kBattleRuns);
}

TEST_F(AIShipTest, WithoutEnemiesTheShipTargetsItselfEndsTheBattleAndBrakes)
{
    AddFlyer(1, 500, 300);  // a friend only
    ship->speed = 0.5f;
    ship->evadeTimer = 700;
    ship->turnSpeed = 0.05f;
    Control();

    EXPECT_EQ(ship->target, ship);
    EXPECT_EQ(battleState, kBattleOver);
    EXPECT_EQ(ship->evadeTimer, 0);
    // One speed step below 0.5; the same step, 0.016, comes off the turn rate.
    EXPECT_FLOAT_EQ(ship->speed, 0.5f - 0.016f);
    EXPECT_FLOAT_EQ(ship->turnSpeed, 0.05f - 0.016f);
    EXPECT_TRUE(laserList.Empty());

    // -0.01 is smaller than one step, so the decay stops at 0 instead of reaching +0.006.
    ship->turnSpeed = -0.01f;
    Control();
    EXPECT_EQ(ship->turnSpeed, 0);  // decays to 0 without crossing it
    EXPECT_TRUE(laserList.Empty());
}

TEST_F(AIShipTest, EqualWholeDistancesFromTheProbeGoToTheEarlierShip)
{
    // The probe point lies 20 px ahead, at (400, 280); both enemies are 30 whole px from it.
    for (bool rightFirst : {true, false}) {
        SCOPED_TRACE(rightFirst ? "right first" : "left first");
        // 430.2 and 369.3 are 30.2 and 30.7 px from the probe, both 30 when truncated, so only
        // list order decides; the second ship's team 3 shows the choice ignores team.
        TShip* first = AddFlyer(2, rightFirst ? 430.2f : 369.3f, 280);
        TShip* second = AddFlyer(3, rightFirst ? 369.3f : 430.2f, 280);
        // Timer 0 forces a search in this call even though the first loop's call drew a new timer.
        ship->retargetTimer = 0;
        Control();
        EXPECT_EQ(ship->target, first);
        RemoveShip(first);
        RemoveShip(second);
    }
}

TEST_F(AIShipTest, SearchMeasuresFromTwentyPixelsAhead)
{
    AddFlyer(2, 400, 345);                 // 45 behind the ship, 65 from the probe
    TShip* ahead = AddFlyer(2, 400, 240);  // 60 ahead of the ship, 40 from the probe
    Control();
    EXPECT_EQ(ship->target, ahead);
}

TEST_F(AIShipTest, RetargetTimerLosesTheFrameTimeTruncated)
{
    TShip* far = AddEnemyAt(0, 300);
    TShip* near = AddEnemyAt(180, 100);
    // 100 - 16.6 = 83.4, stored as 83; later 10 - 16.6 = -6.6, stored as -6, both truncated toward
    // zero.
    frameTime = 16.6f;
    Chase(far);
    ship->retargetTimer = 100;
    Control();
    EXPECT_EQ(ship->retargetTimer, 83);
    EXPECT_EQ(ship->target, far);

    ship->retargetTimer = 10;
    Control();
    EXPECT_EQ(ship->retargetTimer, -6);
    EXPECT_EQ(ship->target, far);

    // This call starts at -6 and searches: near is 120 px from the probe point and far 280, so
    // near wins.
    Control();
    EXPECT_EQ(ship->target, near);
    EXPECT_GE(ship->retargetTimer, 1000);
}

TEST_F(AIShipTest, NegativeBearingGetsThreeSixtyAddedAfterTruncation)
{
    TShip* enemy = AddEnemyAt(-10.5, 200);
    const double raw = Bearing(ship->x, ship->y, enemy->x, enemy->y);
    // Bearing returns a value between -11 and -10 here, not one wrapped into 0 to 360.
    ASSERT_LT(raw, -10.0);
    ASSERT_GT(raw, -11.0);
    Chase(enemy);
    ship->angle = 350.0f;  // heading 350: no turn; 349 would turn left
    // -10.5 truncates to -10, then 360 makes 350, exactly the heading; adding 360 first would give
    // 349.5, truncated to 349.
    Control();
    EXPECT_EQ(ship->turnSpeed, 0);
    EXPECT_EQ(laserList.Count(), 1u);
}

TEST_F(AIShipTest, TurningDistancesAreTruncatedDifferences)
{
    TShip* enemy = AddEnemyAt(20.5, 200);  // heading 20
    Chase(enemy);
    ship->angle = 200.0f;  // 180 either way: turns clockwise
    Control();
    // A clockwise turn adds one positive step to turnSpeed; no laser is fired while turning.
    EXPECT_FLOAT_EQ(ship->turnSpeed, 0.016f);
    EXPECT_TRUE(laserList.Empty());

    Chase(enemy);
    ship->angle = 20.5f;  // within one degree: no turn, the fire test is made
    ship->turnSpeed = 0;
    Control();
    EXPECT_EQ(ship->turnSpeed, 0);
    EXPECT_EQ(laserList.Count(), 1u);
}

TEST_F(AIShipTest, TurnRateGrowsUpToItsLimitTowardsTheShorterSide)
{
    // Bearing -90 becomes 270, which from heading 0 is 90 to the left, so the rate grows negative.
    TShip* enemy = AddEnemyAt(-90, 200);
    Chase(enemy);
    // -0.09 less a step of 0.016 would be -0.106; the rate is held at -maxTurnSpeed, -0.1, and
    // stays there on the second call.
    ship->turnSpeed = -0.09f;
    Control();
    EXPECT_FLOAT_EQ(ship->turnSpeed, -0.1f);
    Chase(enemy);
    Control();
    EXPECT_FLOAT_EQ(ship->turnSpeed, -0.1f);
}

// One row: the target's distance straight ahead and its speed, evadeTimer before the call, and the
// speed and evadeTimer expected after it.
struct ApproachCase {
    const char* name;
    int distance;
    float targetSpeed;
    float evadeBefore;
    float speedAfter;
    float evadeAfter;
};

TEST_F(AIShipTest, DesiredSpeedAndEvasionByDistance)
{
    // Ship at 0.8 (faster than half its top speed); target top speed 1, straight ahead.
    const ApproachCase cases[] = {
        // 50: approach speed 0.5 + 0.3 = 0.8, kept; no evasion start.
        {"50", 50, 0.5f, 0, 0.8f, 0},
        // 49: evasion starts at 1500 and runs this call at full speed.
        {"49", 49, 0.5f, 0, 0.816f, 1484},
        {"49, timer above the start", 49, 0.5f, 2000, 0.816f, 1984},
        {"49, timer just below the start", 49, 0.5f, 1499.5f, 0.816f, 1484},
        // A nearly still target is not chased from beyond 50.
        {"slow target at 51", 51, 0.1f, 0, 0.784f, 0},
        {"slow target at 50", 50, 0.1f, 0, 0.8f, 0},
    };
    for (const ApproachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Directly above the ship, so the bearing matches heading 0 and no turn is needed.
        TShip* target = AddFlyer(2, 400, static_cast<float>(300 - c.distance));
        target->speed = c.targetSpeed;
        Chase(target);
        ship->speed = 0.8f;
        ship->evadeTimer = c.evadeBefore;
        // A running cooldown keeps the ship from firing, leaving only speed and evasion to change.
        ship->fireCooldown = 1000;
        Control();
        EXPECT_FLOAT_EQ(ship->speed, c.speedAfter);
        EXPECT_FLOAT_EQ(ship->evadeTimer, c.evadeAfter);
        RemoveShip(target);
    }
}

TEST_F(AIShipTest, EvasionTurnsTheLongWayRound)
{
    TShip* enemy = AddEnemyAt(30, 300);  // 30 degrees to the right
    Chase(enemy);
    ship->speed = 0.8f;
    ship->evadeTimer = 500;
    Control();
    // While evading the ship steers away: with the target 30 degrees to the right it turns left by
    // one step.
    EXPECT_FLOAT_EQ(ship->turnSpeed, -0.016f);
    // evadeTimer loses the 16 ms frame while speed rises by a step, since evasion runs at full
    // speed.
    EXPECT_FLOAT_EQ(ship->evadeTimer, 484);
    EXPECT_FLOAT_EQ(ship->speed, 0.816f);
}

TEST_F(AIShipTest, EvasionWaitsBelowHalfSpeedAndEndsWhenNotFaster)
{
    TShip* enemy = AddEnemyAt(0, 300);
    enemy->speed = 0.3f;
    Chase(enemy);
    ship->speed = 0.4f;
    ship->evadeTimer = 800;
    Control();
    // At 0.4, below half of maxSpeed 1, the timer is left at 800 and the ship speeds up by a step.
    EXPECT_EQ(ship->evadeTimer, 800);
    EXPECT_FLOAT_EQ(ship->speed, 0.416f);

    Chase(enemy);
    ship->speed = 0.3f;
    Control();
    // At 0.3 the ship is no faster than the target's 0.3, so evasion is cancelled.
    EXPECT_EQ(ship->evadeTimer, 0);
}

TEST_F(AIShipTest, ShipThatTurnsSlowerHangsBack)
{
    TShip* enemy = AddEnemyAt(0, 30);
    enemy->maxTurnSpeed = 0.2f;
    Chase(enemy);
    ship->speed = 0.01f;
    Control();  // desired 0.3 - 0.5 < 0
    // 0.01 less a step would be -0.006; speed is held at 0, and no evasion starts this close.
    EXPECT_EQ(ship->speed, 0);
    EXPECT_EQ(ship->evadeTimer, 0);
}

TEST_F(AIShipTest, DesiredSpeedAboveTheLimitSettlesAtTheLimit)
{
    TShip* enemy = AddEnemyAt(0, 500);
    enemy->speed = 0.5f;
    Chase(enemy);
    ship->speed = 0.99f;
    ship->fireCooldown = 1000;
    Control();
    // 0.99 plus a step would pass 1.0; speed is held at maxSpeed and stays there on the next call.
    EXPECT_EQ(ship->speed, 1.0f);
    Control();
    EXPECT_EQ(ship->speed, 1.0f);
}

TEST_F(AIShipTest, FiresOnlyInsideRangeAndConeWithTheCooldownRunOut)
{
    struct Case {
        const char* name;
        double bearing;
        double distance;
        float cooldown;
        bool fires;
    };
    const Case cases[] = {
        {"range 640", 0, 640, 0, false},        {"range 639", 0, 639, 0, true},
        {"cone 45", 45.5, 200, 0, false},       {"cone 44", 44.5, 200, 0, true},
        {"cooldown 0", 0, 200, 0, true},        {"cooldown just above 0", 0, 200, 0.001f, false},
        {"cooldown below 0", 0, 200, -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->turnAccel = 3;  // turn step 48: a heading 45 degrees off needs no turn
        // The extra half pixel puts the distance between the listed whole number and the next one.
        TShip* enemy = AddEnemyAt(c.bearing, c.distance + 0.5);
        Chase(enemy);
        ship->fireCooldown = c.cooldown;
        Control();
        EXPECT_EQ(laserList.Count(), c.fires ? 1u : 0u);
        if (c.fires) {
            // A shot resets fireCooldown to the ship's fireDelay of 500.
            EXPECT_EQ(ship->fireCooldown, ship->fireDelay);
        }
        // Lasers and the enemy are removed so each row starts with an empty laserList.
        laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
        RemoveShip(enemy);
    }
}

TEST_F(AIShipTest, FireRangeOfASearchFrameIsMeasuredFromTheProbe)
{
    TShip* enemy = AddEnemyAt(0, 655);  // 635 from the probe point
    // A new ship searches on this call, measures 635 from the probe, inside the 640 range, and
    // fires.
    Control();
    EXPECT_EQ(ship->target, enemy);
    EXPECT_EQ(laserList.Count(), 1u);

    ship->fireCooldown = 0;
    Control();  // keeps the target: 655 from the ship
    // The cooldown is cleared by hand; this call keeps the target, measures 655 from the ship
    // itself and adds no second laser.
    EXPECT_EQ(laserList.Count(), 1u);
}

TEST_F(AIShipTest, DestroyedTargetStaysTargetedAndIsFiredAt)
{
    TShip* enemy = AddEnemyAt(0, 200);
    AddEnemyAt(180, 100);
    Chase(enemy);
    RemoveShip(enemy);
    // The positive timer skips the search, so the removed ship stays the target and the nearer
    // enemy behind is never taken.
    Control();
    EXPECT_EQ(ship->target, enemy);
    EXPECT_EQ(laserList.Count(), 1u);
}

TEST_F(AIShipTest, TargetOnTheShipsOwnPositionLiesStraightAhead)
{
    // On the ship's own position: its bearing counts as 0, within one degree of heading 0.5, so
    // there is no turn and a shot.
    TShip* enemy = AddFlyer(2, 400, 300);
    Chase(enemy);
    ship->angle = 0.5f;
    Control();
    EXPECT_EQ(ship->turnSpeed, 0);
    EXPECT_EQ(laserList.Count(), 1u);
}

}  // namespace
