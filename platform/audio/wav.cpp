#include "wav.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "platform/file_stream.h"
#include "platform/load_budget.h"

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

// fmt holds the chunk's first bytes, as many as there are up to the extensible header's size.
bool ParseFormat(std::span<const std::uint8_t> fmt, std::uint64_t size, Format& format, std::string& error)
{
    if (size < kMinFormatSize) {
        error = "fmt chunk too short (" + std::to_string(size) + " bytes)";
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

std::size_t BytesPerFrame(const Format& format)
{
    return static_cast<std::size_t>(format.channels * format.bitsPerSample / 8);
}

// Reads the data chunk's whole frames in pieces, turning each into samples, into a buffer made
// once with the silent frame after them. Returns false when the stream gives fewer bytes than
// it had.
bool ReadSamples(std::FILE* file, std::uint64_t at, std::uint64_t length, const Format& format, DecodedSound& sound)
{
    const std::size_t channels = static_cast<std::size_t>(format.channels);
    const std::size_t frames = static_cast<std::size_t>(length / BytesPerFrame(format));
    const std::size_t count = frames * channels;
    sound.frames = static_cast<std::int64_t>(frames);
    sound.samples.resize(count + channels);  // value-initialised: the last frame is silence
    if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    std::int16_t* samples = sound.samples.data();
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    std::uint8_t piece[1 << 14];  // whole samples of either size
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(count - done, sizeof piece / bytesPerSample);
        if (std::fread(piece, bytesPerSample, n, file) != n) return false;
        const std::span<const std::uint8_t> data(piece, n * bytesPerSample);
        if (format.bitsPerSample == 8) {
            for (std::size_t i = 0; i < n; ++i) samples[done + i] = static_cast<std::int16_t>((data[i] - 128) * 256);
        } else {
            for (std::size_t i = 0; i < n; ++i) samples[done + i] = static_cast<std::int16_t>(Read16(data, 2 * i));
        }
        done += n;
    }
    return true;
}

// Reads the small pieces of a file the chunk walk asks for, a window of the file at a time: a
// walk over many empty chunks asks for the next eight bytes again and again.
class PieceReader {
public:
    explicit PieceReader(std::FILE* file) : file_(file) {}

    // Reads length bytes (at most a window's) at the offset; false when the stream has fewer.
    bool ReadAt(std::uint64_t at, std::uint8_t* into, std::size_t length)
    {
        if (at < windowAt_ || at + length > windowAt_ + windowLength_) {
            if (fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) return false;
            windowAt_ = at;
            windowLength_ = std::fread(window_, 1, sizeof window_, file_);
            if (length > windowLength_) return false;
        }
        std::copy_n(window_ + (at - windowAt_), length, into);
        return true;
    }

private:
    std::FILE* file_;
    std::uint64_t windowAt_ = 0;
    std::size_t windowLength_ = 0;
    std::uint8_t window_[1 << 12];
};

}  // namespace

// Reads the chunks' headers and only the bodies of the format and the data: whatever else the
// file holds is passed over unread.
bool DecodeWav(std::FILE* file, const SampleAllowance& allowance, DecodedSound& sound, std::string& error)
{
    const std::uint64_t fileSize = StreamLength(file);
    PieceReader reader(file);
    std::uint8_t riff[kRiffHeaderSize];
    if (fileSize < kRiffHeaderSize || !reader.ReadAt(0, riff, kRiffHeaderSize)) {
        error = "truncated header (" + std::to_string(fileSize) + " bytes)";
        return false;
    }
    if (!HasId(riff, 0, "RIFF") || !HasId(riff, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    // Where the RIFF header says the file ends; a file cut short ends earlier.
    const std::uint64_t declaredEnd = std::uint64_t{Read32(riff, 4)} + kChunkHeaderSize;

    // The format's first bytes (all that is read of it) and its length as declared.
    std::uint8_t fmtStart[kExtensibleFormatSize];
    std::optional<std::uint64_t> fmtSize;
    // The data's length as its header claims it, and as much of it as the file holds.
    std::optional<std::uint64_t> dataAt, dataClaimed, dataLength;
    std::uint64_t at = kRiffHeaderSize;
    // A last chunk may lack its pad byte: fewer bytes than a chunk header end the walk. Once
    // the format and the data are found, nothing further is read.
    while (fileSize - at >= kChunkHeaderSize && !(fmtSize && dataAt)) {
        std::uint8_t chunk[kChunkHeaderSize];
        if (!reader.ReadAt(at, chunk, kChunkHeaderSize)) break;
        const std::uint64_t size = Read32(chunk, 4);
        const std::uint64_t body = at + kChunkHeaderSize;
        const std::uint64_t end = body + size;
        const std::uint64_t available = fileSize - body;
        if (HasId(chunk, 0, "data")) {
            if (end > fileSize && end > declaredEnd) {
                error = "data chunk of " + std::to_string(size) + " bytes runs past the end of the file";
                return false;
            }
            if (!dataAt) {
                dataAt = body;
                dataClaimed = size;
                dataLength = std::min(size, available);
            }
        } else if (HasId(chunk, 0, "fmt ")) {
            if (end > fileSize) {
                error = "truncated fmt chunk";
                return false;
            }
            if (!fmtSize) {
                fmtSize = size;
                if (!reader.ReadAt(body, fmtStart,
                                   static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof fmtStart)))) {
                    error = "truncated fmt chunk";
                    return false;
                }
            }
        } else if (end > fileSize) {
            break;  // an unknown chunk cut short holds nothing we need
        }
        if (end + (size & 1) >= fileSize) break;
        at = end + (size & 1);
    }

    if (!fmtSize) {
        error = "no fmt chunk";
        return false;
    }
    if (!dataAt) {
        error = "no data chunk";
        return false;
    }
    Format format;
    if (!ParseFormat(std::span(fmtStart, static_cast<std::size_t>(std::min<std::uint64_t>(*fmtSize, sizeof fmtStart))),
                     *fmtSize, format, error)) {
        return false;
    }

    // The budget sees what the header claims, also of a file cut short, so that no file is
    // refused or allowed by how much of it arrived; the buffer holds only what did.
    const std::uint64_t claimedSamples = *dataClaimed / BytesPerFrame(format) * std::uint64_t(format.channels);
    std::string overBudget = BudgetError("sound", std::to_string(claimedSamples) + " samples", claimedSamples,
                                         allowance.oneSound, allowance.allSounds, allowance.loaded);
    if (!overBudget.empty()) {
        error = std::move(overBudget);
        return false;
    }

    sound.sampleRate = static_cast<int>(format.sampleRate);
    sound.channels = format.channels;
    if (!ReadSamples(file, *dataAt, *dataLength, format, sound)) {
        error = "cannot read the data chunk";
        return false;
    }
    return true;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, const SampleAllowance& allowance, DecodedSound& sound,
               std::string& error)
{
    return DecodeBytes(bytes, error, [&](std::FILE* file) { return DecodeWav(file, allowance, sound, error); });
}

}  // namespace platform
