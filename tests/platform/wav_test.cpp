/*
 * Tests DecodeWav directly on byte buffers built by the WAV fixtures, always with an allowance of
 * nothing loaded. Good files are checked for rate, channels and samples. Damaged files, and every
 * prefix of one file, must either fail with a non-empty reason or give whole frames from the start
 * of the samples. A decoded sound carries one extra silent frame, which WithoutSilentFrame checks
 * and removes before any comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/wav.h"
#include "harness/wav_fixtures.h"

using namespace platform;
using fixtures::DataChunk;
using fixtures::FmtChunk;
using fixtures::Riff;
using fixtures::RiffChunk;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// Twelve samples make six stereo frames and include both 16-bit extremes.
const Samples kStereoSamples = {1, -2, 300, -400, 32767, -32768, 1000, -1000, 5, 6, -7, 8};

// A value-initialised allowance, passed to each decode here as the state with no sounds loaded.
constexpr SampleAllowance kNothingLoaded{};

// The sound's samples end in the one silent frame that the mixer reads ahead into: checks it
// and gives the sound without it.
DecodedSound WithoutSilentFrame(DecodedSound sound)
{
    const std::size_t channels = static_cast<std::size_t>(sound.channels);
    EXPECT_EQ(sound.samples.size(), (static_cast<std::size_t>(sound.frames) + 1) * channels);
    // With fewer samples than channels, removing a frame would go before the start, so such a
    // sound is returned as it is.
    if (sound.samples.size() < channels) return sound;
    EXPECT_TRUE(std::all_of(sound.samples.end() - static_cast<std::ptrdiff_t>(channels), sound.samples.end(),
                            [](std::int16_t s) { return s == 0; }));
    sound.samples.resize(sound.samples.size() - channels);
    return sound;
}

DecodedSound DecodeOrFail(const Bytes& bytes)
{
    DecodedSound sound;
    std::string error;
    // A failed decode records the error, and the sound is still returned stripped, so the test
    // carries on.
    EXPECT_TRUE(DecodeWav(bytes, kNothingLoaded, sound, error)) << error;
    return WithoutSilentFrame(std::move(sound));
}

Bytes Prefix(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes WithoutLast(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

// Little-endian: 1000 becomes the bytes 0xE8, 0x03, 0, 0.
void Patch32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(Wav, EightBitSamplesAreUnsignedAroundTheMiddle)
{
    const DecodedSound sound = DecodeOrFail(Riff({FmtChunk(1, 8000, 8), {"data", {0, 128, 255}}}));
    EXPECT_EQ(sound.sampleRate, 8000);
    EXPECT_EQ(sound.channels, 1);
    // Each byte maps to (b - 128) * 256: 0 gives -32768, 128 gives 0, and 255 gives 127 * 256 =
    // 32512.
    EXPECT_EQ(sound.samples, (Samples{-32768, 0, 32512}));
}

TEST(Wav, SixteenBitStereoKeepsItsInterleavedSamplesAndRate)
{
    const DecodedSound sound = DecodeOrFail(fixtures::Wav16(kStereoSamples, 2, 22050));
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.samples, kStereoSamples);
}

TEST(Wav, ChunksComeInAnyOrderAndUnknownOnesAreSkipped)
{
    // Data comes before fmt, and the odd LIST chunk must be skipped with its pad byte, or every
    // chunk after it would be read one byte off.
    const Bytes bytes = Riff({{"LIST", {'a', 'b', 'c'}},  // odd size: padded
                              DataChunk(kStereoSamples),
                              {"junk", {1}},
                              FmtChunk(2, 11025, 16),
                              {"cue ", {9, 9, 9, 9}}});
    const DecodedSound sound = DecodeOrFail(bytes);
    EXPECT_EQ(sound.sampleRate, 11025);
    EXPECT_EQ(sound.samples, kStereoSamples);
}

TEST(Wav, AnOddDataChunkAtTheEndMayLackItsPadByte)
{
    // Three data bytes need a pad byte; dropping it must not change the three samples.
    const Bytes padded = Riff({FmtChunk(1, 8000, 8), {"data", {10, 20, 30}}});
    EXPECT_EQ(DecodeOrFail(WithoutLast(padded, 1)).samples, DecodeOrFail(padded).samples);
}

TEST(Wav, ExtensibleHeaderWithPcmInsideIsPcm)
{
    // Format tag 0xFFFE is the extensible header; the 16 bytes after the speaker mask are the
    // subformat, which the test expects to be read as PCM.
    RiffChunk fmt = FmtChunk(2, 44100, 16, 0xFFFE);
    const Bytes extension = {22, 0, 16, 0, 3, 0, 0,    0,  // size, valid bits, speaker mask
                             1,  0, 0,  0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    fmt.body.insert(fmt.body.end(), extension.begin(), extension.end());
    EXPECT_EQ(DecodeOrFail(Riff({fmt, DataChunk(kStereoSamples)})).samples, kStereoSamples);
}

// A file cut short inside its data keeps the whole frames that arrived.
TEST(Wav, DataCutShortAtTheEndKeepsItsWholeFrames)
{
    const Bytes whole = fixtures::Wav16(kStereoSamples, 2, 44100);  // 6 frames of 4 bytes
    // 24 data bytes lose 5, leaving 19: four whole 4-byte frames, which are 8 samples, and 3 stray
    // bytes that are dropped.
    const DecodedSound sound = DecodeOrFail(WithoutLast(whole, 5));
    EXPECT_EQ(sound.samples, Samples(kStereoSamples.begin(), kStereoSamples.begin() + 8));
}

// Every prefix of a file either fails with a reason or gives a prefix of its samples.
TEST(Wav, EveryPrefixOfAFileFailsCleanlyOrDecodesAPrefix)
{
    // The trailing LIST chunk makes some prefixes end after the data instead of inside it.
    const Bytes whole = Riff({FmtChunk(2, 44100, 16), DataChunk(kStereoSamples), {"LIST", {1, 2, 3}}});
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        DecodedSound sound;
        std::string error;
        if (!DecodeWav(std::span(whole.data(), length), kNothingLoaded, sound, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        sound = WithoutSilentFrame(std::move(sound));
        ASSERT_LE(sound.samples.size(), kStereoSamples.size());
        // An even count means only whole stereo frames were kept.
        EXPECT_EQ(sound.samples.size() % 2, 0u);
        EXPECT_TRUE(std::equal(sound.samples.begin(), sound.samples.end(), kStereoSamples.begin()));
    }
}

struct BadFile {
    const char* name;
    Bytes bytes;
    const char* reason;  // part of the error text
};

Bytes DataSizeBeyondTheFile()
{
    Bytes bytes = fixtures::Wav16({1, 2, 3, 4}, 1, 44100);
    // 12 bytes of RIFF header, 8 of fmt header, 16 of fmt body and 4 of the "data" id put the size
    // field at offset 40.
    Patch32(bytes, 12 + 8 + 16 + 4, 1000);  // the data chunk's size; the RIFF size stays true
    return bytes;
}

Bytes Garbage()
{
    Bytes bytes(64);
    // A fixed pattern starting 11, 48, 85, 122, so the file does not begin with "RIFF".
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

class WavBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(WavBadFile, FailsWithAReason)
{
    DecodedSound sound;
    std::string error;
    EXPECT_FALSE(DecodeWav(GetParam().bytes, kNothingLoaded, sound, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

const Samples kFew = {1, 2, 3, 4};

// Each case's reason must appear in the error text; the cases cover an empty file, a cut header,
// the wrong form, missing or short chunks, an oversized data claim, 24-bit samples, format codes 2
// and 3, 0 and 6 channels, and a zero rate.
INSTANTIATE_TEST_SUITE_P(
    Table, WavBadFile,
    ::testing::Values(
        BadFile{"Empty", {}, "truncated header"},
        BadFile{"TruncatedHeader", Prefix(fixtures::Wav16(kFew, 1, 8000), 10), "truncated header"},
        BadFile{"Garbage", Garbage(), "not a RIFF WAVE file"},
        BadFile{"RiffButNotWave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE file"},
        BadFile{"NoFormat", Riff({DataChunk(kFew)}), "no fmt chunk"},
        BadFile{"NoData", Riff({FmtChunk(1, 8000, 16)}), "no data chunk"},
        BadFile{"FormatTooShort", Riff({{"fmt ", Bytes(14, 1)}, DataChunk(kFew)}), "fmt chunk too short"},
        BadFile{"FormatCutShort", WithoutLast(Riff({FmtChunk(1, 8000, 16)}), 6), "truncated fmt chunk"},
        BadFile{"DataLongerThanTheFile", DataSizeBeyondTheFile(), "runs past the end of the file"},
        BadFile{"TwentyFourBit", Riff({FmtChunk(1, 8000, 24), DataChunk(kFew)}), "24-bit samples"},
        BadFile{"Compressed", Riff({FmtChunk(1, 8000, 4, 2), DataChunk(kFew)}), "not PCM (format 2)"},
        BadFile{"Float", Riff({FmtChunk(1, 8000, 32, 3), DataChunk(kFew)}), "not PCM (format 3)"},
        BadFile{"ZeroChannels", Riff({FmtChunk(0, 8000, 16), DataChunk(kFew)}), "0 channels"},
        BadFile{"SixChannels", Riff({FmtChunk(6, 8000, 16), DataChunk(kFew)}), "6 channels"},
        BadFile{"ZeroSampleRate", Riff({FmtChunk(1, 0, 16), DataChunk(kFew)}), "invalid sample rate 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
