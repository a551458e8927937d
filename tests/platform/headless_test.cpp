/*
 * Tests the headless backend, whose clock is virtual. Clock reads and input queries charge a
 * microsecond each, so busy-waits end. Presents move the clock to the frame step or the refresh
 * tick, and waits jump straight to the next scripted event. Start installs a fresh run, and a test
 * may call it again to replace the one SetUp began. TearDown's Shutdown ends the run and gives
 * back the backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/render/framebuffer.h"
#include "harness/headless.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"

using namespace platform;
using headless::EventKind;
using headless::InputEvent;
using headless::NowMicros;

namespace {

class HeadlessTest : public ::testing::Test {
protected:
    // The arguments fill Options field by field; calling Start again inside a test replaces the
    // run without a Shutdown between.
    void Start(const std::vector<InputEvent>& script = {}, int frameStepMs = 16, bool captureAudio = false)
    {
        headless::Options options;
        options.script = script;
        options.frameStepMs = frameStepMs;
        options.captureAudio = captureAudio;
        headless::Use(options);
    }

    void SetUp() override { Start(); }
    void TearDown() override { headless::Shutdown(); }
};

TEST_F(HeadlessTest, EveryClockReadAndInputQueryCostsAMicrosecond)
{
    // NowMicros itself costs nothing: it reads 0 before the Millisecs that charged a microsecond
    // and 1 after it. The three queries bring it to 4, and Delay(7) adds 7000 to give 7004.
    EXPECT_EQ(NowMicros(), 0);
    EXPECT_EQ(Millisecs(), 0);
    EXPECT_EQ(NowMicros(), 1);
    KeyDown(vk::Space);
    NextTypedChar();
    AppSuspended();
    EXPECT_EQ(NowMicros(), 4);
    Delay(7);
    EXPECT_EQ(NowMicros(), 7004);
}

TEST_F(HeadlessTest, BusyWaitOnTheClockEnds)
{
    const std::int64_t start = Millisecs();
    // The read that first shows 100 ms is the one that brought the clock to 100000 us, so the loop
    // stops exactly there.
    while (Millisecs() - start < 100) {}
    EXPECT_EQ(NowMicros(), 100000);
}

TEST_F(HeadlessTest, BusyWaitsOnAKeyEndWithTheScript)
{
    std::vector<InputEvent> script;
    // Space goes down at 10 ms and is held 50 ms, so it is up at 60; each KeyDown spin costs a
    // microsecond until those times arrive.
    headless::AddKeyPress(script, 10, vk::Space, 50);
    Start(script);
    while (!KeyDown(vk::Space)) {}
    EXPECT_EQ(Millisecs(), 10);
    while (KeyDown(vk::Space)) {}
    EXPECT_EQ(Millisecs(), 60);
}

TEST_F(HeadlessTest, PresentsMoveTheClockToTheirPace)
{
    Start({}, 10);
    OpenDisplay(8, 4, 16, 60);
    struct Step {
        PresentSync sync;
        std::int64_t micros;  // the clock after presenting
    } steps[] = {
        {PresentSync::Immediate, 10000},  // the next multiple of the frame step
        {PresentSync::Immediate, 20000},  // even when the clock stands on one
        {PresentSync::Refresh, 33334},    // the next 60 Hz tick
        {PresentSync::VerticalBlank, 50000}, {PresentSync::Immediate, 60000},
    };
    // Refresh and VerticalBlank both land on 60 Hz ticks, rounded up to whole microseconds: 2/60 s
    // is 33333.3 us, read as 33334, and 3/60 s is 50000.
    for (const Step& step : steps) {
        PresentFrame(step.sync);
        EXPECT_EQ(NowMicros(), step.micros) << static_cast<int>(step.sync);
    }
    EXPECT_EQ(headless::PresentedFrames(), 5);
}

TEST_F(HeadlessTest, FrameStepIsAtLeastOneMillisecond)
{
    Start({}, 10);
    EXPECT_EQ(headless::FrameStepMs(), 10);
    // A frame step of 0 is raised to 1 ms, so a present from 0 lands on 1000 us.
    Start({}, 0);
    EXPECT_EQ(headless::FrameStepMs(), 1);
    OpenDisplay(8, 4, 16, 60);
    PresentFrame(PresentSync::Immediate);
    EXPECT_EQ(NowMicros(), 1000);
}

TEST_F(HeadlessTest, WaitKeyPressJumpsToTheScriptedPressAndClearsHeldKeysFirst)
{
    std::vector<InputEvent> script = {{0, EventKind::KeyDown, vk::LeftControl}};
    headless::AddTypedChar(script, 1, 'x');
    headless::AddKeyPress(script, 500, vk::P);
    Start(script);
    // Delay(2) lets the events at 0 and 1 ms arrive, holding Control and queuing 'x' before the
    // wait.
    Delay(2);
    ASSERT_TRUE(KeyDown(vk::LeftControl));

    EXPECT_EQ(WaitKeyPress(), vk::P);
    EXPECT_EQ(Millisecs(), 500);
    EXPECT_FALSE(KeyDown(vk::LeftControl));
    EXPECT_TRUE(KeyDown(vk::P));
    EXPECT_EQ(NextTypedChar(), 'p');  // the press types; the earlier 'x' was flushed
    EXPECT_EQ(NextTypedChar(), 0);
}

TEST_F(HeadlessTest, AWaitThatNoScriptedEventCanEndRaises)
{
    std::vector<InputEvent> script;
    headless::AddKeyPress(script, 30, vk::Enter);
    Start(script);
    // After the press at 30 ms only its release is left, which cannot end a wait for a press, so
    // the second wait throws instead of hanging.
    EXPECT_EQ(WaitKeyPress(), vk::Enter);
    try {
        WaitKeyPress();  // only the key's release is left
        FAIL() << "the wait returned";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "headless input script exhausted");
    }
}

TEST_F(HeadlessTest, ACloseRequestEndsAWaitForAKey)
{
    Start({{40, EventKind::Close}});
    // The close request ends the wait with key 0 at its own time.
    EXPECT_EQ(WaitKeyPress(), 0);
    EXPECT_EQ(Millisecs(), 40);
    EXPECT_TRUE(TerminateRequested());
    EXPECT_FALSE(TerminateRequested());
}

TEST_F(HeadlessTest, SuspendAndResumeFollowTheScript)
{
    Start({{10, EventKind::Suspend}, {20, EventKind::Resume}});
    EXPECT_FALSE(AppSuspended());
    Delay(10);
    EXPECT_TRUE(AppSuspended());
    Delay(10);
    EXPECT_FALSE(AppSuspended());
}

// A small program whose clock readings depend on input, presents and waits.
std::vector<std::int64_t> RunScriptedProgram()
{
    std::vector<InputEvent> script;
    // W is held from 25 to 95 ms, and each frame it is held adds a 3 ms delay, so the readings
    // follow the input.
    headless::AddKeyPress(script, 25, vk::W, 70);
    headless::AddKeyPress(script, 300, vk::Escape);
    headless::AddKeyPress(script, 400, vk::Space);
    headless::Options options;
    options.script = script;
    headless::Use(options);
    OpenDisplay(8, 4, 16, 60);

    std::vector<std::int64_t> readings;
    while (!KeyDown(vk::Escape)) {
        if (KeyDown(vk::W)) Delay(3);
        PresentFrame(PresentSync::Immediate);
        readings.push_back(Millisecs());
    }
    // The wait clears the held Escape and returns Space, pressed at 400 ms.
    readings.push_back(WaitKeyPress());
    readings.push_back(headless::NowMicros());
    return readings;
}

TEST_F(HeadlessTest, TheSameScriptGivesTheSameClockReadings)
{
    const std::vector<std::int64_t> first = RunScriptedProgram();
    headless::Shutdown();
    const std::vector<std::int64_t> second = RunScriptedProgram();
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 10u);
}

TEST_F(HeadlessTest, KeepsACopyOfThePresentedPictureAfterTheHook)
{
    // These are static so that the captureless hook can reach them.
    static std::vector<int> hookFrames;
    static std::uint32_t pixelSeenByHook;
    hookFrames.clear();
    OpenDisplay(4, 2, 16, 60);
    headless::SetFrameHook([](int frame) {
        hookFrames.push_back(frame);
        pixelSeenByHook = headless::LastPresentedFrame().empty() ? 0 : headless::LastPresentedFrame()[1];
    });

    BackBuffer().pixels[1] = 0x123456;
    PresentFrame(PresentSync::Immediate);
    // Drawing after a present leaves the kept picture as it was presented.
    BackBuffer().pixels[1] = 0xABCDEF;
    EXPECT_EQ(headless::LastPresentedFrame()[1], 0x123456u);
    PresentFrame(PresentSync::Refresh);
    EXPECT_EQ(pixelSeenByHook, 0x123456u);  // the hook runs before the new picture is kept
    EXPECT_EQ(headless::LastPresentedFrame()[1], 0xABCDEFu);
    EXPECT_EQ(headless::LastPresentedFrame().size(), 8u);
    EXPECT_EQ(hookFrames, (std::vector<int>{1, 2}));
}

TEST_F(HeadlessTest, AudioIsMixedInStepWithTheClock)
{
    Start({}, 16, true);
    headless::AdvanceMicros(1000000);
    // With capture on, a second of virtual time gives 44100 stereo frames of two samples each, and
    // Delay(10) adds 441 more.
    EXPECT_EQ(headless::CapturedAudio().size(), 2u * 44100);
    Delay(10);
    EXPECT_EQ(headless::CapturedAudio().size(), 2u * 44541);
    for (int i = 0; i < 100; ++i) Millisecs();  // 100 us: 4.41 frames are due
    // Only the 4 whole frames of the 4.41 due are mixed.
    EXPECT_EQ(headless::CapturedAudio().size(), 2u * 44545);
}

TEST_F(HeadlessTest, ShutdownReturnsToACleanPlatform)
{
    std::vector<InputEvent> script = {{0, EventKind::KeyDown, vk::Up}, {0, EventKind::Suspend}};
    Start(script);
    OpenDisplay(8, 4, 16, 60);
    PresentFrame(PresentSync::Immediate);
    KeyDown(vk::Up);
    RandomInt(1, 100);

    // Shutdown clears the display, the random state, held keys and suspension, so a later Start
    // begins as a first one would.
    headless::Shutdown();
    EXPECT_FALSE(headless::Active());
    EXPECT_EQ(DisplayWidth(), 0);
    EXPECT_EQ(RandomSeed(), kRandomStartState);

    Start();
    EXPECT_TRUE(headless::Active());
    EXPECT_EQ(NowMicros(), 0);
    EXPECT_EQ(headless::PresentedFrames(), 0);
    EXPECT_FALSE(KeyDown(vk::Up));
    EXPECT_FALSE(AppSuspended());
}

TEST_F(HeadlessTest, ShutdownGivesBackTheBackendTheFirstUseReplaced)
{
    headless::Shutdown();
    // This is the backend from before any Use; after two Starts in a row, Shutdown must give back
    // this one and not the first headless run.
    Backend& before = CurrentBackend();
    Start();
    Start();
    EXPECT_NE(&CurrentBackend(), &before);
    headless::Shutdown();
    EXPECT_EQ(&CurrentBackend(), &before);
    headless::Shutdown();  // a Shutdown without Use changes nothing
    EXPECT_EQ(&CurrentBackend(), &before);
}

TEST_F(HeadlessTest, PresentingWithoutADisplayFails)
{
    EXPECT_THROW(PresentFrame(PresentSync::Immediate), PlatformError);
}

}  // namespace
