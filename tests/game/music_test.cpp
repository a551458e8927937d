// The theme music's channel is kept from the moment it starts: a battle's effects, however
// many, never take its place, also before anything has asked whether it plays.
#include "game/music.h"

#include "platform/sound.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

class MusicTest : public GameTest {
protected:
    // As many effects as there are channels: were the music's channel not kept, it would be
    // taken by one of them, being the longest playing.
    static void FillEveryChannel()
    {
        const int effect = platform::LoadSoundFromMemory(probe::ToneWav(10000));
        for (int i = 0; i < platform::kMaxChannels; ++i) platform::PlaySound(effect);
    }
};

TEST_F(MusicTest, EffectsBeyondTheLastChannelNeverTakeTheMusicsPlace)
{
    musicSound = platform::LoadSoundFromMemory(probe::ToneWav(10000));
    StartMusic();
    ASSERT_NE(musicChannel, 0);
    FillEveryChannel();
    EXPECT_TRUE(platform::ChannelPlaying(musicChannel)) << "started by the first menu";

    platform::StopChannel(musicChannel);
    RestartMusic();
    FillEveryChannel();
    EXPECT_TRUE(platform::ChannelPlaying(musicChannel)) << "started again";
}

}  // namespace
