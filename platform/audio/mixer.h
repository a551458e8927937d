// The mixer's entry for the backends. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform {

// Mixes the next `frames` stereo frames of every playing channel into out
// (interleaved left, right). out may be null: channels then advance without output.
void MixAudio(std::int16_t* out, int frames);

}  // namespace platform
