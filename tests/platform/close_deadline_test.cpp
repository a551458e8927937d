// A close request (the window closed, TERM, HUP) that the main loop does not answer, because it
// waits on a display that no longer answers, ends the process within seconds with the status a
// close gives; one answered by closing the display leaves the process to end as it will.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

void OpenOnSdl()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::SetBackend(platform::SdlBackend());
    platform::OpenDisplay(64, 48, 16, 60);
}

void CloseWindow()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    if (!platform::TerminateRequested()) std::_Exit(3);
}

[[noreturn]] void Stuck()
{
    std::this_thread::sleep_for(std::chrono::seconds(20));
    std::_Exit(1);
}

TEST(CloseDeadline, AnUnansweredCloseRequestEndsTheProcessWithTheStatusOfAClose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the watch starts in a fresh process
    const struct Case {
        const char* name;
        void (*request)();
    } cases[] = {
        {"window closed", CloseWindow},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
    };
    for (const Case& c : cases) {
        const Clock::time_point start = Clock::now();
        EXPECT_EXIT(
            {
                OpenOnSdl();
                c.request();
                Stuck();
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.name;
    }
}

TEST(CloseDeadline, ARequestAnsweredByClosingTheDisplayEndsNothingLater)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenOnSdl();
            CloseWindow();
            platform::CloseDisplay();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
