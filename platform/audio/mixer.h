// The mixer: its rate and its entry for the backends. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform {

// Frames a second of the mix (16-bit stereo), whichever backend pulls it.
constexpr int kMixRate = 44100;

// Mixes the next `frames` stereo frames of every playing channel into out
// (interleaved left, right). out may be null: channels then advance without output.
void MixAudio(std::int16_t* out, int frames);

}  // namespace platform
