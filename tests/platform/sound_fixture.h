// A fixture for tests that play sounds and call the mixer themselves: the headless backend,
// so that no audio device mixes behind the test's back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/headless.h"
#include "platform/audio/mixer.h"
#include "platform/sound.h"
#include "harness/wav_fixtures.h"

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::Use({}); }
    void TearDown() override { platform::headless::Shutdown(); }

    static int Load(const std::vector<std::int16_t>& samples, int channels = 1, int sampleRate = platform::kMixRate)
    {
        const int sound = platform::LoadSoundFromMemory(fixtures::Wav16(samples, channels, sampleRate));
        EXPECT_NE(sound, 0) << platform::LastSoundError();
        return sound;
    }

    // The next frames of the mix, interleaved left and right.
    static std::vector<std::int16_t> Mix(int frames)
    {
        std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
        platform::MixAudio(out.data(), frames);
        return out;
    }
};
