/*
 * Drives the mixer through the SoundTest fixture: Load turns sample buffers into sounds, PlaySound
 * starts each one on a channel, and Mix returns the next frames as interleaved left and right
 * samples. The tests check gain and clipping, stereo sources, playback rate, linear resampling of
 * sounds recorded at another rate, the sum of many channels, and that MixAudio without an output
 * buffer still moves the channels on. Most checks look only at the left side, compared with exact
 * values or with double-valued references.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/platform/sound_fixture.h"

using namespace platform;
using Samples = std::vector<std::int16_t>;

namespace {

// The tone amplitude stays below 32767 at gain 1 and goes beyond it at gain 2.
constexpr double kPeak = 20000;

Samples Left(const Samples& stereo)
{
    Samples left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

Samples Constant(std::int16_t value, int frames) { return Samples(static_cast<std::size_t>(frames), value); }

int ZeroCrossings(const Samples& samples)
{
    int crossings = 0;
    // A sign change counts as a crossing, and 0 counts with the non-negative samples.
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

// The largest difference between two runs of samples of the same length.
double MaxDifference(const Samples& a, const std::vector<double>& b)
{
    EXPECT_EQ(a.size(), b.size());
    double largest = 0;
    // Each int16 is promoted to double before the subtraction.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

bool SidesEqual(const Samples& stereo)
{
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        // Assumes an even number of samples, left then right.
        if (stereo[i] != stereo[i + 1]) return false;
    }
    return true;
}

class MixerTest : public SoundTest {};

TEST_F(MixerTest, AToneFollowsTheGainAndClipsBeyondSixteenBits)
{
    const Samples tone = fixtures::Tone(441, 4410, kMixRate, kPeak);
    const int sound = Load(tone);
    // The tone is 4410 frames long, so each Mix(4410) plays its channel to the end before the next
    // gain starts.
    for (const float gain : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(gain);
        const int channel = PlaySound(sound);
        SetChannelVolume(channel, gain);
        const Samples mixed = Mix(4410);
        std::vector<double> expected;
        for (std::int16_t s : tone) expected.push_back(std::clamp(s * double{gain}, -32768.0, 32767.0));
        // Half a step of tolerance allows for rounding, as at gain 0.5.
        EXPECT_LE(MaxDifference(Left(mixed), expected), 0.5);
        EXPECT_TRUE(SidesEqual(mixed));
    }
    // At twice the level the peaks clip, they do not wrap.
    const int loud = PlaySound(sound);
    SetChannelVolume(loud, 2.0f);
    const Samples mixed = Left(Mix(4410));
    EXPECT_EQ(*std::max_element(mixed.begin(), mixed.end()), 32767);
    EXPECT_EQ(*std::min_element(mixed.begin(), mixed.end()), -32768);
}

TEST_F(MixerTest, AStereoSoundKeepsItsSides)
{
    PlaySound(Load({1000, -3000, 1000, -3000, 1000, -3000}, 2));
    EXPECT_EQ(Mix(3), (Samples{1000, -3000, 1000, -3000, 1000, -3000}));
}

TEST_F(MixerTest, RateTwoHalvesTheDurationAndDoublesThePitch)
{
    const Samples tone = fixtures::Tone(441, kMixRate / 2, kMixRate, kPeak);
    const int channel = PlaySound(Load(tone));
    SetChannelRate(channel, 2.0f);

    // A tone of kMixRate / 2 frames at rate 2 lasts kMixRate / 4 mixed frames. Two frames short of
    // that it is still playing; the next mix ends it, and there is silence after its first 2
    // frames.
    const Samples played = Left(Mix(kMixRate / 4 - 2));
    EXPECT_TRUE(ChannelPlaying(channel));
    const Samples rest = Left(Mix(kMixRate / 4));
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_TRUE(std::all_of(rest.begin() + 2, rest.end(), [](std::int16_t s) { return s == 0; }));
    // The whole tone's zero crossings in half the time: twice the frequency.
    EXPECT_NEAR(ZeroCrossings(played), ZeroCrossings(tone), 2);
}

TEST_F(MixerTest, ASoundAtHalfTheMixRatePlaysAtItsOwnPitchAndDuration)
{
    const int channel = PlaySound(Load(fixtures::Tone(441, kMixRate / 4, kMixRate / 2, kPeak), 1, kMixRate / 2));
    const Samples played = Left(Mix(kMixRate / 2 - 2));
    EXPECT_TRUE(ChannelPlaying(channel));
    Mix(2);
    EXPECT_FALSE(ChannelPlaying(channel));

    // Close to the same tone sampled at the mix rate. Linear interpolation sags by at most
    // kPeak × (1 − cos(π × 441 / 22050)) ≈ 39 between source frames.
    std::vector<double> reference;
    for (std::int16_t s : fixtures::Tone(441, kMixRate / 2 - 2, kMixRate, kPeak)) reference.push_back(s);
    EXPECT_LE(MaxDifference(played, reference), 41);
}

TEST_F(MixerTest, ResamplingInterpolatesLinearlyBetweenSourceFrames)
{
    // A source at half the mix rate spans two mixed frames per source frame, so each midpoint is
    // the average of its neighbours: 500 lies between 0 and 1000.
    PlaySound(Load({0, 1000, 2000, 3000}, 1, kMixRate / 2));
    const Samples mixed = Left(Mix(7));
    EXPECT_EQ(mixed, (Samples{0, 500, 1000, 1500, 2000, 2500, 3000}));
}

TEST_F(MixerTest, ANewRateTakesEffectFromWhereTheChannelIs)
{
    Samples ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<std::int16_t>(10 * i));
    const int channel = PlaySound(Load(ramp));
    Mix(10);
    SetChannelRate(channel, 2.0f);
    // After 10 frames the channel is at source frame 10 (value 100). Rate 2 then reads frames 10,
    // 12 and 14, and rate 0.5 reads frames 16, 16.5 and 17.
    EXPECT_EQ(Left(Mix(3)), (Samples{100, 120, 140}));
    SetChannelRate(channel, 0.5f);
    EXPECT_EQ(Left(Mix(3)), (Samples{160, 165, 170}));
}

TEST_F(MixerTest, ManyChannelsSumAndTheSumClips)
{
    const int up = Load(Constant(100, 64));
    for (int i = 0; i < 300; ++i) PlaySound(up);
    // 300 channels of 100 sum to 30000, which is within range. The sounds are 64 frames long, so
    // all of them are still playing in the later mixes.
    EXPECT_EQ(Left(Mix(8)), Constant(30000, 8));

    for (int i = 0; i < 100; ++i) PlaySound(up);
    EXPECT_EQ(Left(Mix(8)), Constant(32767, 8));  // 40000 unwrapped

    const int down = Load(Constant(-100, 64));
    for (int i = 0; i < 800; ++i) PlaySound(down);
    EXPECT_EQ(Left(Mix(8)), Constant(-32768, 8));  // 300 × 100 + 100 × 100 − 800 × 100
}

TEST_F(MixerTest, OnlyTheSumIsClippedNotEachChannel)
{
    SetChannelVolume(PlaySound(Load(Constant(20000, 16))), 2.0f);
    PlaySound(Load(Constant(-20000, 16)));
    // 20000 at gain 2 is 40000, which on its own would clip to 32767 and give 12767. Summed first
    // with -20000, it gives 20000.
    EXPECT_EQ(Left(Mix(4)), Constant(20000, 4));
}

TEST_F(MixerTest, MixingWithoutOutputAdvancesTheChannels)
{
    const Samples tone = fixtures::Tone(441, 2000, kMixRate, kPeak);
    const int channel = PlaySound(Load(tone));
    // A null output advances 1000 frames, and 1000 + 100 + 900 reaches the end of the 2000-frame
    // tone.
    MixAudio(nullptr, 1000);
    EXPECT_EQ(Left(Mix(100)), Samples(tone.begin() + 1000, tone.begin() + 1100));
    MixAudio(nullptr, 900);
    EXPECT_FALSE(ChannelPlaying(channel));
}

}  // namespace
