/*
 * Builds a 44-byte RIFF/WAVE header for 16-bit PCM, appends the interleaved samples in
 * little-endian order and writes the whole file in one call.
 */
#include <stdexcept>

#include "assets/writers.h"

namespace assets {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Least significant byte first, as RIFF requires.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

void WriteWav(const std::string& path, int channels, int sampleRate, const std::vector<std::int16_t>& samples)
{
    // Interleaved stereo needs whole frames, so the sample count must be a multiple of the channel
    // count.
    if ((channels != 1 && channels != 2) || samples.size() % channels != 0)
        throw std::runtime_error("bad sound for " + path);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> file;
    file.reserve(44 + dataBytes);
    PutTag(file, "RIFF");
    // The RIFF size counts every byte after its own 8-byte header: "WAVE" (4), the fmt chunk (24)
    // and the data chunk header (8) make 36, plus the data.
    PutU32(file, 36 + dataBytes);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, 16);
    PutU16(file, 1);  // PCM
    PutU16(file, static_cast<std::uint16_t>(channels));
    PutU32(file, static_cast<std::uint32_t>(sampleRate));
    // The byte rate is samples per second × channels × 2 bytes; 44100 Hz stereo gives 176400.
    PutU32(file, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(file, static_cast<std::uint16_t>(channels * 2));
    PutU16(file, 16);
    PutTag(file, "data");
    PutU32(file, dataBytes);
    // The cast keeps the two's-complement bit pattern, so negative samples are stored correctly.
    for (std::int16_t s : samples) PutU16(file, static_cast<std::uint16_t>(s));
    WriteBytes(path, file);
}

}  // namespace assets
