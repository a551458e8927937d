// The audio thread may mix while the process exits, and not only by the program's own way out:
// a library may call exit from anywhere (Xlib does when the display goes away). What the mixer
// reads outlives every destructor that exit runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound.h"
#include "harness/wav_fixtures.h"

namespace {

// On the SDL backend (the test runs in a fresh process): the audio device's thread mixes many
// long channels while exit destroys the program's objects.
void ExitWhileMixing(int delayMs)
{
    platform::SetBackend(platform::SdlBackend());
    const int sound = platform::LoadSoundFromMemory(
        fixtures::Wav16(fixtures::Tone(440.0, 441000, platform::kMixRate, 8000.0), 1, platform::kMixRate));
    if (sound == 0) std::_Exit(2);
    for (int i = 0; i < 200; ++i) platform::PlaySound(sound);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::exit(0);
}

TEST(ExitWhileMixing, ExitFromAnywhereWhileTheAudioThreadMixesEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int delayMs = 30; delayMs < 130; delayMs += 7) {
        EXPECT_EXIT(ExitWhileMixing(delayMs), ::testing::ExitedWithCode(0), "") << delayMs << " ms";
    }
}

}  // namespace
