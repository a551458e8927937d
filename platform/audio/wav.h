// WAV decoding: PCM, 8-bit unsigned or 16-bit signed, mono or stereo, any sample rate.
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved when stereo
};

// Decodes a whole WAV file. On failure returns false and sets error to the reason.
// Data cut short at the end of the file keeps its whole frames; a data chunk that runs past
// the end of what the RIFF header declares is taken as corrupt and fails.
bool DecodeWav(std::FILE* file, DecodedSound& sound, std::string& error);
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedSound& sound, std::string& error);

}  // namespace platform
