/*
 * Plays the theme on a channel marked kept, so sound effects cannot take it over. StartMusic plays
 * only when no channel is held yet; RestartMusic plays again once the channel has stopped, and
 * reports both the check and the new start to the observer.
 */
#include "game/music.h"

#include "game/game.h"
#include "game/observer.h"
#include "platform/sound.h"

namespace {

// However many effects a battle starts, none takes the music's place.
void PlayMusicOnAKeptChannel()
{
    musicChannel = platform::PlaySound(musicSound);
    platform::KeepChannel(musicChannel);
}

}  // namespace

void StartMusic()
{
    if (musicChannel == 0) PlayMusicOnAKeptChannel();
}

void RestartMusic()
{
    if (musicOn == 0) return;
    const bool playing = platform::ChannelPlaying(musicChannel);
    NoteMusicAsked(playing);
    if (playing) return;
    PlayMusicOnAKeptChannel();
    platform::SetChannelVolume(musicChannel, 1.0f);
    NoteSoundStarted({SoundCall::Music, musicSound, 0, 0, 1.0f, musicChannel});
}
