#include "platform/sound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_store.h"
#include "platform/audio/wav.h"

namespace platform {

namespace {

// Beyond these every sample clips, or a step would leave the sound at once.
constexpr float kMaxGain = 65536.0f;
constexpr float kMaxRate = 1024.0f;

std::string lastError;

using Lock = std::lock_guard<std::mutex>;

// The playing channel with this id, or null. Call with the lock held.
Channel* FindChannel(int id)
{
    auto& channels = soundStore.channels;
    const auto it = std::lower_bound(channels.begin(), channels.end(), id,
                                     [](const Channel& channel, int key) { return channel.id < key; });
    return it != channels.end() && it->id == id ? &*it : nullptr;
}

// Makes room for a new channel: the one that has played longest goes (handles increase with
// the start), unless it is kept. Call with the lock held; false when every channel is kept.
bool DropLongestPlaying()
{
    auto& channels = soundStore.channels;
    const auto oldest = std::find_if(channels.begin(), channels.end(), [](const Channel& c) { return !c.kept; });
    if (oldest == channels.end()) return false;
    channels.erase(oldest);
    return true;
}

std::uint64_t StepFor(double naturalStep, float rate)
{
    // Rates of 0 or below (and NaN) hold the channel where it is.
    if (!(rate > 0.0f)) return 0;
    const double step = naturalStep * std::min(rate, kMaxRate) * std::ldexp(1.0, kPositionFractionBits);
    return static_cast<std::uint64_t>(std::llround(step));
}

// The decoder made the samples at their final size, the silent frame included: they move.
Sound MakeSound(DecodedSound&& decoded)
{
    Sound sound;
    sound.sampleRate = decoded.sampleRate;
    sound.channels = decoded.channels;
    sound.frames = decoded.frames;
    sound.samples = std::move(decoded.samples);
    return sound;
}

// What the sounds loaded so far leave a decoder of the budget for all sounds.
SampleAllowance Allowance()
{
    const Lock lock(soundStore.lock);
    std::uint64_t loaded = 0;
    for (const Sound& sound : soundStore.sounds) loaded += std::uint64_t(sound.frames) * std::uint64_t(sound.channels);
    return SampleAllowance{.loaded = loaded};
}

// Keeps a decoded sound; returns its handle.
int AddSound(DecodedSound&& decoded)
{
    Sound sound = MakeSound(std::move(decoded));
    const Lock lock(soundStore.lock);
    soundStore.sounds.push_back(std::move(sound));
    return static_cast<int>(soundStore.sounds.size());
}

}  // namespace

// A failed allocation anywhere on the way fails the load like a damaged file, naming it.
int LoadSound(std::string_view path, int)
{
    try {
        const Stream file = OpenGameFile(path, lastError);
        if (!file) return 0;
        DecodedSound decoded;
        if (!DecodeWav(file.get(), Allowance(), decoded, lastError)) {
            // Like the image loader's, a file's error names the file.
            lastError = std::string(path) + ": " + lastError;
            return 0;
        }
        return AddSound(std::move(decoded));
    } catch (const std::bad_alloc&) {
        lastError = std::string(path) + ": out of memory";
        return 0;
    }
}

// No flag changes how a sound loads: every sound plays once to its end.
int LoadSoundFromMemory(std::span<const std::uint8_t> bytes, int)
{
    try {
        DecodedSound decoded;
        if (!DecodeWav(bytes, Allowance(), decoded, lastError)) return 0;
        return AddSound(std::move(decoded));
    } catch (const std::bad_alloc&) {
        lastError = "out of memory";
        return 0;
    }
}

const std::string& LastSoundError() { return lastError; }

int PlaySound(int sound)
{
    if (sound < 1) return 0;
    // Outside the lock: starting the device may wait for the audio thread, which takes it.
    CurrentBackend().StartAudio();
    const Lock lock(soundStore.lock);
    if (static_cast<std::size_t>(sound) > soundStore.sounds.size()) return 0;
    if (soundStore.nextChannelId == INT_MAX) return 0;  // handles are never reused
    if (soundStore.channels.size() >= static_cast<std::size_t>(kMaxChannels) && !DropLongestPlaying()) return 0;
    const Sound& source = soundStore.sounds[static_cast<std::size_t>(sound - 1)];

    Channel channel;
    channel.id = soundStore.nextChannelId++;
    channel.samples = source.samples.data();
    channel.sourceChannels = source.channels;
    channel.end = static_cast<std::uint64_t>(source.frames) << kPositionFractionBits;
    channel.naturalStep = static_cast<double>(source.sampleRate) / kMixRate;
    channel.step = StepFor(channel.naturalStep, 1.0f);
    soundStore.channels.push_back(channel);
    return channel.id;
}

void SetChannelVolume(int channel, float gain)
{
    // NaN and negative gains silence the channel rather than poison the mix.
    const float safeGain = gain > 0.0f ? std::min(gain, kMaxGain) : 0.0f;
    const Lock lock(soundStore.lock);
    if (Channel* found = FindChannel(channel)) found->gain = safeGain;
}

void SetChannelRate(int channel, float rate)
{
    const Lock lock(soundStore.lock);
    if (Channel* found = FindChannel(channel)) found->step = StepFor(found->naturalStep, rate);
}

bool ChannelPlaying(int channel)
{
    // The mixer drops a channel as soon as it ends, so every channel still held is playing,
    // also one held still at rate 0.
    const Lock lock(soundStore.lock);
    return FindChannel(channel) != nullptr;
}

void KeepChannel(int channel)
{
    const Lock lock(soundStore.lock);
    if (Channel* found = FindChannel(channel)) found->kept = true;
}

void StopChannel(int channel)
{
    const Lock lock(soundStore.lock);
    if (Channel* found = FindChannel(channel)) {
        soundStore.channels.erase(soundStore.channels.begin() + (found - soundStore.channels.data()));
    }
}

void FreeAllSounds()
{
    const Lock lock(soundStore.lock);
    soundStore.channels.clear();
    soundStore.sounds.clear();
    soundStore.nextChannelId = 1;
    lastError.clear();
}

}  // namespace platform
