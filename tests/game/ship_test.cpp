/*
 * Tests UpdateShip one ship at a time against the shared globals and the headless draw state. Each
 * update counts a cooldown down and turns the heading, wrapping it into 0 to 360. It moves the
 * ship along the sin and cos table entry for the whole-degree heading, adds the push velocity,
 * then decays the push and clamps the ship to the arena, bouncing the push. It also sets the team
 * tint and the fade-in alpha, counts the ship into teamAlive and draws it relative to the camera.
 * Table tests either call StartOver for each case or let the ships from earlier cases stay in
 * shipList, updating only the new ship.
 */
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/game_test.h"
#include "harness/image_fixtures.h"

namespace {

class ShipTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // With 16 ms per frame, the worked values below use steps of 16.
        frameTime = 16;
    }

    // A fresh battle state for the next case of a table.
    void StartOver(float frame)
    {
        // The trig tables and the view are rebuilt after the reset because movement reads the
        // tables and drawing reads the view.
        ResetGameState();
        BuildTrigTables();
        FitViewToDisplay();
        frameTime = frame;
    }

    static void UpdateAllShips()
    {
        // Ships are updated in list order, which decides which ship counts as the last one seen.
        shipList.ForEach([](TShip& ship) { UpdateShip(ship); });
    }
};

TEST_F(ShipTest, FireCooldownCountsDownOnlyWhilePositive)
{
    struct Case {
        float cooldown, expected;
    };
    // Only a positive cooldown drops by 16, and it may pass below zero: 5 becomes -11. A cooldown
    // of 0 or -3 is left as it is.
    const Case cases[] = {{5, -11}, {16, 0}, {100, 84}, {0, 0}, {-3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cooldown);
        TShip* ship = AddShip(2, 500, 500);
        ship->fireCooldown = c.cooldown;
        UpdateShip(*ship);
        EXPECT_EQ(ship->fireCooldown, c.expected);
    }
}

TEST_F(ShipTest, HeadingWrapsIntoZeroTo360)
{
    struct Case {
        float angle, turn, expected;
    };
    // The angle plus turnSpeed times frameTime is wrapped. 359.5 + 1 gives 0.5, and 10 - 370 =
    // -360 gives 0. -0.00001 wraps to 360 in float.
    const Case cases[] = {
        {359.5f, 1, 0.5f}, {0.5f, -1, 359.5f},  {359, 1, 0},
        {10, -370, 0},     {0, -0.00001f, 360},  // a tiny negative remainder rounds to 360 itself
        {100, 25, 125},
    };
    frameTime = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TShip* ship = AddShip(2, 500, 500);
        ship->angle = c.angle;
        ship->turnSpeed = c.turn;
        UpdateShip(*ship);
        EXPECT_EQ(ship->angle, c.expected);
    }
}

TEST_F(ShipTest, HeadingOf360MovesAlongTheLastTableEntry)
{
    // Mark entry 360 so that reading any other entry shows.
    sinTable[360] = 0.5f;
    // At a heading of 360 with speed 2 and frameTime 1, x gains 0.5 × 2 = 1 and y loses 0.25 × 2 =
    // 0.5, which gives (501, 499.5).
    cosTable[360] = 0.25f;
    frameTime = 1;
    TShip* ship = AddShip(2, 500, 500);
    ship->turnSpeed = -0.00001f;
    ship->speed = 2;
    UpdateShip(*ship);
    ASSERT_EQ(ship->angle, 360);
    EXPECT_EQ(ship->x, 501);
    EXPECT_EQ(ship->y, 499.5f);
}

TEST_F(ShipTest, MovesAlongTheWholeDegreeHeadingPlusThePushOfTheFramesStart)
{
    frameTime = 10;
    TShip* ship = AddShip(2, 500, 500);
    ship->angle = 90.9f;  // flies along 90 degrees
    ship->speed = 0.5f;
    ship->pushVX = 0.1f;
    ship->pushVY = -0.2f;
    UpdateShip(*ship);

    // The 0.9 is dropped and entry 90 is used, at speed × frameTime = 5. The push then adds 0.1 ×
    // 10 and -0.2 × 10.
    const float x = static_cast<float>(500 + double(sinTable[90]) * (0.5 * 10));
    const float y = static_cast<float>(500 - double(cosTable[90]) * (0.5 * 10));
    EXPECT_EQ(ship->x, static_cast<float>(x + double(0.1f) * 10));
    EXPECT_EQ(ship->y, static_cast<float>(y + double(-0.2f) * 10));
    // The decay comes after the movement.
    EXPECT_EQ(ship->pushVX, static_cast<float>(double(0.1f) - 10 * double(0.0001f)));
    // The decay is 0.0001 per millisecond toward zero, which is 0.001 over 10 ms, and it applies
    // after the move.
    EXPECT_EQ(ship->pushVY, static_cast<float>(double(-0.2f) + 10 * double(0.0001f)));
}

