// The generated sounds: PCM 16-bit at 44.1 kHz, of the lengths the game expects, and a theme
// that is real music and joins itself when it starts again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/wav.h"
#include "platform/files.h"
#include "harness/headless.h"
#include "platform/program.h"
#include "platform/sound.h"

namespace {

// Holds the format fields from the "fmt " chunk and the "data" chunk's samples. Seconds divides
// the sample count by channels and rate, e.g. 88200 stereo samples at 44100 give 1 s, and gives 0
// when either is 0.
struct Wave {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    double Seconds() const { return channels && rate ? static_cast<double>(samples.size()) / channels / rate : 0; }
};

std::uint32_t U32(const std::uint8_t* p)
{
    // Little-endian; the top byte is widened before its shift by 24, so a byte of 0x80 or more
    // does not shift into the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Reads the file by its game path and walks its chunks.
Wave ReadWave(const std::string& path)
{
    Wave wave;
    std::vector<std::uint8_t> bytes;
    std::string error;
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    if (!platform::ReadWholeFile(path, bytes, error)) {
        ADD_FAILURE() << error;
        return wave;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not a RIFF WAVE file";
        return wave;
    }
    // Each chunk is an 8-byte header (four-byte id, four-byte size) and a body padded to an even
    // length: a chunk of size 17 at offset 12 puts the next one at 12 + 8 + 17 + 1 = 38.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = U32(&bytes[at + 4]);
        const std::uint8_t* body = &bytes[at + 8];
        // A body that runs past the end stops the walk, and the wave keeps whatever fields were
        // read before it.
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            wave.format = U16(body);
            wave.channels = U16(body + 2);
            wave.rate = static_cast<int>(U32(body + 4));
            wave.bits = U16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Samples are always read as 16-bit little-endian whatever the bits field says; an odd
            // last byte is dropped by the halving.
            wave.samples.resize(size / 2);
            for (size_t i = 0; i < wave.samples.size(); ++i)
                wave.samples[i] = static_cast<std::int16_t>(U16(body + 2 * i));
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

// Root mean square over [from, to), scaled so that full scale (32768) is 1.0: a steady 16384 gives
// 0.5. An empty range gives 0.
double Rms(const std::vector<std::int16_t>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / (to - from)) / 32768.0 : 0;
}

struct SoundCase {
    const char* path;
    double shortest, longest;  // seconds
};

// Lets gtest show a case by its path instead of its raw bytes.
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.path; }

class SoundFiles : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFiles, ArePcm16At44100OfTheRightLength)
{
    const SoundCase& c = GetParam();
    const Wave wave = ReadWave(c.path);
    EXPECT_EQ(wave.format, 1) << "PCM";
    EXPECT_EQ(wave.bits, 16);
    EXPECT_EQ(wave.rate, 44100);
    EXPECT_TRUE(wave.channels == 1 || wave.channels == 2);
    EXPECT_GE(wave.Seconds(), c.shortest);
    EXPECT_LE(wave.Seconds(), c.longest);
    EXPECT_GT(Rms(wave.samples, 0, wave.samples.size()), 0.02) << "too quiet";
}

