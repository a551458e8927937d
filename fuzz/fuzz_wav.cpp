// WAV files through platform::LoadSoundFromMemory; a sound that loads is then played at its own
// rate and at a fast one and mixed for a while, so that odd sample rates and lengths reach the
// mixer. Everything is forgotten afterwards so that leaks show.
#include <cstddef>
#include <cstdint>
#include <span>

#include "harness/headless.h"
#include "platform/audio/mixer.h"
#include "platform/sound.h"

namespace {

constexpr int kMixedFrames = 2048;

void PlayAndMix(int sound)
{
    platform::PlaySound(sound);
    platform::SetChannelRate(platform::PlaySound(sound), 7.5f);
    static std::int16_t out[kMixedFrames * 2];
    platform::MixAudio(out, kMixedFrames);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::headless::Use({});  // no audio device: the mixer is pulled by hand
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int sound = platform::LoadSoundFromMemory(std::span(data, size));
    if (sound == 0) {
        if (platform::LastSoundError().empty()) __builtin_trap();  // a failure must say why
    } else {
        PlayAndMix(sound);
    }
    platform::FreeAllSounds();
    return 0;
}
