#include "game/battle.h"
#include "harness/draw_hooks.h"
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
        ship->controller = kSteeredByPlayer;
        return ship;
    }

    // Whether the pass drew the backdrop (the screen's top-left pixel is covered).
    bool BackdropDrawn()
    {
        const auto frame = probe::PresentAndGrab();
        platform::ClearFrame();
        return probe::Pixel(frame, 0, 0) != 0;
    }

    BattleLoopState battle;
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
    EXPECT_EQ(battleState, kBattleLeave);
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

namespace {

using platform::DrawCall;
using platform::DrawState;

struct Drawn {
    DrawCall call;
    DrawState state;
};
std::vector<Drawn> drawn;

void RecordDrawState(DrawCall call, bool entering)
{
    if (entering && (call == DrawCall::Image || call == DrawCall::Text)) {
        drawn.push_back({call, platform::CurrentDrawState()});
    }
}

struct ExpectedState {
    int red, green, blue;
    float alpha;
    int blend;
    float rotation;
    float scale;
};

void ExpectState(const DrawState& s, const ExpectedState& e, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(s.red, e.red);
    EXPECT_EQ(s.green, e.green);
    EXPECT_EQ(s.blue, e.blue);
    EXPECT_EQ(s.alpha, e.alpha);
    EXPECT_EQ(s.blend, e.blend);
    EXPECT_EQ(s.rotation, e.rotation);
    EXPECT_EQ(s.scaleX, e.scale);
    EXPECT_EQ(s.scaleY, e.scale);
}

// Each stage of a frame sets only what it needs and draws in the state that the stages before
// it (and the previous frame) leave.
class FrameDrawingStateTest : public GameTest {
protected:
    void TearDown() override
    {
        platform::SetDrawHook(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(FrameDrawingStateTest, EveryStageDrawsInTheStateTheStagesBeforeItLeave)
{
    std::vector<InputEvent> script = {{0, platform::headless::EventKind::KeyDown, platform::vk::Tab}};
    StartPlatform(script);
    const int image = platform::LoadImageFromMemory(probe::SolidTga(8, 8, 0x808080), platform::kImagePlain);
    ASSERT_NE(image, 0);
    backdropImage = image;
    laserImage = image;
    explosionFrames[0] = image;
    dialogueImage = image;
    musicOn = 0;
    BattleLoopState battle;
    battle.hudImage = image;

    // The player in the middle, one computer ship of every other team far from it and from
    // one another, a laser and a particle in view, a message fading in and Tab held.
    TShip* player = AddShip(1, 880, 724);
    player->controller = kSteeredByPlayer;
    player->angle = 30;
    const float others[][2] = {{100, 100}, {1660, 100}, {100, 1348}};
    for (int team = 2; team <= 4; ++team) AddShip(team, others[team - 2][0], others[team - 2][1]);
    shipList.ForEach([&](TShip& ship) {
        ship.image = image;
        ship.radius = 10;
        ship.fadeIn = 1000;
        ship.hitPoints = ship.maxHitPoints = 10;
    });
    TLaser* laser = NewLaser();
    laser->image = image;
    laser->owner = shipList.First();
    laser->x = 700;
    laser->y = 600;
    laser->angle = 90;
    laser->life = 3000;
    laser->red = 255;
    laser->green = 128;
    laser->blue = 128;
    laserList.Append(laser);
    TExplosion* particle = NewExplosion();
    particle->x = 950;
    particle->y = 750;
    particle->rotation = 45;
    particle->scale = 0.5f;
    particle->frameTimer = -100;  // stays on its first frame
    explosionList.Append(particle);
    messageTimer = 100;
    messageLines[1] = "a message";
    frameSamples.fill(16);
    playerAlive = 1;

    RunBattleFrame(battle);  // starts from the state of the opened display
    ASSERT_EQ(battleState, kBattleRuns);
    drawn.clear();
    platform::SetDrawHook(RecordDrawState);
    RunBattleFrame(battle);
    platform::SetDrawHook(nullptr);

    std::vector<DrawState> images, texts;
    for (const Drawn& d : drawn) (d.call == DrawCall::Image ? images : texts).push_back(d.state);
    // Backdrop, laser, four ships, particle, heads-up image, panel.
    ASSERT_EQ(images.size(), 9u);
    // The table (70 with the shadows), the heads-up texts (9), the panel's lines and the frame rate.
    ASSERT_EQ(texts.size(), 82u);

    ExpectState(images[0], {255, 255, 255, 1, 3, 0, 2}, "backdrop, in what the previous frame left");
    ExpectState(images[1], {255, 128, 128, 1, 3, 90, 1}, "laser");
    ExpectState(images[2], {255, 255, 128, 1, 3, 30, 1}, "player's ship");
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(images[i].alpha, 1.0f);
        EXPECT_EQ(images[i].blend, 3);
        EXPECT_EQ(images[i].scaleX, 1.0f);
    }
    ExpectState(images[6], {255, 255, 255, 1, 4, 45, 0.5f}, "particle");
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(texts[i].alpha, 1.0f) << "table text " << i;
        EXPECT_EQ(texts[i].blend, 1) << "table text " << i;
        EXPECT_EQ(texts[i].rotation, 0.0f) << "table text " << i;
        EXPECT_EQ(texts[i].scaleX, 1.0f) << "table text " << i;
    }
    ExpectState(images[7], {128, 128, 255, 0.65f, 3, 0, 1}, "heads-up image, in the table's last colour");
    ExpectState(images[8], {255, 255, 255, static_cast<float>(double(messageTimer) / 1000), 3, 0, 1}, "panel");
    ExpectState(texts.back(), {255, 255, 255, 0.4f, 3, 0, 1}, "frame rate");
    ExpectState(platform::CurrentDrawState(), {255, 255, 255, 1, 3, 0, 1}, "left for the next frame");
}

}  // namespace