// The platform loads the sound and plays it for as long as the file says.
TEST_P(SoundFiles, PlayThroughThePlatformForTheirLength)
{
    const SoundCase& c = GetParam();
    const double seconds = ReadWave(c.path).Seconds();
    // Run headless, the clock moves only when AdvanceMicros is called, so the loop measures play
    // time in 10 ms steps, inside the 0.02 s tolerance below.
    platform::headless::Use({});
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    const int sound = platform::LoadSound(c.path);
    ASSERT_NE(sound, 0) << platform::LastSoundError();
    const int channel = platform::PlaySound(sound);
    constexpr std::int64_t kStepMicros = 10'000;
    std::int64_t played = 0;
    // The 200-second cap ends the loop if the channel never stops playing.
    while (platform::ChannelPlaying(channel) && played < 200'000'000) {
        platform::headless::AdvanceMicros(kStepMicros);
        played += kStepMicros;
    }
    platform::headless::Shutdown();
    EXPECT_NEAR(played / 1e6, seconds, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Sfx, SoundFiles,
    ::testing::Values(SoundCase{"Sfx\\laser.wav", 0.1, 0.35}, SoundCase{"Sfx\\impact1.wav", 0.05, 0.6},
                      SoundCase{"Sfx\\impact2.wav", 0.05, 0.6}, SoundCase{"Sfx\\impact3.wav", 0.05, 0.6},
                      SoundCase{"Sfx\\impact4.wav", 0.05, 0.6}, SoundCase{"Sfx\\impact5.wav", 0.05, 0.6},
                      SoundCase{"Sfx\\bang1.wav", 1.5, 2.0}, SoundCase{"Sfx\\brovel.wav", 60, 120}),
    [](const ::testing::TestParamInfo<SoundCase>& info) {
        // Skips the four characters S, f, x and the backslash, then cuts at the first dot, so
        // "Sfx\\impact1.wav" names its tests "impact1".
        std::string name = info.param.path + 4;  // past "Sfx\\"
        return name.substr(0, name.find('.'));
    });

// The game loads each sound file once and keeps it: together they stay far inside the budget
// for all sounds, with room beside them for a sound of the whole budget for one.
TEST(Sounds, EverySoundTogetherTakesLessThanAFifthOfTheBudgetForAllSounds)
{
    std::uint64_t samples = 0;
    for (const char* path : {"Sfx\\laser.wav", "Sfx\\impact1.wav", "Sfx\\impact2.wav", "Sfx\\impact3.wav",
                             "Sfx\\impact4.wav", "Sfx\\impact5.wav", "Sfx\\bang1.wav", "Sfx\\brovel.wav"}) {
        samples += ReadWave(path).samples.size();
    }
    // Both budgets hold: the files take at most a fifth of the budget for all sounds, and a single
    // sound of the largest size still fits beside them.
    EXPECT_LE(samples * 5, platform::kMaxLoadedSamples) << samples << " samples";
    EXPECT_LE(samples + platform::kMaxSoundSamples, platform::kMaxLoadedSamples) << samples << " samples";
}

TEST(Sounds, FiveDistinctHits)
{
    std::vector<Wave> hits;
    for (int n = 1; n <= 5; ++n) hits.push_back(ReadWave("Sfx\\impact" + std::to_string(n) + ".wav"));
    for (size_t a = 0; a < hits.size(); ++a)
        for (size_t b = a + 1; b < hits.size(); ++b) {
            const size_t n = std::min(hits[a].samples.size(), hits[b].samples.size());
            size_t differing = 0;
            // Compared over the shorter file's length; a sample counts as differing when the two
            // differ by more than 1000, and more than a tenth of the samples must differ.
            for (size_t i = 0; i < n; ++i) differing += std::abs(hits[a].samples[i] - hits[b].samples[i]) > 1000;
            EXPECT_GT(differing, n / 10) << "impact" << a + 1 << " and impact" << b + 1 << " sound alike";
        }
}

TEST(Sounds, ThemeIsHeardThroughoutAndJoinsItsStart)
{
    const Wave music = ReadWave("Sfx\\brovel.wav");
    // A zero channel count would make `second` 0, and the loop below would then never advance.
    ASSERT_GT(music.channels, 0);
    // Samples in one second of interleaved audio: 44100 × 2 = 88200 for stereo.
    const size_t second = static_cast<size_t>(music.rate) * music.channels;
    ASSERT_GE(music.samples.size(), 60 * second);
    // No silent stretch: every second of the piece carries sound.
    for (size_t from = 0; from + second <= music.samples.size(); from += second)
        EXPECT_GT(Rms(music.samples, from, from + second), 0.01) << "silence at " << from / second << " s";
    // The last sample frame leads into the first without a click.
    for (int channel = 0; channel < music.channels; ++channel) {
        // The last frame starts `channels` samples before the end, so this picks the same channel
        // in the last frame as `first` does in the first.
        const int last = music.samples[music.samples.size() - music.channels + channel];
        const int first = music.samples[channel];
        EXPECT_LT(std::abs(last - first), 2000) << "a click where the theme starts again";
    }
}

}  // namespace
