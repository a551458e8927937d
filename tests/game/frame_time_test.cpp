/*
 * Tests for the frame-time smoothing, driven by real delays on the headless clock. UpdateFrameTime
 * keeps a window of five frame durations in frameSamples and sets frameTime to their mean.
 * ResetFrameTime starts a fresh window so time spent elsewhere is dropped. UpdateTurboAndFrameTime
 * applies turbo mode on top of that mean without touching the samples, and it hands steering to
 * the computer. A pause handled by HandlePauseKey is kept out of the mean.
 */
#include "game/battle.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "tests/game/game_test.h"

namespace {

class FrameTimeTest : public GameTest {
protected:
    // Settles the timing, then runs frames that each take frameMs of clock time.
    void RunSteadyFrames(int frameMs, int frames = 5)
    {
        // Resetting first keeps whatever time passed before this helper out of the window, so
        // every sample afterwards is close to frameMs.
        ResetFrameTime();
        for (int i = 0; i < frames; ++i) {
            platform::Delay(frameMs);
            UpdateFrameTime();
        }
    }
};

TEST_F(FrameTimeTest, FrameTimeIsTheMeanOfTheLastFiveDurations)
{
    ResetFrameTime();
    const int durations[] = {10, 20, 30, 40, 50, 60};
    for (int ms : durations) {
        platform::Delay(ms);
        UpdateFrameTime();
    }
    // Six durations go into five slots, so the oldest (10) is shifted out: slot 0 holds 20 and
    // slot 4 holds the newest, 60.
    EXPECT_FLOAT_EQ(frameSamples[0], 20);
    EXPECT_FLOAT_EQ(frameSamples[4], 60);
    // The mean is expected as the sum times the float 0.2, computed in double and rounded to
    // float: 200 × 0.2f gives slightly more than 40. An exact comparison therefore pins down this
    // way of computing it.
    EXPECT_EQ(frameTime, static_cast<float>((20.0 + 30 + 40 + 50 + 60) * double(0.2f)));
}

TEST_F(FrameTimeTest, EverySampleLastsAtLeastOneTick)
{
    // Frames of 0 ms still must record at least 1 ms each, so the mean can never be zero.
    RunSteadyFrames(0, 5);
    for (float sample : frameSamples) EXPECT_GE(sample, 1.0f);
    EXPECT_GE(frameTime, 1.0f);
}

TEST_F(FrameTimeTest, ResetShiftsOutTheTimeAwayFromTheBattle)
{
    // One minute passes before the reset. Every sample being under 3 ms afterwards shows the reset
    // measured fresh ticks and did not record that gap.
    platform::Delay(60000);  // a long visit of the menu
    ResetFrameTime();
    for (float sample : frameSamples) EXPECT_LT(sample, 3.0f);
    EXPECT_LT(frameTime, 3.0f);
}

struct TurboCase {
    int measuredMs;
    float expected;
};

void PrintTo(const TurboCase& c, std::ostream* out) { *out << c.measuredMs << " ms measured"; }

class TurboFrameTimeTest : public FrameTimeTest, public ::testing::WithParamInterface<TurboCase> {};

TEST_P(TurboFrameTimeTest, TurboRaisesOnlyTheStepNotTheSamples)
{
    // Four steady frames plus the turbo frame below fill all five samples with measuredMs.
    RunSteadyFrames(GetParam().measuredMs, 4);
    turboMode = 1;
    platform::Delay(GetParam().measuredMs);
    UpdateTurboAndFrameTime();
    // With the cases used, a 10 ms mean becomes a 32.9 ms step while a 50 ms mean stays 50. The
    // samples themselves still hold the measured time.
    EXPECT_EQ(frameTime, GetParam().expected);
    for (float sample : frameSamples) EXPECT_FLOAT_EQ(sample, static_cast<float>(GetParam().measuredMs));

    // The measured mean returns in the first frame after turbo mode.
    turboMode = 0;
    platform::Delay(GetParam().measuredMs);
    UpdateTurboAndFrameTime();
    EXPECT_FLOAT_EQ(frameTime, static_cast<float>(GetParam().measuredMs));
}

// One case below and one above the turbo step.
INSTANTIATE_TEST_SUITE_P(MeasuredFrames, TurboFrameTimeTest,
                         ::testing::Values(TurboCase{10, 32.9f}, TurboCase{50, 50.0f}));

TEST_F(FrameTimeTest, TurboGivesThePlayersShipToTheComputer)
{
    TShip* player = AddShip(1, 100, 100);
    player->controller = kSteeredByPlayer;
    TShip* other = AddShip(2, 200, 200);
    turboMode = 1;
    UpdateTurboAndFrameTime();
    EXPECT_EQ(player->controller, kSteeredByComputer);
    EXPECT_EQ(other->controller, kSteeredByComputer);
}

TEST_F(FrameTimeTest, APauseStaysOutOfTheFrameTime)
{
    std::vector<platform::headless::InputEvent> script;
    platform::headless::AddKeyPress(script, 200, platform::vk::P, 100);
    platform::headless::AddKeyPress(script, 10200, platform::vk::Space, 50);
    StartPlatform(script);
    RunSteadyFrames(20);

    // This waits until just after the P press at 200 ms, so HandlePauseKey sees the pause key. The
    // pause then lasts until the Space press at 10200 ms.
    platform::Delay(static_cast<int>(210 - platform::Millisecs()));
    HandlePauseKey();
    EXPECT_GE(platform::Millisecs(), 10200) << "the pause lasts until the next key press";

    // One ordinary 20 ms frame after the pause, so the window holds four near-instant ticks and
    // this frame.
    platform::Delay(20);
    UpdateFrameTime();
    // Four back-to-back ticks and one real frame.
    EXPECT_EQ(frameTime, static_cast<float>((1.0 + 1 + 1 + 1 + 20) * double(0.2f)));
}

}  // namespace
