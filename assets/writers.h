// The file writers: PNG (libpng), JPEG (libjpeg), TGA and WAV (by hand). Each throws
// std::runtime_error naming the file when it cannot write it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// channels is 3 (RGB) or 4 (RGBA); pixels are interleaved, top row first.
void WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);
void WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, int quality);
// Uncompressed true-colour TGA, top-left origin; channels 3 (24-bit) or 4 (32-bit with alpha).
void WriteTga(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);
// PCM 16-bit WAV; samples interleaved when channels is 2.
void WriteWav(const std::string& path, int channels, int sampleRate, const std::vector<std::int16_t>& samples);

// Writes bytes to a file, creating its folder.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assets
