// The game tells a trace what it plays and what it asks of the music channel, exactly as it
// hands it to the platform.
#include <variant>
#include <vector>

#include "game/battle.h"
#include "game/music.h"
#include "harness/trace.h"
#include "harness/game_hooks.h"
#include "platform/sound.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

// The hook lambdas capture nothing, so they record into these namespace-level lists; SetUp clears
// them before each test.
std::vector<SoundEvent> heardSounds;
std::vector<bool> heardAnswers;

class TraceHooksTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        heardSounds.clear();
        heardAnswers.clear();
        TraceHooks hooks;
        hooks.soundStarted = [](const SoundStart& start) { heardSounds.emplace_back(start); };
        // Starts and rate changes share one list, so their order of arrival can be checked.
        hooks.channelRateSet = [](const ChannelRate& change) { heardSounds.emplace_back(change); };
        hooks.musicAsked = [](bool playing) { heardAnswers.push_back(playing); };
        SetTraceHooks(hooks);
        // Every test plays this generated tone; 0 would mean the load failed.
        sound = platform::LoadSoundFromMemory(probe::ToneWav(100));
        ASSERT_NE(sound, 0);
    }

    void TearDown() override
    {
        // Clears the hooks before the base teardown, so nothing recorded after this test reaches
        // the lists.
        SetTraceHooks({});
        GameTest::TearDown();
    }

    // Compares one recorded event field by field, and fails at once if a rate change stands where
    // a start was expected.
    static void ExpectStart(const SoundEvent& event, const SoundStart& expected)
    {
        const auto* start = std::get_if<SoundStart>(&event);
        ASSERT_NE(start, nullptr) << "a rate change where a start was due";
        EXPECT_EQ(start->call, expected.call);
        EXPECT_EQ(start->sound, expected.sound);
        EXPECT_EQ(start->x, expected.x);
        EXPECT_EQ(start->y, expected.y);
        EXPECT_EQ(start->volume, expected.volume);
        EXPECT_EQ(start->channel, expected.channel);
    }

    int sound = 0;
};

TEST_F(TraceHooksTest, SoundsInHearingAreNotedWithTheirVolumeAndChannel)
{
    // From 700 nothing starts, yet the loud sound from 850 does; only the two sounds that start
    // are recorded, in the order they were played.
    PlaySoundAt(700, 300, sound);  // out of hearing: nothing starts
    PlaySoundAt(550, 300, sound);
    const int loud = PlayLoudSoundAt(850, 300, sound);
    ASSERT_EQ(heardSounds.size(), 2u);
    // The quiet sound's channel is known only from the record, so it is read back and checked to
    // be a live, playing channel.
    const int quiet = std::get<SoundStart>(heardSounds[0]).channel;
    EXPECT_NE(quiet, 0);
    EXPECT_TRUE(platform::ChannelPlaying(quiet));
    ExpectStart(heardSounds[0], {SoundCall::PlaySoundAt, sound, 550, 300, 0.5f, quiet});
    ExpectStart(heardSounds[1], {SoundCall::PlayLoudSoundAt, sound, 850, 300, 0.5f, loud});
}

TEST_F(TraceHooksTest, DestroyedShipsBangIsNotedWithItsRate)
{
    bangSound = sound;
    TShip* killer = AddShip(2, 100, 100);
    TShip* victim = AddShip(1, 400, 300);
    // The laser sits on the victim's position and the victim has a single hit point, so this hit
    // destroys it.
    victim->radius = 4;
    victim->hitPoints = 1;
    victim->maxHitPoints = 30;
    TLaser* laser = NewLaser();
    laser->owner = killer;
    laser->x = 400;
    laser->y = 300;
    laserList.Append(laser);

    UpdateLaserHits(*victim);
    ASSERT_FALSE(victim->inList);
    ASSERT_EQ(heardSounds.size(), 2u);
    const int channel = std::get<SoundStart>(heardSounds[0]).channel;
    // The bang starts loud at the victim's position with volume 2.0; then its channel's rate is
    // set.
    ExpectStart(heardSounds[0], {SoundCall::PlayLoudSoundAt, bangSound, 400, 300, 2.0f, channel});
    const auto* change = std::get_if<ChannelRate>(&heardSounds[1]);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->channel, channel);
    // 15 over maxHitPoints 30 gives the rate 0.5.
    EXPECT_EQ(change->rate, 0.5f) << "15 over 30 hit points";
}

TEST_F(TraceHooksTest, MusicAnswerAndRestartAreNoted)
{
    musicSound = sound;
    // The channel is started and then stopped, so the first question to it gets the answer that it
    // is not playing.
    musicChannel = platform::PlaySound(musicSound);
    platform::StopChannel(musicChannel);

    musicOn = 0;
    // With music off, RestartMusic neither asks the channel nor starts anything.
    RestartMusic();
    EXPECT_TRUE(heardAnswers.empty()) << "music off: the channel is not asked";

    musicOn = 1;
    RestartMusic();
    RestartMusic();
    // The first call finds the channel silent and restarts the music; the second finds it playing
    // and starts nothing, so only one start is recorded.
    EXPECT_EQ(heardAnswers, (std::vector<bool>{false, true}));
    ASSERT_EQ(heardSounds.size(), 1u);
    ExpectStart(heardSounds[0], {SoundCall::Music, musicSound, 0, 0, 1.0f, musicChannel});
}

}  // namespace
