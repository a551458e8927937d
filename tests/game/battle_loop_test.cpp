#include "game/battle.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

class ControlPassTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        platform::SetAutoMidHandle(false);
        // At scale 2 it covers every view of the battlefield.
        backdropImage = platform::LoadImageFromMemory(probe::SolidTga(1280, 1024, 0x204060), platform::kImagePlain);
        platform::SetAutoMidHandle(true);
        frameTime = 16;
    }

    TShip* AddPlayerShip(float x, float y)
    {
        TShip* ship = AddShip(1, x, y);
        ship->controller = 0;
        return ship;
    }

    // Whether the pass drew the backdrop (the screen's top-left pixel is covered).
    bool BackdropDrawn()
    {
        const auto frame = probe::PresentAndGrab();
        platform::ClearFrame();
        return probe::Pixel(frame, 0, 0) != 0;
    }

    BattleLocals battle;
};

TEST_F(ControlPassTest, ThePlayersShipMovesTheCamera)
{
    AddShip(2, 900, 900);
    AddPlayerShip(500, 400);
    playerAlive = 1;
    RunControlPass(battle);
    EXPECT_EQ(playerAlive, 1);
    EXPECT_EQ(cameraX, 100.0f);
    EXPECT_EQ(cameraY, 100.0f);
    EXPECT_TRUE(BackdropDrawn());
}

TEST_F(ControlPassTest, WithoutAPlayerShipBeforeTheFirstComputerShipMovesTheCameraAndThePlayersLater)
{
    AddShip(2, 1000, 800);
    AddShip(3, 1200, 1000);
    playerAlive = 0;
    RunControlPass(battle);
    EXPECT_EQ(cameraX, 600.0f);
    EXPECT_EQ(cameraY, 500.0f);
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(battle.followFirstAI, 0);

    // The ship handed over later in the list decides the camera.
    AddPlayerShip(700, 700);
    RunControlPass(battle);
    EXPECT_EQ(cameraX, 300.0f);
    EXPECT_EQ(cameraY, 400.0f);
    EXPECT_EQ(playerAlive, 1);
}

TEST_F(ControlPassTest, TheFrameAfterThePlayersShipIsLostKeepsTheCameraAndDrawsNoBackdrop)
{
    AddShip(2, 1000, 800);
    cameraX = 123;
    cameraY = 45;
    playerAlive = 1;  // the previous pass met a player ship that is gone now
    RunControlPass(battle);
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(cameraX, 123.0f);
    EXPECT_EQ(cameraY, 45.0f);
    EXPECT_FALSE(BackdropDrawn());

    RunControlPass(battle);  // the next frame follows the first computer ship
    EXPECT_EQ(cameraX, 600.0f);
}

TEST_F(ControlPassTest, FollowingStaysPendingUntilAComputerShipIsMet)
{
    playerAlive = 0;
    RunControlPass(battle);
    EXPECT_EQ(battle.followFirstAI, 1);
    AddShip(4, 800, 700);
    RunControlPass(battle);
    EXPECT_EQ(battle.followFirstAI, 0);
    EXPECT_EQ(cameraX, 400.0f);
}

TEST_F(ControlPassTest, ShipsOfOtherControllersAreLeftAlone)
{
    TShip* odd = AddShip(2, 1000, 800);
    odd->controller = 2;
    playerAlive = 0;
    RunControlPass(battle);
    EXPECT_EQ(battle.followFirstAI, 1);
    EXPECT_EQ(cameraX, 0.0f);
}

}  // namespace
