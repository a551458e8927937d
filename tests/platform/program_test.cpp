/*
 * Checks RunProgram, which runs a body and turns the way it ends into an exit status: a normal
 * return gives 0, EndProgram gives its argument, and Fail or an exception gives 255 with the
 * message and a newline on stderr. It also checks four more things: the display is closed on the
 * way out; without a backend, each use tried fails with one message; the SDL backend keeps SDL
 * video running only while the display is open; and a video driver that shows nothing is refused
 * unless SDL_VIDEODRIVER asks for it. Tests that change the backend or the environment put back
 * what they found.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
        // Stderr is captured around each run so the exact message text can be compared.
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
    // The display was closed by the time RunProgram returned, so its width reads 0.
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
        // Each body stops at its first platform call and ends with 255 and the same message.
        EXPECT_EQ(RunProgram(c.body), 255) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no platform backend is set\n") << c.name;
    }
}

TEST(ProgramTest, SdlVideoRunsOnlyWhileTheDisplayIsOpen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Backend& before = CurrentBackend();
    SetBackend(SdlBackend());
    // SDL video starts when the display opens and stops when the program ends; a body that found
    // it off would return 1.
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

// Where no display is found SDL falls back to a video driver that shows nothing: the program
// refuses it, unless SDL_VIDEODRIVER names it.
TEST(ProgramTest, AVideoDriverThatShowsNothingIsRefusedUnlessAskedFor)
{
    const struct Case {
        const char* requested;  // SDL_VIDEODRIVER, or none
        int status;
        const char* errorText;
    } cases[] = {
        {nullptr, 255,
         "no display was found: name one with DISPLAY (X11) or WAYLAND_DISPLAY, or choose a video driver with "
         "SDL_VIDEODRIVER\n"},
        {"offscreen", 0, ""},
        {"x11,OFFSCREEN", 0, ""},  // x11 finds no display; the next one named is taken
        {"dummy", 0, ""},
    };
    // These variables are saved, then all unset and restored at the end, so the test leaves the
    // environment as it found it.
    const char* const saved[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::string>> before;
    for (const char* name : saved) {
        if (const char* value = std::getenv(name)) before.emplace_back(name, value);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_RUNTIME_DIR", TAVRENN_TEST_OUTPUT_DIR, 1);  // else the Wayland library complains
    Backend& backend = CurrentBackend();
    SetBackend(SdlBackend());
    for (const Case& c : cases) {
        if (c.requested) {
            setenv("SDL_VIDEODRIVER", c.requested, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram([] {
                      OpenDisplay(800, 600, 16, 60);
                      PresentFrame(PresentSync::Immediate);
                  }),
                  c.status)
            << (c.requested ? c.requested : "(none)");
        // The refusal gives 255 and a message naming the variables to set; each named driver that
        // opens gives 0 and no output.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.errorText) << (c.requested ? c.requested : "(none)");
    }
    SetBackend(backend);
    for (const char* name : saved) unsetenv(name);
    for (const auto& [name, value] : before) setenv(name.c_str(), value.c_str(), 1);
}
