// Small WAV files and tones for the sound tests and the mixer benchmark.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct RiffChunk {
    std::string id;  // four characters
    std::vector<std::uint8_t> body;
};

inline void Put16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

inline RiffChunk FmtChunk(int channels, int sampleRate, int bitsPerSample, int formatTag = 1)
{
    RiffChunk chunk{"fmt ", {}};
    const int blockAlign = channels * bitsPerSample / 8;
    Put16(chunk.body, static_cast<unsigned>(formatTag));
    Put16(chunk.body, static_cast<unsigned>(channels));
    Put32(chunk.body, static_cast<std::uint32_t>(sampleRate));
    Put32(chunk.body, static_cast<std::uint32_t>(sampleRate * blockAlign));
    Put16(chunk.body, static_cast<unsigned>(blockAlign));
    Put16(chunk.body, static_cast<unsigned>(bitsPerSample));
    return chunk;
}

inline RiffChunk DataChunk(const std::vector<std::int16_t>& samples)
{
    RiffChunk chunk{"data", {}};
    for (std::int16_t s : samples) Put16(chunk.body, static_cast<std::uint16_t>(s));
    return chunk;
}

// A RIFF WAVE file of these chunks in this order, odd-sized ones padded.
inline std::vector<std::uint8_t> Riff(const std::vector<RiffChunk>& chunks)
{
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const RiffChunk& chunk : chunks) {
        bytes.insert(bytes.end(), chunk.id.begin(), chunk.id.end());
        Put32(bytes, static_cast<std::uint32_t>(chunk.body.size()));
        bytes.insert(bytes.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2) bytes.push_back(0);
    }
    const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return bytes;
}

// A WAV of 22050 Hz whose data chunk, and the RIFF header with it, claims claimedBytes of data,
// of which the file holds only body: a file cut short, or, grown with a hole after its body, a
// sparse one that holds all it claims.
inline std::vector<std::uint8_t> WavClaiming(int channels, int bitsPerSample, std::uint32_t claimedBytes,
                                             std::vector<std::uint8_t> body = {})
{
    std::vector<std::uint8_t> bytes = Riff({FmtChunk(channels, 22050, bitsPerSample), {"data", std::move(body)}});
    const std::size_t dataSizeAt = 12 + 8 + 16 + 4;  // the RIFF header, the format, the data's id
    const std::uint32_t riffSize = static_cast<std::uint32_t>(dataSizeAt + 4 - 8) + claimedBytes;
    for (int i = 0; i < 4; ++i) {
        bytes[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        bytes[dataSizeAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claimedBytes >> (8 * i));
    }
    return bytes;
}

inline std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, int channels, int sampleRate)
{
    return Riff({FmtChunk(channels, sampleRate, 16), DataChunk(samples)});
}

// A sine of the given frequency and peak, starting at phase 0.
inline std::vector<std::int16_t> Tone(double hz, int frames, int sampleRate, double peak)
{
    const double kTwoPi = 6.283185307179586;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(peak * std::sin(kTwoPi * hz * i / sampleRate)));
    }
    return samples;
}

}  // namespace fixtures
