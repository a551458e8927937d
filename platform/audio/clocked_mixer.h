// Pulls the mixer along a clock, for backends where no audio device pulls it.
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

class ClockedMixer {
public:
    // Starts counting mixed frames from this moment of the clock.
    void Restart(std::int64_t startMicros);
    // Mixes every frame due by nowMicros, appending them to capture when given.
    void MixUntil(std::int64_t nowMicros, std::vector<std::int16_t>* capture);

private:
    std::int64_t startMicros_ = 0;
    std::int64_t mixedFrames_ = 0;
};

}  // namespace platform
