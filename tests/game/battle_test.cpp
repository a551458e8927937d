/*
 * Tests the battle's per-frame helpers one at a time under the headless platform, each starting
 * from the fixture's fresh state. Keyboard input comes from scripted events passed to
 * StartPlatform, and drawing is checked by presenting the frame and probing its pixels. The
 * backdrop tests build folders of real or broken image files in the test output and point the
 * program folder at them. Their random picks are replayed from a fixed seed so the generator state
 * proves the order of the draws.
 */
#include <filesystem>
#include <fstream>

#include "game/battle.h"
#include "game/music.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

using platform::headless::AddKeyPress;
using platform::headless::InputEvent;
namespace vk = platform::vk;

class BattleTest : public GameTest {
protected:
    // Starts the platform with one key held from the start.
    void HoldKey(int key)
    {
        std::vector<InputEvent> script;
        AddKeyPress(script, 0, key, 10000);
        StartPlatform(script);
        // Lets platform time move past the key-down scheduled at 0 before the code under test
        // reads the keyboard.
        platform::Delay(1);
    }
};

TEST_F(BattleTest, EscapeDeclaresTheBattleOverAndTurnsTurboOn)
{
    // With no key held nothing changes.
    ApplyEscapeKey();
    EXPECT_EQ(battleState, kBattleRuns);
    EXPECT_EQ(turboMode, 0);
    HoldKey(vk::Escape);
    ApplyEscapeKey();
    EXPECT_EQ(battleState, kBattleOver);
    EXPECT_EQ(turboMode, 1);
}

// One row: turbo mode and battle state before, the key held (0 for none), and turbo mode expected
// after ApplyTurboKeys.
struct TurboKeyCase {
    int turboBefore;
    int battleState;
    int key;  // 0: none
    int turboAfter;
};

// gtest uses this PrintTo to name a failing parameter instead of printing its raw bytes.
void PrintTo(const TurboKeyCase& c, std::ostream* out)
{
    *out << "turbo " << c.turboBefore << ", battleState " << c.battleState << ", key " << c.key;
}

class TurboKeyTest : public BattleTest, public ::testing::WithParamInterface<TurboKeyCase> {};

TEST_P(TurboKeyTest, TurboKeysSwitchTheMode)
{
    const TurboKeyCase c = GetParam();
    if (c.key != 0) HoldKey(c.key);
    turboMode = c.turboBefore;
    battleState = c.battleState;
    ApplyTurboKeys();
    EXPECT_EQ(turboMode, c.turboAfter);
}

// The rows show Backspace turning turbo on, Enter or Space turning it off even in an ended battle,
// an ended battle switching it on with no key held, and Space leaving it off.
INSTANTIATE_TEST_SUITE_P(
    Keys, TurboKeyTest,
    ::testing::Values(TurboKeyCase{0, kBattleRuns, 0, 0}, TurboKeyCase{0, kBattleRuns, vk::Backspace, 1},
                      TurboKeyCase{0, kBattleOver, 0, 1},  // a battle that is over
                      TurboKeyCase{1, kBattleRuns, 0, 1}, TurboKeyCase{1, kBattleRuns, vk::Enter, 0},
                      TurboKeyCase{1, kBattleOver, vk::Space, 0}, TurboKeyCase{1, kBattleRuns, vk::Backspace, 1},
                      TurboKeyCase{0, kBattleRuns, vk::Space, 0}));

TEST_F(BattleTest, FrameRateTextShowsWholeFramesPerSecond)
{
    const struct {
        float frameMs;
        const char* text;
    } cases[] = {{16.7f, "Fps:59"}, {32.9f, "Fps:30"}, {1.0f, "Fps:1000"}, {50.0f, "Fps:20"}, {33.4f, "Fps:29"}};
    for (const auto& c : cases) EXPECT_EQ(FrameRateText(c.frameMs), c.text) << c.frameMs;
}

TEST_F(BattleTest, FrameRateIsDrawnFaintlyAtTheTopRight)
{
    frameTime = 16.7f;
    // Alpha blending is set so the faint draw shows as dim pixels; alpha must read 1 again
    // afterwards.
    platform::SetBlend(platform::kBlendAlpha);
    DrawFrameRate();
    EXPECT_EQ(platform::CurrentDrawState().alpha, 1.0f);
    const auto frame = probe::PresentAndGrab();
    // Ink appears only in the box from x 720 to 768 and y 20 to 36 of the 800 x 600 frame.
    EXPECT_TRUE(probe::AnyInk(frame, 720, 20, 768, 36));
    EXPECT_FALSE(probe::AnyInk(frame, 0, 0, 720, 600));
    EXPECT_FALSE(probe::AnyInk(frame, 0, 37, 800, 600));
    // Drawn at alpha 0.4: nothing is brighter than 0.4 of white.
    for (std::uint32_t pixel : frame) EXPECT_LE(pixel & 0xFF, 0x67u);
    probe::SaveOnFailure(frame, "frame_rate");
}

