// WAV decoding: PCM, 8-bit unsigned or 16-bit signed, mono or stereo, any sample rate.
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "sample_budget.h"

namespace platform {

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
