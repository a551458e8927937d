/*
 * Runs ShowSplashScreens on the headless platform with a scripted input timeline and times it on
 * the platform clock. Each of the six images stays up to 3000 ms, a typed character ends the
 * current image, keys that type nothing are ignored, and closing the window raises ProgramExit
 * with status 0.
 */
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "tests/game/game_test.h"

namespace {

using platform::headless::AddKeyPress;
using platform::headless::AddTypedChar;
using platform::headless::InputEvent;

class SplashTest : public GameTest {
protected:
    // Runs the six splash screens with the script; returns the milliseconds they took.
    std::int64_t ShowWith(const std::vector<InputEvent>& script)
    {
        // The script is installed before the clock is read, so event times count from the start of
        // the screens.
        StartPlatform(script);
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
        platform::SetAutoMidHandle(true);
        const std::int64_t start = platform::Millisecs();
        ShowSplashScreens();
        return platform::Millisecs() - start;
    }
};

TEST_F(SplashTest, EachImageStandsForThreeSecondsWithoutInput)
{
    const std::int64_t took = ShowWith({});
    // The upper bound allows up to 100 ms of overhead per image.
    EXPECT_GT(took, 6 * 3000);
    EXPECT_LT(took, 6 * 3000 + 6 * 100);
}

TEST_F(SplashTest, EveryTypedCharacterEndsOneImage)
{
    std::vector<InputEvent> script;
    // All six characters are queued at time 0. Each one ends one image, which is presented exactly
    // once.
    for (int i = 0; i < 6; ++i) AddTypedChar(script, 0, 'a' + i);
    const std::int64_t took = ShowWith(script);
    EXPECT_EQ(platform::headless::PresentedFrames(), 6) << "one frame for each image";
    EXPECT_LT(took, 1000);
}

TEST_F(SplashTest, TwoCharactersEndTwoImagesAndTheRestStandTheirTime)
{
    std::vector<InputEvent> script;
    AddTypedChar(script, 500, 'x');
    AddTypedChar(script, 1000, '\r');
    const std::int64_t took = ShowWith(script);
    // The characters at 500 and 1000 ms end the first two images after 1000 ms in all. The other
    // four take 3000 ms each.
    EXPECT_GT(took, 4 * 3000 + 1000);
    EXPECT_LT(took, 4 * 3000 + 1000 + 600);
}

TEST_F(SplashTest, KeysThatTypeNothingDoNotEndAnImage)
{
    std::vector<InputEvent> script;
    AddKeyPress(script, 500, platform::vk::Up);
    AddKeyPress(script, 1000, platform::vk::Shift);
    AddKeyPress(script, 1500, platform::vk::LeftControl);
    EXPECT_GT(ShowWith(script), 6 * 3000);
}

TEST_F(SplashTest, ClosingTheWindowEndsTheProgram)
{
    try {
        // The close event at 1000 ms must end the program with status 0 within 100 ms.
        ShowWith({{1000, platform::headless::EventKind::Close, 0}});
        FAIL() << "the splash screens went on";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
        EXPECT_LT(platform::Millisecs(), 1100);
    }
}

}  // namespace
