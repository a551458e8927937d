// The loaded sounds and the playing channels, shared by the sound operations (game thread) and
// the mixer (audio thread). Internal to the platform layer.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Positions within a sound are fixed point: whole source frames above, the fraction below.
constexpr int kPositionFractionBits = 32;

struct Sound {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
    std::int64_t frames = 0;
    std::vector<std::int16_t> samples;  // frames + 1 frames: the last is silence, so that
                                        // interpolation may always read one frame ahead
};

struct Channel {
    int id = 0;
    const std::int16_t* samples = nullptr;  // the sound's; stays put while the sound exists
    int sourceChannels = 1;
    std::uint64_t end = 0;  // the sound's length as a position
    std::uint64_t position = 0;
    std::uint64_t step = 0;    // advance per mixed frame; 0 holds the channel
    double naturalStep = 1.0;  // step at rate 1, in source frames
    float gain = 1.0f;
    bool kept = false;  // marked by KeepChannel: never taken for a new sound
};

struct SoundStore {
    std::mutex lock;                // guards everything below
    std::vector<Sound> sounds;      // handle n is sounds[n - 1]
    std::vector<Channel> channels;  // playing, in increasing id order
    int nextChannelId = 1;
};

// Never destroyed: the audio thread may still mix from it while the program exits, also by an
// exit from inside a library that no code of ours sees coming.
extern SoundStore& soundStore;

}  // namespace platform
