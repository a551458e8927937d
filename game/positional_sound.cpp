// Sound effects placed in the world: the volume falls linearly with the distance from the
// point at the centre of the screen, reaching silence at half a screen height (or twice that).
#include <cmath>

#include "game/game.h"
#include "game/observer.h"
#include "platform/sound.h"

namespace {

constexpr double kVolume = 1.0;
constexpr double kLoudVolume = 2.0;

// The channel the sound plays on, or 0 when it is out of hearing.
int PlayWithFalloff(SoundCall call, int x, int y, int sound, double startVolume)
{
    const double dx = x - (double(cameraX) + screenCenterX);
    const double dy = y - (double(cameraY) + screenCenterY);
    const double distance = std::sqrt(dx * dx + dy * dy);
    const float volume = static_cast<float>(startVolume - distance / screenCenterY);
    if (!(volume > 0)) return 0;
    const int channel = platform::PlaySound(sound);
    platform::SetChannelVolume(channel, volume);
    NoteSoundStarted({call, sound, x, y, volume, channel});
    return channel;
}

}  // namespace

void PlaySoundAt(int x, int y, int sound) { PlayWithFalloff(SoundCall::PlaySoundAt, x, y, sound, kVolume); }

int PlayLoudSoundAt(int x, int y, int sound)
{
    return PlayWithFalloff(SoundCall::PlayLoudSoundAt, x, y, sound, kLoudVolume);
}
