// The sample budget and the memory a sound's load takes. A file whose data chunk claims more
// samples than a sound may have, or than the sounds loaded leave, is refused from its header
// before any sample buffer is made, however much of the claim the file holds; a sound within
// the budget is read into its final buffer, which is kept as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define ALLOCATION_COUNTER_STATE_ONLY  // the operators are image_budget_test.cpp's
#include "harness/allocation_counter.h"
#include "harness/wav_fixtures.h"
#include "platform/audio/wav.h"
#include "platform/sound.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::kMaxLoadedSamples;
using platform::kMaxSoundSamples;

constexpr long long kMegabyte = 1 << 20;

std::string TooLarge(std::uint64_t samples)
{
    return "sound too large (" + std::to_string(samples) + " samples, more than " + std::to_string(kMaxSoundSamples) +
           ")";
}

class SoundBudget : public ::testing::Test {
protected:
    void TearDown() override { platform::FreeAllSounds(); }

    // Loads the bytes, following the memory held at the peak of the load beyond what was held
    // before it.
    int LoadCounted(const Bytes& file)
    {
        const long long before = allocation_counter::heldBytes;
        allocation_counter::ResetPeak();
        const int sound = platform::LoadSoundFromMemory(file);
        peak = allocation_counter::peakBytes - before;
        kept = allocation_counter::heldBytes - before;
        return sound;
    }

    long long peak = 0;
    long long kept = 0;
};

struct Claim {
    const char* name;
    Bytes file;
    std::uint64_t samples;  // claimed
};

// Small files, cut short, whose headers claim more samples than one sound may have: refused
// by the claim, though the few frames they hold would fit. A claim of the whole budget loads,
// its buffer holding only the frames the file has.
TEST_F(SoundBudget, AFileClaimingMoreSamplesThanASoundMayHaveIsRefusedBeforeAnyIsMade)
{
    const std::uint32_t justOver = std::uint32_t(kMaxSoundSamples + 1);
    const std::vector<Claim> claims = {
        {"8-bit mono, 4 GB", fixtures::WavClaiming(1, 8, 0xFFFFFF00u, Bytes(64, 128)), 0xFFFFFF00u},
        {"8-bit mono, one sample over", fixtures::WavClaiming(1, 8, justOver, Bytes(64, 128)), justOver},
        {"16-bit mono, one sample over", fixtures::WavClaiming(1, 16, 2 * justOver, Bytes(64, 0)), justOver},
        // Every channel's sample counts: half the budget's frames and one more, in stereo.
        {"8-bit stereo, one frame over", fixtures::WavClaiming(2, 8, justOver + 1, Bytes(64, 128)), justOver + 1},
    };
    for (const Claim& c : claims) {
        EXPECT_EQ(LoadCounted(c.file), 0) << c.name;
        EXPECT_EQ(platform::LastSoundError(), TooLarge(c.samples)) << c.name;
        EXPECT_LT(peak, kMegabyte) << c.name;
    }

    const Bytes atTheBudget = fixtures::WavClaiming(1, 16, std::uint32_t(2 * kMaxSoundSamples), Bytes(2000, 1));
    EXPECT_NE(LoadCounted(atTheBudget), 0) << platform::LastSoundError();
    EXPECT_LT(peak, kMegabyte);
}

// A sparse file (a hole after its header) that holds all the data it claims, 64 MB of it.
TEST_F(SoundBudget, ASparseFileHoldingMoreSamplesThanASoundMayHaveIsRefusedNamingTheFile)
{
    constexpr std::uint32_t kDataBytes = 64u << 20;
    const Bytes header = fixtures::WavClaiming(1, 8, kDataBytes);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tavrenn-sparse-" + std::to_string(getpid()) + ".wav")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), std::ssize(header));
    std::filesystem::resize_file(path, header.size() + kDataBytes);

    const long long before = allocation_counter::heldBytes;
    allocation_counter::ResetPeak();
    EXPECT_EQ(platform::LoadSound(path), 0);
    EXPECT_LT(allocation_counter::peakBytes - before, kMegabyte);
    EXPECT_EQ(platform::LastSoundError(), path + ": " + TooLarge(kDataBytes));
    std::filesystem::remove(path);
}

// Two sounds of the whole budget for one fill the budget for all: nothing more loads beside
// them, and once they are forgotten a sound loads again.
TEST_F(SoundBudget, SoundsBesideTheLoadedOnesHaveWhatTheBudgetForAllLeaves)
{
    static_assert(kMaxLoadedSamples == 2 * kMaxSoundSamples);
    const Bytes longest = fixtures::Riff({fixtures::FmtChunk(1, 22050, 8), {"data", Bytes(kMaxSoundSamples, 128)}});
    ASSERT_NE(platform::LoadSoundFromMemory(longest), 0) << platform::LastSoundError();
    ASSERT_NE(platform::LoadSoundFromMemory(longest), 0) << platform::LastSoundError();

    const Bytes one = fixtures::Riff({fixtures::FmtChunk(1, 22050, 8), {"data", {128}}});
    EXPECT_EQ(platform::LoadSoundFromMemory(one), 0);
    EXPECT_EQ(platform::LastSoundError(),
              "sound too large beside the sounds loaded (1 samples, more than the 0 left of " +
                  std::to_string(kMaxLoadedSamples) + " for all sounds together)");

    platform::FreeAllSounds();
    EXPECT_NE(platform::LoadSoundFromMemory(one), 0) << platform::LastSoundError();
}

// The samples are made once, at the size they are kept at: no second copy on the way.
TEST_F(SoundBudget, LoadingHoldsNoMoreThanTheSoundKeeps)
{
    for (const int bits : {8, 16}) {
        const Bytes file = fixtures::Riff({fixtures::FmtChunk(2, 44100, bits), {"data", Bytes(4u << 20, 128)}});
        ASSERT_NE(LoadCounted(file), 0) << platform::LastSoundError();
        EXPECT_GE(kept, 4 * kMegabyte) << bits << "-bit";
        EXPECT_LE(peak, kept + 64 * 1024) << bits << "-bit: peak " << peak << " bytes, kept " << kept;
        platform::FreeAllSounds();
    }
}

}  // namespace