TEST_F(ShipTest, PushDecaysTowardZeroWithoutChangingSign)
{
    struct Case {
        float push, expected;
    };
    // 16 ms of decay is 0.0016. A push of 0.001 is smaller than that, so it stops at 0 instead of
    // changing sign.
    const double step = 16 * double(0.0001f);
    const Case cases[] = {
        {0.001f, 0},
        {-0.001f, 0},
        {0.01f, static_cast<float>(double(0.01f) - step)},
        {-0.01f, static_cast<float>(double(-0.01f) + step)},
        {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        TShip* ship = AddShip(2, 500, 500);
        ship->pushVX = c.push;
        ship->pushVY = -c.push;
        UpdateShip(*ship);
        EXPECT_EQ(ship->pushVX, c.expected);
        EXPECT_EQ(ship->pushVY, -c.expected);
    }
}

TEST_F(ShipTest, ArenaBoundsHoldTheShipAndBounceItsPush)
{
    struct Case {
        const char* name;
        float x, y, pushX, pushY;
        float expectedX, expectedY, expectedPushX, expectedPushY;
    };
    // Past an edge, x is clamped to 0 to 1760 and y to 0 to 1448. The push on that axis becomes
    // 0.8 times its size, pointing back into the arena whatever its sign was, so ±0.2 becomes
    // ±0.16. A ship exactly on the edge is left alone.
    const float bounced = static_cast<float>(-double(0.8f) * double(0.2f));
    const Case cases[] = {
        {"on the right edge", 1760, 700, 0, 0, 1760, 700, 0, 0},
        {"past the right edge, pushed out", 1770, 700, 0.2f, 0, 1760, 700, bounced, 0},
        {"past the right edge, pushed in", 1770, 700, -0.2f, 0, 1760, 700, bounced, 0},
        {"past the left edge without push", -4, 700, 0, 0, 0, 700, 0, 0},
        {"past the left edge", -4, 700, -0.2f, 0, 0, 700, -bounced, 0},
        {"past the top", 500, -1, 0, -0.2f, 500, 0, 0, -bounced},
        {"past the bottom", 500, 1449, 0, 0.2f, 500, 1448, 0, bounced},
        {"past a corner", -5, 1500, -0.2f, 0.2f, 0, 1448, -bounced, bounced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(0);  // nothing moves or decays: the bounds alone act
        TShip* ship = AddShip(2, c.x, c.y);
        ship->pushVX = c.pushX;
        ship->pushVY = c.pushY;
        UpdateShip(*ship);
        EXPECT_EQ(ship->x, c.expectedX);
        EXPECT_EQ(ship->y, c.expectedY);
        EXPECT_EQ(ship->pushVX, c.expectedPushX);
        EXPECT_EQ(ship->pushVY, c.expectedPushY);
    }
}

TEST_F(ShipTest, TeamSetsTheTintAndTheCount)
{
    struct Case {
        int team, controller;
        int red, green, blue;
    };
    // Team 1 is white, or yellowish when the player steers it. Teams 2 to 4 are red, green and
    // blue. Any other team is neither tinted nor counted.
    const Case cases[] = {
        {1, kSteeredByPlayer, 255, 255, 128},
        {1, kSteeredByComputer, 255, 255, 255},
        {2, kSteeredByComputer, 255, 128, 128},
        {3, kSteeredByComputer, 128, 255, 128},
        {4, kSteeredByComputer, 128, 128, 255},
        {5, kSteeredByComputer, 10, 20, 30},  // no team: the colour in force stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team * 10 + c.controller);
        StartOver(16);
        TShip* ship = AddShip(c.team, 500, 500);
        ship->controller = c.controller;
        platform::SetColor(10, 20, 30);
        UpdateShip(*ship);
        const platform::DrawState state = platform::CurrentDrawState();
        EXPECT_EQ(state.red, c.red);
        EXPECT_EQ(state.green, c.green);
        EXPECT_EQ(state.blue, c.blue);
        for (int t = 1; t <= 4; ++t) EXPECT_EQ(teamAlive[t], t == c.team ? 1 : 0) << "team " << t;
    }
}

TEST_F(ShipTest, LastComputerSteeredWhiteShipIsRecordedWhileThePlayerHasNone)
{
    AddShip(1, 100, 100);
    AddShip(2, 200, 100);
    TShip* lastWhite = AddShip(1, 300, 100);
    AddShip(3, 400, 100);
    TShip* player = AddShip(1, 500, 100);
    player->controller = kSteeredByPlayer;

    // While playerAlive is 0, nextPlayerShip ends on the last computer-steered team 1 ship
    // updated. The player-steered ship after it is skipped, but all three team 1 ships are
    // counted.
    playerAlive = 0;
    UpdateAllShips();
    EXPECT_EQ(nextPlayerShip, lastWhite);
    EXPECT_EQ(teamAlive[1], 3);
    EXPECT_EQ(teamAlive[2], 1);
    EXPECT_EQ(teamAlive[3], 1);

    // While the player has a ship the record stays as it was.
    nextPlayerShip = nullptr;
    playerAlive = 1;
    UpdateAllShips();
    EXPECT_EQ(nextPlayerShip, nullptr);
}

TEST_F(ShipTest, NewShipFadesInOverItsFirstSecond)
{
    struct Case {
        float fadeIn, frame;
        float expectedFadeIn, expectedAlpha;
    };
    // fadeIn grows by frameTime up to 1000, and alpha is fadeIn / 1000 while it grows: 500 + 20
    // gives 0.52. At 1000 the alpha is not set.
    const Case cases[] = {
        {0, 16, 16, 0.016f},
        {500, 20, 520, 0.52f},
        {990, 16, 1000, 1},
        {1000, 16, 1000, 0.3f},  // finished: the alpha in force stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeIn);
        StartOver(c.frame);
        TShip* ship = AddShip(2, 500, 500);
        ship->fadeIn = c.fadeIn;
        platform::SetAlpha(0.3f);
        UpdateShip(*ship);
        EXPECT_EQ(ship->fadeIn, c.expectedFadeIn);
        EXPECT_EQ(platform::CurrentDrawState().alpha, c.expectedAlpha);
    }
}

TEST_F(ShipTest, IsDrawnTintedAtItsHeadingRelativeToTheCamera)
{
    // A 5 x 1 white bar with its handle at the centre; turned 90 degrees it stands upright.
    platform::SetAutoMidHandle(true);
    // With its handle in the middle, the 5 × 1 bar turned 90 degrees covers rows 298 to 302 of one
    // column.
    const std::vector<std::uint32_t> bar(5, 0xFFFFFFFFu);
    const int image = platform::LoadImageFromMemory(fixtures::Tga(bar, 5, 1, true), platform::kImagePlain);
    ASSERT_NE(image, 0);
    platform::SetBlend(platform::kBlendAlpha);

    cameraX = 100;
    cameraY = 50;
    frameTime = 1;
    // Minus the camera, the ship is at (400.5, 300.5) on screen, which lands the bar on column 400
    // around row 300.
    TShip* ship = AddShip(2, 500.5f, 350.5f);
    ship->image = image;
    ship->angle = 90;
    // A finished fade leaves the alpha alone, so the bar is drawn at full strength.
    ship->fadeIn = 1000;
    UpdateShip(*ship);
    EXPECT_EQ(platform::CurrentDrawState().rotation, 90);

    platform::PresentFrame(platform::PresentSync::Immediate);
    const std::vector<std::uint32_t>& frame = platform::headless::LastPresentedFrame();
    auto pixel = [&](int x, int y) { return frame[std::size_t(y) * 800 + x]; };
    // The white bar is tinted with team 2's red (255, 128, 128), which gives 0xFF8080.
    EXPECT_EQ(pixel(400, 300), 0xFF8080u);
    EXPECT_EQ(pixel(400, 298), 0xFF8080u);
    EXPECT_EQ(pixel(400, 302), 0xFF8080u);
    EXPECT_EQ(pixel(402, 300), 0u);
    EXPECT_EQ(pixel(400, 304), 0u);
}

}  // namespace
