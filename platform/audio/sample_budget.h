// How many samples a sound may have, checked from a file's header before any sample buffer is
// made. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A sample is one channel's value in one frame, kept in 16 bits whatever the file's width.

// Sounds of more samples than this are refused: over three minutes of 44.1 kHz stereo (32 MB
// kept), nearly three times the game's theme music.
inline constexpr std::uint64_t kMaxSoundSamples = std::uint64_t(16) << 20;

// All loaded sounds together may have no more samples than this (twice the budget for one, 64 MB
// kept), however many files claim long sounds. The game's own sounds take less than a fifth of
// it (5.9 million samples), leaving room beside them for one sound of the whole budget above.
inline constexpr std::uint64_t kMaxLoadedSamples = kMaxSoundSamples * 2;

// What the caller allows a decoder: it knows what is already loaded, the decoder does not.
struct SampleAllowance {
    std::uint64_t loadedSamples = 0;  // of every sound loaded so far
};

// Empty when a sound of this many samples is within the budget for one sound and, beside the
// sounds already loaded, within the budget for all; else the reason ("sound too large (...)").
std::string SampleBudgetError(std::uint64_t samples, const SampleAllowance& allowance);

}  // namespace platform