TEST_F(BattleTest, HandOverGivesTheRecordedWhiteShipToThePlayer)
{
    TShip* white = AddShip(1, 100, 100);
    HandOverPlayerShip();  // nothing recorded yet
    EXPECT_EQ(white->controller, kSteeredByComputer);

    // nextPlayerShip names the ship to hand over, but while playerAlive is 1 it stays with the
    // computer.
    nextPlayerShip = white;
    playerAlive = 1;
    HandOverPlayerShip();
    EXPECT_EQ(white->controller, kSteeredByComputer) << "the player still has a ship";

    playerAlive = 0;
    HandOverPlayerShip();
    EXPECT_EQ(white->controller, kSteeredByPlayer);
}

TEST_F(BattleTest, PauseShowsPausedUntilAnotherKeyIsPressed)
{
    std::vector<InputEvent> script;
    // P goes down at 0 and A at 5000 ms, so HandlePauseKey cannot return before 5000.
    AddKeyPress(script, 0, vk::P, 300);
    AddKeyPress(script, 5000, vk::A);
    StartPlatform(script);
    platform::Delay(1);
    platform::SetBlend(platform::kBlendAlpha);
    // A faint alpha is set first to show that the pause screen leaves alpha at 1.
    platform::SetAlpha(0.4f);
    HandlePauseKey();
    EXPECT_GE(platform::Millisecs(), 5000);
    EXPECT_EQ(platform::CurrentDrawState().alpha, 1.0f);
    const auto frame = platform::headless::LastPresentedFrame();
    // "PAUSED" centred: (376, 292) at 800 x 600.
    EXPECT_TRUE(probe::AnyInk(frame, 376, 292, 424, 308));
    EXPECT_FALSE(probe::AnyInk(frame, 0, 0, 376, 600));
    EXPECT_FALSE(probe::AnyInk(frame, 0, 309, 800, 600));
    probe::SaveOnFailure(frame, "paused");

    // Without P nothing happens.
    const int presented = platform::headless::PresentedFrames();
    HandlePauseKey();
    EXPECT_EQ(platform::headless::PresentedFrames(), presented);
}

TEST_F(BattleTest, MusicStartsAgainWhenItHasEndedWhileMusicIsOn)
{
    // A short tone is played and stopped at once, so musicChannel holds a channel that has ended.
    musicSound = platform::LoadSoundFromMemory(probe::ToneWav(100));
    musicChannel = platform::PlaySound(musicSound);
    platform::StopChannel(musicChannel);
    const int ended = musicChannel;

    musicOn = 0;
    RestartMusic();
    // With musicOn 0 the ended channel is kept.
    EXPECT_EQ(musicChannel, ended);

    musicOn = 1;
    RestartMusic();
    // With musicOn 1 a new channel is started and is playing.
    EXPECT_NE(musicChannel, ended);
    EXPECT_TRUE(platform::ChannelPlaying(musicChannel));
    const int restarted = musicChannel;
    RestartMusic();
    EXPECT_EQ(musicChannel, restarted) << "a playing channel is left alone";
}

class CameraTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Auto mid-handle is off while the 100 x 100 backdrop loads and is restored after, so only
        // this image is loaded that way.
        platform::SetAutoMidHandle(false);
        backdropImage = platform::LoadImageFromMemory(probe::SolidTga(100, 100, 0x406080), platform::kImagePlain);
        platform::SetAutoMidHandle(true);
        platform::SetBlend(platform::kBlendSolid);
    }
};

TEST_F(CameraTest, TheCameraCentresTheShipAndTheBackdropMovesWithTheWorld)
{
    const struct {
        int quality;
        float shipX, shipY;
        int lastLitX;  // the backdrop's right edge on screen, less one
    } cases[] = {{0, 0, 0, 199}, {1, 0, 0, 499}, {0, 50, 30, 149}, {1, 50, 30, 449}};
    for (const auto& c : cases) {
        backgroundQuality = c.quality;
        TShip ship;
        ship.x = c.shipX;
        ship.y = c.shipY;
        platform::ClearFrame();
        UpdateCamera(ship);
        EXPECT_EQ(cameraX, c.shipX - 400);
        EXPECT_EQ(cameraY, c.shipY - 300);
        // UpdateCamera leaves the scale at 1 after drawing the backdrop.
        EXPECT_EQ(platform::CurrentDrawState().scaleX, 1.0f);
        const auto frame = probe::PresentAndGrab();
        EXPECT_EQ(probe::Pixel(frame, c.lastLitX, 0), 0x406080u) << c.quality << " " << c.shipX;
        EXPECT_EQ(probe::Pixel(frame, c.lastLitX + 2, 0), 0u) << c.quality << " " << c.shipX;
        probe::SaveOnFailure(frame, "camera");
    }
}

