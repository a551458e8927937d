/*
 * Tests the channel side of the sound layer through SoundTest's headless backend, so no device
 * mixes and each Mix call advances playback by exactly the frames asked. Sounds load from 16-bit
 * samples, play on channels, and are checked through the interleaved mix values and
 * ChannelPlaying. A mono sample of 1000 adds 1000 to both left and right, and channels add up, so
 * the mix shows how many channels sound and where they are. Handles, channel slots and the kept
 * set persist across calls within one test, so the order of calls matters.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "tests/platform/sound_fixture.h"

using namespace platform;
using Samples = std::vector<std::int16_t>;

namespace {

bool Silent(const Samples& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

// Loaded at kMixRate, one sample is used per mixed frame, so this sound ends after exactly 100
// frames.
const Samples kSteady(100, 1000);  // 100 frames at a level of 1000

class ChannelTest : public SoundTest {};

TEST_F(ChannelTest, HandlesAreIncreasingAndZeroMeansNone)
{
    const int first = Load(kSteady);
    const int second = Load(kSteady);
    // Handles restart at 1 in each test, because the fixture's SetUp and TearDown reset the
    // backend.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(PlaySound(0), 0);
    // Only handles 1 and 2 exist, so 3 is as unknown as 0 or -1.
    EXPECT_EQ(PlaySound(3), 0);
    EXPECT_EQ(PlaySound(-1), 0);
    const int a = PlaySound(first);
    const int b = PlaySound(second);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
}

TEST_F(ChannelTest, AChannelPlaysUntilItsSoundEnds)
{
    const int channel = PlaySound(Load(kSteady));
    EXPECT_TRUE(ChannelPlaying(channel));
    // 99 frames leave one sample; the channel ends only when the next Mix(1) uses it.
    Mix(99);
    EXPECT_TRUE(ChannelPlaying(channel));
    Mix(1);
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_TRUE(Silent(Mix(10)));
}

TEST_F(ChannelTest, TheHandleOfAnEndedChannelIsHarmlessAndNotReused)
{
    const int sound = Load(kSteady);
    const int ended = PlaySound(sound);
    Mix(100);
    const int next = PlaySound(sound);
    EXPECT_NE(next, ended);

    // If the ended handle reached the slot now used by next, volume 0 would silence it; the Mix(1)
    // of 1000 below shows it did not.
    SetChannelVolume(ended, 0.0f);
    SetChannelRate(ended, 0.0f);
    StopChannel(ended);
    EXPECT_FALSE(ChannelPlaying(ended));
    EXPECT_TRUE(ChannelPlaying(next));
    EXPECT_EQ(Mix(1), (Samples{1000, 1000}));
}

TEST_F(ChannelTest, StopSilencesAtOnce)
{
    const int sound = Load(kSteady);
    const int stopped = PlaySound(sound);
    const int other = PlaySound(sound);
    // Two channels of 1000 each sum to 2000.
    EXPECT_EQ(Mix(1), (Samples{2000, 2000}));
    StopChannel(stopped);
    EXPECT_FALSE(ChannelPlaying(stopped));
    EXPECT_EQ(Mix(1), (Samples{1000, 1000}));
    StopChannel(other);
    EXPECT_TRUE(Silent(Mix(10)));
    // Stopping a channel that is already stopped must do nothing.
    StopChannel(other);
}

TEST_F(ChannelTest, AChannelHeldAtRateZeroIsSilentButStillPlaying)
{
    Samples ramp;
    // The ramp runs 100, 200, ... 1000, so after Mix(3) the next sample is 400; rate 0 holds that
    // position, and the first frame after rate 1 returns is still 400.
    for (int i = 0; i < 10; ++i) ramp.push_back(static_cast<std::int16_t>(100 * (i + 1)));
    const int channel = PlaySound(Load(ramp));
    Mix(3);
    SetChannelRate(channel, 0.0f);
    EXPECT_TRUE(Silent(Mix(1000)));
    EXPECT_TRUE(ChannelPlaying(channel));
    SetChannelRate(channel, 1.0f);
    EXPECT_EQ(Mix(1), (Samples{400, 400}));
}

TEST_F(ChannelTest, AGainOrRateThatIsNotANumberCannotPoisonTheMix)
{
    const int sound = Load(kSteady);
    SetChannelVolume(PlaySound(sound), std::numeric_limits<float>::quiet_NaN());
    SetChannelRate(PlaySound(sound), std::numeric_limits<float>::quiet_NaN());
    PlaySound(sound);
    // Only the third, plain channel's 1000 appears, so the NaN volume and the NaN rate each add
    // nothing.
    EXPECT_EQ(Mix(2), (Samples{1000, 1000, 1000, 1000}));
}

TEST_F(ChannelTest, FreeAllSoundsForgetsSoundsAndChannels)
{
    const int sound = Load(kSteady);
    const int channel = PlaySound(sound);
    FreeAllSounds();
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_EQ(PlaySound(sound), 0);
    EXPECT_TRUE(Silent(Mix(10)));
    // After FreeAllSounds the handle count starts again at 1.
    EXPECT_EQ(Load(kSteady), 1);
}

// Sounds that outlast every battle (a sound at 1 Hz plays for hours) take the channels of those
// that have played longest, never one whose handle is kept, and never more channels play.
TEST_F(ChannelTest, BeyondTheLastChannelANewSoundTakesTheLongestPlayingUnkeptOne)
{
    // At 1 Hz each sample spans many mix frames, so none of these channels ends within the test,
    // and every one adds exactly 1.
    const int endless = Load(Samples(5000, 1), 1, 1);  // each playing channel adds 1 to the mix
    const Samples allPlaying = {kMaxChannels, kMaxChannels};
    const int music = PlaySound(endless);
    KeepChannel(music);  // like the theme music's channel
    std::vector<int> effects;
    // Fills the remaining kMaxChannels - 1 channels, so all are busy.
    for (int i = 1; i < kMaxChannels; ++i) effects.push_back(PlaySound(endless));
    EXPECT_EQ(Mix(1), allPlaying);

    const int newer = PlaySound(endless);
    const int newest = PlaySound(endless);
    EXPECT_GT(newer, effects.back());
    EXPECT_GT(newest, newer);
    EXPECT_EQ(Mix(1), allPlaying);
    // Taken in age order: effects[0] and effects[1] go, and music survives although it is the
    // oldest because it is kept.
    EXPECT_FALSE(ChannelPlaying(effects[0]));
    EXPECT_FALSE(ChannelPlaying(effects[1]));
    EXPECT_TRUE(ChannelPlaying(music));
    EXPECT_TRUE(ChannelPlaying(effects[2]));
    EXPECT_TRUE(ChannelPlaying(newest));

    // The handle of a channel whose place was taken is as harmless as an ended one's.
    SetChannelVolume(effects[0], 1000.0f);
    SetChannelRate(effects[0], 0.0f);
    StopChannel(effects[0]);
    // A volume of 1000 or rate 0 reaching a live channel would change the sum, so an unchanged
    // kMaxChannels shows the stale handle touched nothing.
    EXPECT_EQ(Mix(1), allPlaying);
}

// Only KeepChannel keeps a channel: asking about one, however often, leaves it to be taken.
TEST_F(ChannelTest, AskingWhetherAChannelPlaysDoesNotKeepIt)
{
    const int endless = Load(Samples(5000, 1), 1, 1);
    std::vector<int> channels;
    for (int i = 0; i < kMaxChannels; ++i) channels.push_back(PlaySound(endless));
    EXPECT_TRUE(ChannelPlaying(channels[0]));
    PlaySound(endless);
    EXPECT_FALSE(ChannelPlaying(channels[0])) << "the longest playing is taken";
    EXPECT_TRUE(ChannelPlaying(channels[1]));
}

TEST_F(ChannelTest, WhenEveryChannelIsKeptANewSoundIsNotPlayed)
{
    const int endless = Load(Samples(5000, 1), 1, 1);
    std::vector<int> kept;
    for (int i = 0; i < kMaxChannels; ++i) {
        kept.push_back(PlaySound(endless));
        KeepChannel(kept.back());
    }
    // No unkept channel remains to take, so the sound is refused with 0; stopping kept[10] (this
    // needs kMaxChannels above 10) frees a slot, and the new handle is still larger than all
    // before.
    EXPECT_EQ(PlaySound(endless), 0);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), ChannelPlaying));
    StopChannel(kept[10]);
    EXPECT_GT(PlaySound(endless), kept.back());
}

TEST_F(ChannelTest, LoadsASoundFromAFile)
{
    const std::filesystem::path path = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "steady.wav";
    std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint8_t> bytes = fixtures::Wav16(kSteady, 1, kMixRate);
    // Writes a real file so that LoadSound's path reading is exercised, not only decoding.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const int sound = LoadSound(path.string());
    ASSERT_NE(sound, 0) << LastSoundError();
    PlaySound(sound);
    EXPECT_EQ(Mix(1), (Samples{1000, 1000}));
}

TEST_F(ChannelTest, AFileThatCannotBeLoadedGivesNoHandleAndAReason)
{
    // The error must contain the name exactly as given, backslash included.
    EXPECT_EQ(LoadSound("Sfx\\missing.wav"), 0);
    EXPECT_NE(LastSoundError().find("Sfx\\missing.wav"), std::string::npos) << LastSoundError();

    // A RIFF header whose form type is "AVI " instead of WAVE.
    const std::vector<std::uint8_t> notWav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    EXPECT_EQ(LoadSoundFromMemory(notWav), 0);
    EXPECT_NE(LastSoundError().find("not a RIFF WAVE file"), std::string::npos) << LastSoundError();

    // A file that is there but is no sound: the reason names the file as well.
    const std::filesystem::path path = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "not-a-sound.wav";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(notWav.data()), notWav.size());
    EXPECT_EQ(LoadSound(path.string()), 0);
    // rfind at 0 equals 0 only when the message begins with the path and ": ".
    EXPECT_EQ(LastSoundError().rfind(path.string() + ": ", 0), 0u) << LastSoundError();
    EXPECT_NE(LastSoundError().find("not a RIFF WAVE file"), std::string::npos) << LastSoundError();
}

// The game thread plays, changes and stops channels while another thread mixes.
TEST_F(ChannelTest, ChannelsMayBeUsedWhileAnotherThreadMixes)
{
    // 441 samples of 100; at rate 1 or more a channel uses one sample or more per frame.
    const int sound = Load(Samples(441, 100));
    std::atomic<bool> done = false;
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 512);
        while (!done) MixAudio(out.data(), 512);
    });
    std::vector<int> channels;
    for (int i = 0; i < 2000; ++i) {
        const int channel = PlaySound(sound);
        channels.push_back(channel);
        SetChannelVolume(channel, 0.5f);
        SetChannelRate(channel, 1.0f + static_cast<float>(i % 7));
        // i / 2 never exceeds i, so the handle stopped has always been played; i / 4 likewise for
        // the query.
        if (i % 3 == 0) StopChannel(channels[static_cast<std::size_t>(i / 2)]);
        ChannelPlaying(channels[static_cast<std::size_t>(i / 4)]);
        // Loading while the mixer runs is part of what must hold up.
        if (i % 100 == 0) LoadSoundFromMemory(fixtures::Wav16(Samples(64, 1), 1, kMixRate));
    }
    done = true;
    audio.join();
    // Any remaining channel has at most 441 samples left and a rate of at least 1, so 441 frames
    // end every one.
    Mix(441);
    EXPECT_TRUE(std::none_of(channels.begin(), channels.end(), ChannelPlaying));
}

}  // namespace
