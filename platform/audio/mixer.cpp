#include "mixer.h"

#include <algorithm>
#include <cmath>

#include "sound_store.h"

namespace platform {
namespace {

// The lock is taken once per slice, so the game thread never waits for a long mix.
constexpr int kSliceFrames = 256;

// The position's fraction of a frame in 15 bits, so that a sample difference times it fits
// in 32 bits.
constexpr int kFractionBits = 15;

int Fraction(std::uint64_t position)
{
    return static_cast<int>(static_cast<std::uint32_t>(position) >> (kPositionFractionBits - kFractionBits));
}

int Interpolate(int a, int b, int fraction) { return a + ((b - a) * fraction >> kFractionBits); }

std::size_t FrameIndex(std::uint64_t position) { return static_cast<std::size_t>(position >> kPositionFractionBits); }

// How many frames the channel plays before its end, at most `frames`.
int FramesBeforeEnd(const Channel& channel, int frames)
{
    const std::uint64_t left = channel.end > channel.position ? channel.end - channel.position : 0;
    const std::uint64_t count = (left + channel.step - 1) / channel.step;
    return static_cast<int>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(frames)));
}

// Linear interpolation between source frames; the padding frame makes frame + 1 readable.
void AddMono(Channel& channel, float* mix, int count)
{
    const std::int16_t* samples = channel.samples;
    std::uint64_t position = channel.position;
    const std::uint64_t step = channel.step;
    const float gain = channel.gain;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = FrameIndex(position);
        const float value = static_cast<float>(Interpolate(samples[at], samples[at + 1], Fraction(position))) * gain;
        mix[2 * i] += value;
        mix[2 * i + 1] += value;
        position += step;
    }
    channel.position = position;
}

void AddStereo(Channel& channel, float* mix, int count)
{
    const std::int16_t* samples = channel.samples;
    std::uint64_t position = channel.position;
    const std::uint64_t step = channel.step;
    const float gain = channel.gain;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 2 * FrameIndex(position);
        const int fraction = Fraction(position);
        mix[2 * i] += static_cast<float>(Interpolate(samples[at], samples[at + 2], fraction)) * gain;
        mix[2 * i + 1] += static_cast<float>(Interpolate(samples[at + 1], samples[at + 3], fraction)) * gain;
        position += step;
    }
    channel.position = position;
}

// Adds the channel's next frames to mix (or only advances it when mix is null); returns
// whether the channel still has frames to play.
bool MixChannel(Channel& channel, float* mix, int frames)
{
    if (channel.step == 0) return true;  // held still: silent, but not over
    const int count = FramesBeforeEnd(channel, frames);
    if (!mix) {
        channel.position += channel.step * static_cast<std::uint64_t>(count);
    } else if (channel.sourceChannels == 1) {
        AddMono(channel, mix, count);
    } else {
        AddStereo(channel, mix, count);
    }
    return channel.position < channel.end;
}

void MixSlice(float* mix, int frames)
{
    const std::lock_guard<std::mutex> lock(soundStore.lock);
    auto& channels = soundStore.channels;
    std::size_t kept = 0;
    for (Channel& channel : channels) {
        if (MixChannel(channel, mix, frames)) channels[kept++] = channel;
    }
    channels.resize(kept);
}

// Rounds to the nearest sample value; beyond 16 bits the sum clips, never wraps.
std::int16_t Clip(float value) { return static_cast<std::int16_t>(std::lrint(std::clamp(value, -32768.0f, 32767.0f))); }

}  // namespace

void MixAudio(std::int16_t* out, int frames)
{
    if (frames <= 0) return;
    if (!out) {
        MixSlice(nullptr, frames);  // advancing costs the same for any length
        return;
    }
    float mix[2 * kSliceFrames];
    for (int done = 0; done < frames; done += kSliceFrames) {
        const int slice = std::min(kSliceFrames, frames - done);
        std::fill_n(mix, 2 * slice, 0.0f);
        MixSlice(mix, slice);
        std::int16_t* target = out + 2 * static_cast<std::ptrdiff_t>(done);
        for (int i = 0; i < 2 * slice; ++i) target[i] = Clip(mix[i]);
    }
}

}  // namespace platform
