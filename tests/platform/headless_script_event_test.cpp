// Events added to the headless script while it runs, as a probe reacting to a frame adds them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "harness/headless.h"
#include "platform/input.h"

namespace {

using platform::headless::EventKind;
using platform::headless::InputEvent;
namespace vk = platform::vk;

// Shutdown after each test ends the headless run, so events added in one test never reach the
// next.
class HeadlessScriptEventTest : public ::testing::Test {
protected:
    void TearDown() override { platform::headless::Shutdown(); }
};

TEST_F(HeadlessScriptEventTest, AnAddedEventArrivesInTimeOrderAmongTheRest)
{
    platform::headless::Use({{{100, EventKind::KeyDown, vk::Enter}, {300, EventKind::KeyUp, vk::Enter}}});
    // Added events are merged into the script by time, so P at 200 falls between Enter's press and
    // its release.
    platform::headless::AddScriptEvent({200, EventKind::KeyDown, vk::P});
    platform::headless::AddScriptEvent({100, EventKind::KeyDown, vk::Tab});  // after Enter, same time

    // The wait jumps to 100 ms, where Enter and Tab both arrive; P is still ahead.
    EXPECT_EQ(platform::WaitKeyPress(), vk::Enter);
    EXPECT_EQ(platform::Millisecs(), 100);
    EXPECT_TRUE(platform::KeyDown(vk::Tab));
    EXPECT_FALSE(platform::KeyDown(vk::P));
    EXPECT_EQ(platform::WaitKeyPress(), vk::P);
    EXPECT_EQ(platform::Millisecs(), 200);
}

TEST_F(HeadlessScriptEventTest, AnEventWhoseTimeHasPassedArrivesWithTheNextQuery)
{
    platform::headless::Use({});
    // The clock already stands at 500 ms; the late event is applied at the next query without
    // turning the clock back.
    platform::Delay(500);
    platform::headless::AddScriptEvent({10, EventKind::KeyDown, vk::Escape});
    EXPECT_TRUE(platform::KeyDown(vk::Escape));
    EXPECT_EQ(platform::Millisecs(), 500);

    // A close request stamped 0 is likewise delivered at the following query.
    platform::headless::AddScriptEvent({0, EventKind::Close});
    EXPECT_TRUE(platform::TerminateRequested());
}

}  // namespace
