// Sounds (WAV, PCM 8/16-bit, mono/stereo, any rate) and the channels that play them,
// mixed at 44.1 kHz, 16-bit stereo. Safe to call while the audio thread mixes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Loads a sound; returns its handle, or 0 with the reason in LastSoundError().
int LoadSound(std::string_view path, int flags = 0);
int LoadSoundFromMemory(std::span<const std::uint8_t> bytes, int flags = 0);
const std::string& LastSoundError();

// At most this many channels play at once, far more than the largest battle needs; beyond it
// a new sound takes the place of the channel that has played longest, so that long sounds
// cannot pile up, but never that of a channel the caller keeps (KeepChannel).
constexpr int kMaxChannels = 1024;

// Plays the sound on a new channel, starting at once; returns the channel's handle
// (0 for sound handle 0, and when every channel is kept). A channel is dropped when its sound
// ends or its place is taken; until FreeAllSounds no channel handle is reused, so the handle
// of a dropped channel stays harmless to pass.
int PlaySound(int sound);
void SetChannelVolume(int channel, float gain);  // linear; above 1 amplifies
void SetChannelRate(int channel, float rate);    // speed multiplier; 0 holds the channel
bool ChannelPlaying(int channel);                // a paused channel counts as playing
void StopChannel(int channel);
// Marks a channel whose handle the caller holds on to (the theme music's): while it plays,
// no new sound takes its place.
void KeepChannel(int channel);

// Forgets every sound and channel (tests).
void FreeAllSounds();

}  // namespace platform
