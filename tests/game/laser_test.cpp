/*
 * Tests for firing, flying, fading, drawing and hit detection of lasers. FireLaser places a shot
 * at the ship's nose and restarts the ship's cooldown. UpdateLasers then advances, ages, removes
 * and draws every shot in laserList. ShownLevel presents the frame so that drawn brightness and
 * the draw state left behind can be checked. UpdateLaserHits is checked against a shot whose
 * firing ship has already been reclaimed.
 */
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/game_test.h"
#include "harness/image_fixtures.h"

namespace {

class LaserTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // At 20 ms per update a shot with 3000 ms of life gets 150 updates, moving 3 pixels in
        // each.
        frameTime = 20;
        // A 3 x 3 white shot centred on its position.
        platform::SetAutoMidHandle(true);
        // Auto mid-handle is turned on before loading, so the 3 × 3 shot is drawn centred on its
        // position, and pixel (200, 100) is its middle.
        const std::vector<std::uint32_t> white(9, 0xFFFFFFFFu);
        laserImage = platform::LoadImageFromMemory(fixtures::Tga(white, 3, 3, true), platform::kImagePlain);
        ASSERT_NE(laserImage, 0);
        // Full alpha is the baseline that the fading tests expect to find restored.
        platform::SetAlpha(1);
    }

    TShip* AddFiringShip(int team, float x, float y, float angle)
    {
        TShip* ship = AddShip(team, x, y);
        ship->angle = angle;
        // FireLaser copies this delay into fireCooldown.
        ship->fireDelay = 900;
        return ship;
    }

    static TLaser* AddLaser(float x, float y, float angle, float life)
    {
        TLaser* laser = NewLaser();
        laser->image = laserImage;
        laser->x = x;
        laser->y = y;
        laser->angle = angle;
        laser->life = life;
        laser->red = laser->green = laser->blue = 255;
        laserList.Append(laser);
        return laser;
    }

    static std::vector<TLaser*> Lasers()
    {
        std::vector<TLaser*> lasers;
        laserList.ForEach([&](TLaser& laser) { lasers.push_back(&laser); });
        return lasers;
    }

    // The brightness (0..255) drawn at a screen pixel, once the frame is shown.
    static int ShownLevel(int x, int y)
    {
        platform::PresentFrame(platform::PresentSync::Immediate);
        // Rows are 800 pixels wide. The shot is white, so the lowest byte of the pixel gives the
        // brightness.
        return platform::headless::LastPresentedFrame()[std::size_t(y) * 800 + x] & 0xFF;
    }
};

TEST_F(LaserTest, FiredFromTheNoseInTheTeamsColourRestartingTheCooldown)
{
    struct Case {
        int team, controller;
        int red, green, blue;
    };
    const Case cases[] = {
        {1, kSteeredByPlayer, 255, 255, 255},  // the player's shots are plain White
        {1, kSteeredByComputer, 255, 255, 255}, {2, kSteeredByComputer, 255, 128, 128},
        {3, kSteeredByComputer, 128, 255, 128}, {4, kSteeredByComputer, 128, 128, 255},
    };
    for (const Case& c : cases) {
        // The key team × 10 + controller tells the two team 1 cases apart.
        SCOPED_TRACE(c.team * 10 + c.controller);
        TShip* ship = AddFiringShip(c.team, 500, 400, 90.7f);
        ship->controller = c.controller;
        // A negative cooldown shows that firing sets it to fireDelay instead of adding to it.
        ship->fireCooldown = -7;
        FireLaser(*ship);

        EXPECT_EQ(ship->fireCooldown, 900);
        TLaser* laser = Lasers().back();
        EXPECT_EQ(laser->owner, ship);
        EXPECT_EQ(laser->image, laserImage);
        EXPECT_EQ(laser->angle, 90.7f);
        EXPECT_EQ(laser->life, 3000);
        // Along the whole-degree heading.
        EXPECT_EQ(laser->x, static_cast<float>(500 + double(sinTable[90]) * 12));
        EXPECT_EQ(laser->y, static_cast<float>(400 - double(cosTable[90]) * 12));
        EXPECT_EQ(laser->red, c.red);
        EXPECT_EQ(laser->green, c.green);
        EXPECT_EQ(laser->blue, c.blue);
    }
    EXPECT_EQ(laserList.Count(), 5u);
}

TEST_F(LaserTest, FliesThreeSecondsAndIsRemovedUndrawnInItsLastFrame)
{
    TShip* ship = AddFiringShip(2, 500, 1000, 0);
    FireLaser(*ship);
    TLaser* laser = Lasers().front();
    const float startY = laser->y;

    // 149 updates take life from 3000 down to 20, and the shot moves 3 × 149 = 447 pixels; the
    // 150th update removes it.
    for (int frame = 1; frame <= 149; ++frame) {
        const float before = laser->y;
        UpdateLasers();
        ASSERT_EQ(laserList.Count(), 1u) << "frame " << frame;
        EXPECT_NEAR(before - laser->y, 3.0, 1e-4) << "frame " << frame;
    }
    EXPECT_NEAR(startY - laser->y, 447.0, 1e-3);
    EXPECT_EQ(laser->life, 20);

    // The rotation is a marker: it stays 33 only if no shot was drawn in the removing update.
    platform::SetRotation(33);
    UpdateLasers();
    EXPECT_TRUE(laserList.Empty());
    EXPECT_EQ(platform::CurrentDrawState().rotation, 33);  // nothing was drawn
}

