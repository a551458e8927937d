// The hooks that benchmarks and traces observe the platform by: every drawing call is reported
// on entering and on leaving, every clock reading with its value.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "harness/draw_hooks.h"
#include "platform/draw.h"
#include "harness/headless.h"
#include "platform/image.h"
#include "harness/image_fixtures.h"

namespace {

using platform::DrawCall;

// The captureless hooks below fill these, and SetUp clears both.
std::vector<std::pair<DrawCall, bool>> drawCalls;
std::vector<std::int64_t> clockReadings;

class HooksTest : public ::testing::Test {
protected:
    // Each test gets a fresh headless run with a 64 by 48 display already open.
    void SetUp() override
    {
        platform::headless::Use({});
        platform::OpenDisplay(64, 48, 32, 60);
        drawCalls.clear();
        clockReadings.clear();
    }
    void TearDown() override
    {
        // The draw hook and the emptied flag are cleared before Shutdown so neither reaches the
        // next test.
        platform::SetDrawHook(nullptr);
        platform::SetDrawCallsEmptied(false);
        platform::headless::Shutdown();
    }
};

TEST_F(HooksTest, DrawHookBracketsEveryDrawingCall)
{
    const int image =
        platform::LoadImageFromMemory(fixtures::Tga(std::vector<std::uint32_t>(16, 0xFFFF0000u), 4, 4, true));
    ASSERT_NE(image, 0);
    // Each drawing call, presents and clears included, is reported on entering and on leaving, in
    // call order.
    platform::SetDrawHook([](DrawCall call, bool entering) { drawCalls.emplace_back(call, entering); });
    platform::DrawImage(image, 10, 10);
    platform::DrawText("ab", 0, 0);
    platform::PresentFrame(platform::PresentSync::Immediate);
    platform::ClearFrame();
    platform::SetDrawHook(nullptr);
    // The hook is removed, so this draw is not recorded and the eight entries below are all there
    // is.
    platform::DrawImage(image, 10, 10);

    const std::vector<std::pair<DrawCall, bool>> expected = {
        {DrawCall::Image, true},   {DrawCall::Image, false},   {DrawCall::Text, true},  {DrawCall::Text, false},
        {DrawCall::Present, true}, {DrawCall::Present, false}, {DrawCall::Clear, true}, {DrawCall::Clear, false}};
    EXPECT_EQ(drawCalls, expected);
}

// Emptied, the drawing calls touch no pixel and keep no picture, but the hook still brackets
// them and a presented frame still takes the virtual clock's frame step.
TEST_F(HooksTest, EmptiedDrawCallsDrawNothingButTheFrameStepStays)
{
    const int image =
        platform::LoadImageFromMemory(fixtures::Tga(std::vector<std::uint32_t>(16, 0xFFFF0000u), 4, 4, true));
    ASSERT_NE(image, 0);
    platform::DrawImage(image, 10, 10);
    platform::PresentFrame(platform::PresentSync::Immediate);
    // The first present really draws the red square; its picture is the reference that emptied
    // calls must leave unchanged.
    const std::vector<std::uint32_t> drawn = platform::headless::LastPresentedFrame();
    ASSERT_NE(drawn, std::vector<std::uint32_t>(drawn.size(), 0u));

    platform::SetDrawCallsEmptied(true);
    EXPECT_TRUE(platform::DrawCallsEmptied());
    platform::SetDrawHook([](DrawCall call, bool entering) { drawCalls.emplace_back(call, entering); });
    platform::ClearFrame();  // the back buffer keeps the red square
    platform::DrawText("ab", 0, 0);
    const std::int64_t before = platform::headless::NowMicros();
    platform::PresentFrame(platform::PresentSync::Immediate);
    // The present still steps to the next multiple of 16 ms: from 16010 us, say, it goes to 32000.
    EXPECT_EQ(platform::headless::NowMicros(), (before / 16000 + 1) * 16000);
    EXPECT_EQ(platform::headless::PresentedFrames(), 2);
    platform::SetDrawHook(nullptr);
    // Clear, text and present each give an entering and a leaving entry.
    EXPECT_EQ(drawCalls.size(), 6u);

    platform::SetDrawCallsEmptied(false);
    platform::PresentFrame(platform::PresentSync::Immediate);
    // The square survives because the emptied ClearFrame touched no pixel.
    EXPECT_EQ(platform::headless::LastPresentedFrame(), drawn) << "emptied, ClearFrame cleared nothing";
    platform::ClearFrame();
    platform::SetDrawCallsEmptied(true);
    // This time the frame was really cleared first, so an all-zero picture shows that the emptied
    // DrawImage drew nothing.
    platform::DrawImage(image, 10, 10);
    platform::SetDrawCallsEmptied(false);
    platform::PresentFrame(platform::PresentSync::Immediate);
    EXPECT_EQ(platform::headless::LastPresentedFrame(), std::vector<std::uint32_t>(drawn.size(), 0u))
        << "emptied, DrawImage drew";
}

TEST_F(HooksTest, ClockHookSeesEveryReadingUntilTheBackendIsRestarted)
{
    platform::headless::SetClockHook([](std::int64_t ms) { clockReadings.push_back(ms); });
    const std::int64_t first = platform::Millisecs();
    platform::Delay(5);
    const std::int64_t second = platform::Millisecs();
    // Delay is no reading: only the two Millisecs values reach the hook.
    EXPECT_EQ(clockReadings, (std::vector<std::int64_t>{first, second}));

    // Starting a new run drops the hook, so this reading is not recorded.
    platform::headless::Use({});
    platform::Millisecs();
    EXPECT_EQ(clockReadings.size(), 2u) << "a new run starts without the hook";
}

}  // namespace
