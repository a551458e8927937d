// Small building blocks for the generated sounds: oscillators, a filter, a reverb, and the
// conversion to 16-bit samples.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/rng.h"

namespace assets {

inline constexpr float kTwoPi = 6.28318530718f;

inline float MidiFrequency(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Sawtooth with its step smoothed (polyBLEP), so high notes do not alias harshly.
inline float SawWave(float phase, float step) {
    float value = 2 * phase - 1;
    if (phase < step) {
        const float t = phase / step;
        value -= t + t - t * t - 1;
    } else if (phase > 1 - step) {
        const float t = (phase - 1) / step;
        value -= t * t + t + t + 1;
    }
    return value;
}

// White noise in [-1, 1].
struct NoiseSource {
    Rng rng;
    explicit NoiseSource(std::uint64_t seed) : rng(seed) {}
    float Next() { return static_cast<float>(rng.Unit() * 2 - 1); }
};

// State-variable filter (two poles); cutoff in Hz, resonance 0 (none) .. 1.
struct Filter {
    float low = 0, band = 0, high = 0;
    void Process(float input, float cutoff, float resonance, float sampleRate) {
        const float f = 2 * std::sin(3.14159265f * std::fmin(cutoff, sampleRate * 0.2f) / sampleRate);
        const float damping = 2 * (1 - 0.97f * resonance);
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
};

// Stereo Schroeder reverb: parallel feedback combs into allpasses, different per side.
class Reverb {
public:
    Reverb(float sampleRate, float decay);
    void Process(float input, float& left, float& right);

private:
    struct Delay {
        std::vector<float> line;
        size_t at = 0;
        float feedback = 0;
        float damp = 0, memory = 0;
    };
    static float Comb(Delay& d, float input);
    static float Allpass(Delay& d, float input);
    std::vector<Delay> combsLeft_, combsRight_, allpassLeft_, allpassRight_;
};

// Scales the samples so that the loudest reaches peak (0..1) and converts them to 16 bits.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples, float peak);

}  // namespace assets
