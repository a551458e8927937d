/*
 * Keeps the mixer level with a clock: Restart sets the origin and zeroes the mixed count, and
 * MixUntil mixes only the frames due since then that are not yet mixed.
 */
#include "clocked_mixer.h"

#include <algorithm>

#include "mixer.h"

namespace platform {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kChunkFrames = 4096;  // a long jump of the clock is mixed in pieces

}  // namespace

void ClockedMixer::Restart(std::int64_t startMicros)
{
    startMicros_ = startMicros;
    mixedFrames_ = 0;
}

void ClockedMixer::MixUntil(std::int64_t nowMicros, std::vector<std::int16_t>* capture)
{
    // For example, 100000 microseconds after the start, 4410 frames are due, mixed as 4096 then
    // 314; a clock before the start gives a negative count and nothing is mixed.
    const std::int64_t due = (nowMicros - startMicros_) * kMixRate / kMicrosPerSecond;
    while (mixedFrames_ < due) {
        const int frames = static_cast<int>(std::min(due - mixedFrames_, kChunkFrames));
        mixedFrames_ += frames;
        if (capture) {
            const std::size_t start = capture->size();
            capture->resize(start + 2 * static_cast<std::size_t>(frames));
            MixAudio(capture->data() + start, frames);
        } else {
            MixAudio(nullptr, frames);
        }
    }
}

}  // namespace platform
