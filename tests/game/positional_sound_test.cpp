/*
 * Tests PlaySoundAt, PlayLoudSoundAt and FireLaser's shot sound on a headless platform that
 * captures the mixed audio. A 10 ms WAV at one constant level is played, and the peak of the next
 * 20 ms is compared with the expected gain. Volume is expected to fall from 1 at the listening
 * point (the camera plus 400, 300) to 0 at 300 away. Loud sounds start at 2 and reach 600 away,
 * and sounds at one point each take their own channel.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/sound.h"
#include "tests/game/game_test.h"

namespace {

// At a loud sound's gain of 2 this gives 24000, which still fits a 16-bit sample.
constexpr int kAmplitude = 12000;

// A mono 16-bit WAV at the mixing rate holding one constant level for 10 ms.
std::vector<std::uint8_t> ConstantWav(int level)
{
    // One hundredth of a second of samples, at 2 bytes each.
    const std::uint32_t samples = platform::kMixRate / 100;
    const std::uint32_t dataBytes = samples * 2;
    std::vector<std::uint8_t> wav;
    auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) wav.push_back(std::uint8_t(v >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 bytes of header that follow,
    // plus the data.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(platform::kMixRate);
    // Byte rate and block align for one channel of 16-bit samples: 2 bytes per frame.
    u32(platform::kMixRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    // The level goes through int16 so that a negative level is written as its two's-complement
    // bytes.
    for (std::uint32_t i = 0; i < samples; ++i) u16(std::uint16_t(std::int16_t(level)));
    return wav;
}

class PositionalSoundTest : public GameTest {
protected:
    // GameTest's own setup is not called, so that the display can be opened with audio capture on.
    void SetUp() override
    {
        ResetGameState();
        platform::headless::Options options;
        options.captureAudio = true;
        platform::headless::Use(options);
        platform::OpenDisplay(800, 600, 16, 60);
        BuildTrigTables();
        FitViewToDisplay();
        sound = platform::LoadSoundFromMemory(ConstantWav(kAmplitude));
        ASSERT_NE(sound, 0);
    }

    // The loudest sample mixed over the next 20 ms: the constant level times the sum of the
    // gains of the channels just started, which have ended by then.
    static int MixedLevel()
    {
        // Only samples mixed after this index count, and 20 ms outlasts the 10 ms sound, so the
        // channels have ended.
        const std::size_t start = platform::headless::CapturedAudio().size();
        platform::headless::AdvanceMicros(20000);
        const std::vector<std::int16_t>& audio = platform::headless::CapturedAudio();
        int level = 0;
        for (std::size_t i = start; i < audio.size(); ++i) level = std::max(level, std::abs(int(audio[i])));
        return level;
    }

    int sound = 0;
};

struct Case {
    const char* name;
    float cameraX, cameraY;
    int x, y;
    double volume;  // 0: not played
};

TEST_F(PositionalSoundTest, VolumeFallsToSilenceAtHalfTheScreenHeight)
{
    // The gain is 1 − d / 300. At 150 it is 0.5; at 299 it is 1/300, about 40 of 12000. The
    // diagonal case, (180, 240) away, is exactly 300 and silent.
    const Case cases[] = {
        {"at the listening point", 0, 0, 400, 300, 1},      {"150 to the right", 0, 0, 550, 300, 0.5},
        {"299 away", 0, 0, 699, 300, 1.0 - 299.0 / 300},    {"300 away", 0, 0, 700, 300, 0},
        {"300 away diagonally", 0, 0, 580, 540, 0},         {"350 to the left, on screen", 0, 0, 50, 300, 0},
        {"350 to the right, on screen", 0, 0, 750, 300, 0}, {"150 above a moved camera", 1000, 500, 1400, 650, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraX = c.cameraX;
        cameraY = c.cameraY;
        PlaySoundAt(c.x, c.y, sound);
        EXPECT_NEAR(MixedLevel(), kAmplitude * c.volume, 1);
    }
}

TEST_F(PositionalSoundTest, LoudSoundsReachTwiceAsFarAndReturnTheirChannel)
{
    // The gain is 2 − d / 300, so 450 gives 0.5 and 600 gives silence. A channel of 0 is expected
    // exactly when nothing plays.
    const Case cases[] = {
        {"at the listening point", 0, 0, 400, 300, 2},
        {"300 away", 0, 0, 400, 600, 1},
        {"450 away", 0, 0, 850, 300, 0.5},
        {"599 away", 0, 0, 400, 899, 2 - 599.0 / 300},
        {"600 away", 0, 0, 400, 900, 0},
        {"far away", 0, 0, -2000, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraX = c.cameraX;
        cameraY = c.cameraY;
        const int channel = PlayLoudSoundAt(c.x, c.y, sound);
        EXPECT_EQ(channel != 0, c.volume > 0);
        EXPECT_NEAR(MixedLevel(), kAmplitude * c.volume, 1);
    }
}

TEST_F(PositionalSoundTest, TwoSoundsAtOnePointPlayOnTwoChannels)
{
    PlaySoundAt(550, 300, sound);
    PlaySoundAt(550, 300, sound);
    // Two gains of 0.5 add to one full level, and the tolerance of 2 allows for two roundings.
    EXPECT_NEAR(MixedLevel(), kAmplitude, 2);
}

TEST_F(PositionalSoundTest, ShotIsHeardFromTheTruncatedCentreOfTheFiringShip)
{
    laserSound = sound;
    struct ShotCase {
        float cameraX, x, y;
        double volume;
    };
    // The ship's position is expected to be truncated toward zero. With the camera at −700 the
    // listening point is x = −300, so −150 is 150 away, at half volume.
    const ShotCase cases[] = {
        {0, 400.9f, 300.9f, 1},        // heard from (400, 300)
        {-700, -150.9f, 300.0f, 0.5},  // heard from x = -150, 150 from the listening point
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.x);
        cameraX = c.cameraX;
        TShip* ship = AddShip(2, c.x, c.y);
        FireLaser(*ship);
        EXPECT_NEAR(MixedLevel(), kAmplitude * c.volume, 1);
    }
}

}  // namespace
