#include "game/battle.h"
#include "platform/draw.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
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

namespace {

using platform::headless::AddKeyPress;
using platform::headless::InputEvent;

class BattleLoopTest : public GameTest {
protected:
    // A battle of four squadrons of five, run with the script until it ends.
    void RunBattleWith(const std::vector<InputEvent>& script)
    {
        StartPlatform(script);
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
        platform::SetAutoMidHandle(true);
        LoadShipImages();
        dialogueImage = LoadImageOrFail("UI\\dialogue.png", platform::kImageDefault);
        for (int t = 1; t <= 4; ++t) {
            teamStrength[t] = static_cast<float>(squadronSize);
            teamReserve[t] = reinforcements;
            SpawnSquadron(squadronSize, t);
        }
        RunBattle();
    }
};

TEST_F(BattleLoopTest, EnterAtThePromptEndsTheBattleAfterThatFrameIsShown)
{
    std::vector<InputEvent> script;
    AddKeyPress(script, 500, platform::vk::Escape);
    AddKeyPress(script, 1000, platform::vk::Enter);
    RunBattleWith(script);
    EXPECT_EQ(battleState, 2);
    EXPECT_EQ(turboMode, 1) << "Enter was taken by the prompt, not by the turbo keys";
    EXPECT_GE(platform::Millisecs(), 1000);
    EXPECT_LT(platform::Millisecs(), 1100);
    // The last frame was shown with the prompt drawn after the key test.
    const auto frame = platform::headless::LastPresentedFrame();
    EXPECT_TRUE(probe::ShowsWhiteText(frame, probe::InkOf("PRESS ENTER KEY", 340, 300)));
    probe::SaveOnFailure(frame, "battle_last_frame");
    EXPECT_FALSE(shipList.Empty()) << "the battle is cleared by the outer loop, not here";
}

TEST_F(BattleLoopTest, ClosingTheWindowEndsTheProgramWithinAFrame)
{
    try {
        RunBattleWith({{800, platform::headless::EventKind::Close, 0}});
        FAIL() << "the battle went on";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
        EXPECT_LT(platform::Millisecs(), 800 + 2 * 16);
    }
}

}  // namespace
