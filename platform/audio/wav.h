// WAV decoding: PCM, 8-bit unsigned or 16-bit signed, mono or stereo, any sample rate.
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A sample is one channel's value in one frame, kept in 16 bits whatever the file's width.

// Sounds of more samples than this are refused: over three minutes of 44.1 kHz stereo (32 MB
// kept), nearly three times the game's theme music.
inline constexpr std::uint64_t kMaxSoundSamples = std::uint64_t(16) << 20;

// All loaded sounds together may have no more samples than this (twice the budget for one, 64 MB
// kept), however many files claim long sounds. The game's own sounds take less than a fifth of
// it (5.9 million samples), leaving room beside them for one sound of the whole budget above.
inline constexpr std::uint64_t kMaxLoadedSamples = kMaxSoundSamples * 2;

// The samples a decoder may make, given by its caller: the budget for one sound, and what the
// sounds already loaded leave of the budget for all.
struct SampleAllowance {
    std::uint64_t oneSound = kMaxSoundSamples;
    std::uint64_t allSounds = kMaxLoadedSamples;
    std::uint64_t loaded = 0;  // the samples of the sounds already loaded
};

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
    std::int64_t frames = 0;
    // frames + 1 frames, interleaved when stereo: the last is silence, so that the mixer's
    // interpolation may always read one frame ahead. Made once at this size, it is kept as it is.
    std::vector<std::int16_t> samples;
};

// Decodes a whole WAV file. On failure returns false and sets error to the reason.
// Data cut short at the end of the file keeps its whole frames; a data chunk that runs past
// the end of what the RIFF header declares is taken as corrupt and fails. A sound whose data
// chunk claims more samples than the allowance leaves is refused before any is read, also
// when fewer of them are in the file.
bool DecodeWav(std::FILE* file, const SampleAllowance& allowance, DecodedSound& sound, std::string& error);
bool DecodeWav(std::span<const std::uint8_t> bytes, const SampleAllowance& allowance, DecodedSound& sound,
               std::string& error);

}  // namespace platform
