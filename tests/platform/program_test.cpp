#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "harness/headless.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sdl/sdl_backend.h"

using namespace platform;

namespace {

TEST(ProgramTest, RunProgramReturnsTheBodysStatus)
{
    struct Case {
        const char* name;
        void (*body)();
        int status;
        const char* errorText;
    } cases[] = {
        {"returns", [] {}, 0, ""},
        {"ends", [] { EndProgram(3); }, 3, ""},
        {"fails", [] { Fail("file not found: Ui\\Hud.tga"); }, 255, "file not found: Ui\\Hud.tga\n"},
        {"throws", [] { throw std::runtime_error("bad table"); }, 255, "bad table\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(c.body), c.status) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.errorText) << c.name;
    }
}

TEST(ProgramTest, RunProgramClosesTheDisplay)
{
    headless::Use({});
    EXPECT_EQ(RunProgram([] {
                  OpenDisplay(800, 600, 16, 60);
                  EndProgram(0);
              }),
              0);
    EXPECT_EQ(DisplayWidth(), 0);
    headless::Shutdown();
}

// Before a backend is set nothing can be shown, timed or heard, and ending the program still
// shuts down cleanly.
TEST(ProgramTest, WithoutABackendEveryUseFailsButTheShutDown)
{
    const struct Case {
        const char* name;
        void (*body)();
    } cases[] = {
        {"open", [] { OpenDisplay(800, 600, 16, 60); }},
        {"title", [] { SetAppTitle("Tavrenn"); }},
        {"clock", [] { (void)Millisecs(); }},
        {"delay", [] { Delay(1); }},
        {"keys", [] { (void)KeyDown(vk::Escape); }},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(c.body), 255) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no platform backend is set\n") << c.name;
    }
}

TEST(ProgramTest, SdlVideoRunsOnlyWhileTheDisplayIsOpen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Backend& before = CurrentBackend();
    SetBackend(SdlBackend());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(RunProgram([] {
                  OpenDisplay(800, 600, 16, 60);
                  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) EndProgram(1);
                  PresentFrame(PresentSync::Immediate);
                  PresentFrame(PresentSync::Refresh);
              }),
              0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SetBackend(before);
}

}  // namespace
