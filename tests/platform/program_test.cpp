#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/program.h"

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
    }), 0);
    EXPECT_EQ(DisplayWidth(), 0);
    headless::Shutdown();
}

TEST(ProgramTest, SdlVideoRunsOnlyWhileTheDisplayIsOpen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(RunProgram([] {
        OpenDisplay(800, 600, 16, 60);
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) EndProgram(1);
        PresentFrame(PresentSync::Immediate);
        PresentFrame(PresentSync::Refresh);
    }), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
