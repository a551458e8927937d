#include "wav.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace platform {
namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Read16(bytes, at)) | static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16;
}

bool HasId(std::span<const std::uint8_t> bytes, std::size_t at, const char (&id)[5])
{
    return std::equal(id, id + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Format {
    int channels = 0;
    int bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
};

// The format tag, looking through the extensible header to its sub-format.
std::uint16_t FormatTag(std::span<const std::uint8_t> fmt)
{
    const std::uint16_t tag = Read16(fmt, 0);
    if (tag == kFormatExtensible && fmt.size() >= kExtensibleFormatSize) return Read16(fmt, 24);
    return tag;
}

bool ParseFormat(std::span<const std::uint8_t> fmt, Format& format, std::string& error)
{
    if (fmt.size() < kMinFormatSize) {
        error = "fmt chunk too short (" + std::to_string(fmt.size()) + " bytes)";
        return false;
    }
    const std::uint16_t tag = FormatTag(fmt);
    if (tag != kFormatPcm) {
        error = "not PCM (format " + std::to_string(tag) + "): compressed and float sounds are not supported";
        return false;
    }
    format.channels = Read16(fmt, 2);
    format.sampleRate = Read32(fmt, 4);
    format.bitsPerSample = Read16(fmt, 14);
    if (format.channels != 1 && format.channels != 2) {
        error = std::to_string(format.channels) + " channels: only mono and stereo are supported";
        return false;
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        error = std::to_string(format.bitsPerSample) + "-bit samples: only 8 and 16 bits are supported";
        return false;
    }
    if (format.sampleRate == 0 || format.sampleRate > INT_MAX) {
        error = "invalid sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    return true;
}

void ConvertSamples(std::span<const std::uint8_t> data, const Format& format, std::vector<std::int16_t>& samples)
{
    const std::size_t bytesPerFrame = static_cast<std::size_t>(format.channels * format.bitsPerSample / 8);
    const std::size_t count = data.size() / bytesPerFrame * static_cast<std::size_t>(format.channels);
    samples.resize(count);
    if (format.bitsPerSample == 8) {
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    } else {
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(Read16(data, 2 * i));
    }
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedSound& sound, std::string& error)
{
    if (bytes.size() < kRiffHeaderSize) {
        error = "truncated header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (!HasId(bytes, 0, "RIFF") || !HasId(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    // Where the RIFF header says the file ends; a file cut short ends earlier.
    const std::uint64_t declaredEnd = std::uint64_t{Read32(bytes, 4)} + kChunkHeaderSize;

    std::optional<std::span<const std::uint8_t>> fmt;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = kRiffHeaderSize;
    // A last chunk may lack its pad byte: fewer bytes than a chunk header end the walk.
    while (bytes.size() - at >= kChunkHeaderSize) {
        const std::uint64_t size = Read32(bytes, at + 4);
        const std::size_t body = at + kChunkHeaderSize;
        const std::uint64_t end = body + size;
        const std::size_t available = bytes.size() - body;
        if (HasId(bytes, at, "data")) {
            if (end > bytes.size() && end > declaredEnd) {
                error = "data chunk of " + std::to_string(size) + " bytes runs past the end of the file";
                return false;
            }
            if (!data) data = bytes.subspan(body, std::min<std::uint64_t>(size, available));
        } else if (HasId(bytes, at, "fmt ")) {
            if (end > bytes.size()) {
                error = "truncated fmt chunk";
                return false;
            }
            if (!fmt) fmt = bytes.subspan(body, size);
        } else if (end > bytes.size()) {
            break;  // an unknown chunk cut short holds nothing we need
        }
        if (end + (size & 1) >= bytes.size()) break;
        at = static_cast<std::size_t>(end + (size & 1));
    }

    if (!fmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    Format format;
    if (!ParseFormat(*fmt, format, error)) return false;

    sound.sampleRate = static_cast<int>(format.sampleRate);
    sound.channels = format.channels;
    ConvertSamples(*data, format, sound.samples);
    return true;
}

}  // namespace platform