TEST_F(LaserTest, FadesOutOverItsLastQuarterSecond)
{
    struct Case {
        float lifeAfterFrame;
        int level;
    };
    // Brightness scales with life over the last 250 ms: 125 left gives 127.5, about 128, and 50
    // left gives 51.
    const Case cases[] = {{250, 255}, {125, 128}, {50, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifeAfterFrame);
        laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
        platform::ClearFrame();
        // The extra 20 is consumed by this update, and moving 3 pixels up at heading 0 brings y
        // from 103 to 100.
        AddLaser(200, 103, 0, c.lifeAfterFrame + 20);  // drawn at (200, 100)
        UpdateLasers();
        EXPECT_NEAR(ShownLevel(200, 100), c.level, 1);
        // Drawing a fading shot must put alpha back to 1.
        EXPECT_EQ(platform::CurrentDrawState().alpha, 1);
    }
}

TEST_F(LaserTest, ShotAfterAFadingOneIsDrawnAtFullAlpha)
{
    // After this update 50 ms is left, giving 0.2 × 255 = 51, and the next shot must not inherit
    // that alpha.
    AddLaser(200, 103, 0, 70);  // 50 left: alpha 0.2
    AddLaser(300, 103, 0, 1000);
    UpdateLasers();
    EXPECT_NEAR(ShownLevel(200, 100), 51, 1);
    EXPECT_EQ(ShownLevel(300, 100), 255);
    EXPECT_EQ(platform::CurrentDrawState().alpha, 1);
}

TEST_F(LaserTest, WithoutAFadingShotTheAlphaInForceIsUsed)
{
    // An alpha of 0.5 set beforehand stays in force: 255 × 0.5 = 127.5, about 128.
    platform::SetAlpha(0.5f);
    AddLaser(200, 103, 0, 1000);
    UpdateLasers();
    EXPECT_EQ(platform::CurrentDrawState().alpha, 0.5f);
    EXPECT_NEAR(ShownLevel(200, 100), 128, 1);
}

TEST_F(LaserTest, DrawnOnlyStrictlyInsideTheViewWindow)
{
    struct Case {
        const char* name;
        float x, y, angle;  // heading 0 keeps x, heading 90 keeps y
        bool drawn;
    };
    // With the camera at (1000, 500) the window reaches 160 pixels beyond the 800-pixel screen on
    // each side and 120 beyond the 600 rows, and the edges themselves are excluded.
    cameraX = 1000;
    cameraY = 500;
    const Case cases[] = {
        {"left edge", 1000 - 160, 800, 0, false},    {"just inside the left edge", 1000 - 159.9f, 800, 0, true},
        {"right edge", 1000 + 960, 800, 0, false},   {"just inside the right edge", 1000 + 959.9f, 800, 0, true},
        {"top edge", 1200, 500 - 120, 90, false},    {"just inside the top edge", 1200, 500 - 119.9f, 90, true},
        {"bottom edge", 1200, 500 + 720, 90, false}, {"just inside the bottom edge", 1200, 500 + 719.9f, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
        // The start is moved back by the 3 pixels of one update: up for heading 0, right for
        // heading 90. After the update the shot therefore sits exactly at the case's position.
        TLaser* laser = AddLaser(c.angle == 0 ? c.x : c.x - 3, c.angle == 0 ? c.y + 3 : c.y, c.angle, 1000);
        laser->red = 7;
        // A drawn shot sets the colour to its own red of 7, so a red still at 1 means the shot was
        // skipped.
        platform::SetColor(1, 2, 3);
        UpdateLasers();
        ASSERT_EQ(laser->x, c.x);
        ASSERT_EQ(laser->y, c.y);
        EXPECT_EQ(platform::CurrentDrawState().red, c.drawn ? 7 : 1);
    }
}

TEST_F(LaserTest, HeadingOf360FliesStraightUpLikeZero)
{
    TShip* up = AddFiringShip(2, 500, 1000, 0);
    // A heading of 360 must index the tables like 0 and not run past them.
    TShip* full = AddFiringShip(2, 500, 1000, 360);
    FireLaser(*up);
    FireLaser(*full);
    for (int frame = 0; frame < 10; ++frame) UpdateLasers();
    const std::vector<TLaser*> lasers = Lasers();
    ASSERT_EQ(lasers.size(), 2u);
    EXPECT_EQ(lasers[1]->x, lasers[0]->x);
    EXPECT_EQ(lasers[1]->y, lasers[0]->y);
    EXPECT_EQ(lasers[0]->x, 500);
    // 988 is the 12-pixel muzzle offset from 1000, and 10 updates of 3 pixels move the shot more
    // than 29 further up.
    EXPECT_LT(lasers[0]->y, 988 - 29);
}

TEST_F(LaserTest, OutlivesItsDestroyedFiringShipAndStillHits)
{
    TShip* firer = AddFiringShip(3, 500, 500, 90);
    FireLaser(*firer);
    // The firing ship is removed and reclaimed before the first update, yet the shot still reports
    // team 3 through its owner.
    RemoveShip(firer);
    ReclaimShips();

    UpdateLasers();
    ASSERT_EQ(laserList.Count(), 1u);
    TLaser* laser = Lasers().front();
    EXPECT_EQ(laser->owner->team, 3);
    EXPECT_EQ(laser->green, 255);
    EXPECT_GT(laser->x, 512);

    TShip* enemy = AddShip(2, laser->x, laser->y);
    enemy->radius = 10;
    enemy->hitPoints = enemy->maxHitPoints = 5;
    // One hit takes one hit point and removes the shot.
    UpdateLaserHits(*enemy);
    EXPECT_EQ(enemy->hitPoints, 4);
    EXPECT_TRUE(laserList.Empty());
}

}  // namespace