// Backdrop folders in the test output, with a chosen set of files.
class BackdropTest : public BattleTest {
protected:
    // Copies one real low-quality image under each good number and writes a text file under each
    // broken number. It then points the program folder at the new folder, and any older folder of
    // that name is removed first.
    std::filesystem::path MakeFolder(const std::string& name, const std::vector<int>& goodNumbers,
                                     const std::vector<int>& brokenNumbers, const char* suffix = ".jpg")
    {
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
        // Resolved before the program folder is switched, so it names the file in the build
        // folder.
        const std::string source = platform::ResolvePath("Backdrop\\backdrop1LQ.jpg");
        const std::filesystem::path folder = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Backdrop");
        for (int n : goodNumbers) {
            std::filesystem::copy_file(source, folder / "Backdrop" / ("backdrop" + std::to_string(n) + suffix));
        }
        for (int n : brokenNumbers) {
            std::ofstream(folder / "Backdrop" / ("backdrop" + std::to_string(n) + suffix)) << "broken";
        }
        platform::SetProgramFolder(folder.string());
        return folder;
    }
};

TEST_F(BackdropTest, FailedPicksAreRedrawnExactlyAsAnEndlessRetryWould)
{
    // Only 13 loads: 1 to 10 fail to decode and 11, 12 and 14 to 20 are absent.
    MakeFolder("backdrop_one_good", {13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Replay the draws: the pick ends at the first 13.
    platform::SeedRandom(12345);
    int draws = 0;
    while (platform::RandomInt(1, 20) != 13) ++draws;
    const std::int32_t stateAfterPick = platform::RandomSeed();

    platform::SeedRandom(12345);
    EXPECT_NE(ChooseBackdrop(), 0);
    // ChooseBackdrop leaves the generator where the replay stopped, so it made the same draws and
    // no more.
    EXPECT_EQ(platform::RandomSeed(), stateAfterPick);
    EXPECT_GT(draws, 0) << "the seed should make the first picks fail";
}

TEST_F(BackdropTest, TheLowQualityNamesAreUsedForQualityOne)
{
    // All twenty numbers exist only with the LQ suffix, so quality 1 succeeds only if it looks for
    // those names.
    MakeFolder("backdrop_low_quality", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {},
               "LQ.jpg");
    backgroundQuality = 1;
    EXPECT_NE(ChooseBackdrop(), 0);
}

TEST_F(BackdropTest, WhenNoBackdropLoadsTheProgramEndsNamingTheFiles)
{
    MakeFolder("backdrop_none", {1, 2, 3}, {4, 5, 6}, "LQ.jpg");  // only low quality ones
    backgroundQuality = 0;
    ::testing::internal::CaptureStderr();
    // RunProgram catches the program's end and returns its status instead of ending the test
    // process.
    const int status = platform::RunProgram([] { ChooseBackdrop(); });
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 255);
    // The error names the path pattern it tried.
    EXPECT_NE(error.find("Backdrop\\backdrop"), std::string::npos) << error;
    EXPECT_NE(error.find(".jpg"), std::string::npos) << error;
}

TEST_F(BattleTest, SetUpReplacesAnyMessageWithTheOpeningOneAndResetsTheTiming)
{
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    // Leftovers from a previous battle: a message, 900 ms frame samples and a pending camera
    // follow.
    ShowMessage("Red team at full strength.", "");
    messageTimer = 500;
    frameSamples = {900, 900, 900, 900, 900};
    BattleLoopState battle;
    battle.followFirstAI = 1;
    SetUpBattle(battle);
    // messageTimer is restarted at 1, not kept at 500, and both lines are replaced.
    EXPECT_EQ(messageTimer, 1.0f);
    EXPECT_EQ(messageLines[1], "Battle Commenses");
    EXPECT_EQ(messageLines[2], "May the best team win");
    EXPECT_EQ(battle.followFirstAI, 0);
    EXPECT_NE(battle.hudImage, 0);
    EXPECT_NE(backdropImage, 0);
    EXPECT_TRUE(platform::AutoMidHandle());
    // The old 900 ms samples no longer count: frameTime comes out below 3.
    EXPECT_LT(frameTime, 3.0f);

    // The next battle reuses the images already decoded.
    BattleLoopState next;
    // A second setup returns the same heads-up image handle rather than loading it again.
    SetUpBattle(next);
    EXPECT_EQ(next.hudImage, battle.hudImage);
}

}  // namespace
