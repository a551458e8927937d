/*
 * Checks the startup steps on the shared game state that GameTest provides. FitViewToDisplay turns
 * the open display's size into arena bounds, cull edges and the screen centre. LoadImageOrFail and
 * LoadSoundOrFail end the program with status 255 and name the file when an asset is missing or
 * cannot be read. LoadShipImages fills shipImages from the program folder. ClearBattle empties the
 * battle lists and resets the battle flags, but keeps what carries over to the next battle.
 */
#include <filesystem>
#include <fstream>

#include "platform/display.h"
#include "platform/image.h"
#include "platform/program.h"
#include "tests/game/game_test.h"

namespace {

using StartupTest = GameTest;

// One display size and the eight view values expected for it, in the order they are compared
// below.
struct ViewCase {
    int width, height;
    int arenaMaxX, arenaMaxY, cullTop, cullBottom, cullLeft, cullRight, centerX, centerY;
};

TEST_F(StartupTest, ViewValuesFollowTheDisplaySizeAndTruncateTowardZero)
{
    // The third size is one more than the first in each direction, so the fractions show: a width
    // of 801 gives a centre of 400 and a cullRight of 961. For 1024 the expected cullLeft is -204,
    // where -204.8 is cut toward zero rather than floored to -205.
    const ViewCase cases[] = {
        {800, 600, 1760, 1448, -120, 720, -160, 960, 400, 300},
        {1024, 768, 1536, 1280, -153, 921, -204, 1228, 512, 384},
        {801, 601, 1759, 1447, -120, 721, -160, 961, 400, 300},
    };
    for (const ViewCase& c : cases) {
        // Each case starts a fresh headless display before it opens, so the values come from this
        // case's size alone.
        platform::headless::Use({});
        platform::OpenDisplay(c.width, c.height, 16, 60);
        FitViewToDisplay();
        const std::array derived{arenaMaxX, arenaMaxY, cullTop,       cullBottom,
                                 cullLeft,  cullRight, screenCenterX, screenCenterY};
        const std::array expected{c.arenaMaxX, c.arenaMaxY, c.cullTop, c.cullBottom,
                                  c.cullLeft,  c.cullRight, c.centerX, c.centerY};
        EXPECT_EQ(derived, expected) << c.width << " x " << c.height;
        // The arena's lower bounds stay 0 whatever the size; only the upper bounds follow the
        // display.
        EXPECT_EQ(arenaMinX, 0);
        EXPECT_EQ(arenaMinY, 0);
    }
}

// Runs body as the whole program; returns its status and what it wrote to stderr.
std::pair<int, std::string> RunCapturingErrors(void (*body)())
{
    ::testing::internal::CaptureStderr();
    // The status is what the body's run ends with; the tests below expect 255 when a load fails.
    const int status = platform::RunProgram(body);
    return {status, ::testing::internal::GetCapturedStderr()};
}

TEST_F(StartupTest, AMissingAssetEndsTheProgramNamingTheFile)
{
    // The folder holds the game's assets, so the image load fails because this one file is absent,
    // not because the folder is wrong.
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    const auto [imageStatus, imageError] =
        RunCapturingErrors([] { LoadImageOrFail("Ships\\92.png", platform::kImagePlain); });
    EXPECT_EQ(imageStatus, 255);
    EXPECT_NE(imageError.find("Ships\\92.png"), std::string::npos) << imageError;

    // The sound load runs only once the platform is started, so its failure comes from the missing
    // file.
    StartPlatform();
    const auto [soundStatus, soundError] = RunCapturingErrors([] { LoadSoundOrFail("Sfx\\impact6.wav"); });
    EXPECT_EQ(soundStatus, 255);
    EXPECT_NE(soundError.find("Sfx\\impact6.wav"), std::string::npos) << soundError;
}

TEST_F(StartupTest, AnUnreadableAssetEndsTheProgramNamingTheFile)
{
    // The file exists but holds text, so the load gets past finding the file and fails in
    // decoding, and the error must still name it.
    const std::filesystem::path folder = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "unreadable_asset";
    std::filesystem::create_directories(folder / "Weapons");
    std::ofstream(folder / "Weapons" / "whiteLaser.png") << "not an image";
    platform::SetProgramFolder(folder.string());
    const auto [status, error] =
        RunCapturingErrors([] { LoadImageOrFail("Weapons\\whiteLaser.png", platform::kImageDefault); });
    EXPECT_EQ(status, 255);
    EXPECT_NE(error.find("Weapons\\whiteLaser.png"), std::string::npos) << error;
}

// Designs run from 1 to 91; slot 0 is never loaded and must stay 0.
TEST_F(StartupTest, LoadsEveryShipDesignAndLeavesElementZero)
{
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    LoadShipImages();
    EXPECT_EQ(shipImages[0], 0);
    for (int n = 1; n <= 91; ++n) EXPECT_NE(shipImages[n], 0) << "design " << n;
    // Designs 7 and 91 must hold different images, not one image copied into every slot.
    EXPECT_NE(shipImages[7], shipImages[91]);
}

TEST_F(StartupTest, ClearBattleEmptiesTheListsAndResetsTheBattleFlags)
{
    TShip* handedOver = AddShip(1, 10, 20);
    AddShip(2, 30, 40);
    // The first ship is still referred to after the battle, so ClearBattle must not free it.
    nextPlayerShip = handedOver;
    TLaser* laser = NewLaser();
    laser->owner = handedOver;
    laserList.Append(laser);
    explosionList.Append(NewExplosion());
    // The battle flags and the player's counters as a battle leaves them; each is 0 afterwards.
    struct Cleared {
        const char* name;
        int* global;
        int atTheEnd;
    };
    const Cleared cleared[] = {
        {"battleState", &battleState, kBattleLeave},
        {"turboMode", &turboMode, 1},
        {"playerKills", &playerKills, 4},
        {"playerDeaths", &playerDeaths, 3},
        {"playerTonsKilled", &playerTonsKilled, 200},
        {"playerTonsLost", &playerTonsLost, 100},
    };
    // Sets each flag and counter to a non-zero value, so the 0 checked afterwards can only come
    // from ClearBattle.
    for (const Cleared& c : cleared) *c.global = c.atTheEnd;
    teamKills[2] = 9;
    squadronSize = 20;

    ClearBattle();

    EXPECT_TRUE(shipList.Empty());
    EXPECT_TRUE(laserList.Empty());
    EXPECT_TRUE(explosionList.Empty());
    for (const Cleared& c : cleared) EXPECT_EQ(*c.global, 0) << c.name;
    // What carries over into the next battle stays.
    EXPECT_EQ(teamKills[2], 9);
    EXPECT_EQ(squadronSize, 20);
    ASSERT_EQ(nextPlayerShip, handedOver);
    EXPECT_EQ(handedOver->x, 10.0f) << "still readable while referred to";
    // Of the two ships, only the one nextPlayerShip refers to is left detached; the other has been
    // freed.
    EXPECT_EQ(DetachedShipCount(), 1u) << "the ship nothing refers to is freed";
}

}  // namespace
