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

// Moves an oscillator's phase (0..1) on by step and returns it.
inline float Advance(float& phase, float step)
{
    phase += step;
    if (phase >= 1) phase -= 1;
    return phase;
}

// Sawtooth with its step smoothed (polyBLEP), so high notes do not alias harshly.
inline float SawWave(float phase, float step)
{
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

// State-variable filter (two poles, trapezoidal form: stable at any cutoff). Tune sets the
// cutoff in Hz and the resonance, 0 (none) .. 1; after Process, low, band and high hold the
// three outputs.
struct Filter {
    float low = 0, band = 0, high = 0;

    void Tune(float cutoff, float resonance, float sampleRate)
    {
        // tan(pi fc / fs) by its series, close enough below a fifth of the sample rate.
        const float x = 3.14159265f * std::fmin(cutoff, sampleRate * 0.2f) / sampleRate;
        const float x2 = x * x;
        const float g = x * (1 + x2 * (1.0f / 3 + x2 * (2.0f / 15 + x2 * (17.0f / 315))));
        k_ = 2 - 1.9f * resonance;
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    void Process(float input)
    {
        const float v3 = input - state2_;
        const float v1 = a1_ * state1_ + a2_ * v3;
        const float v2 = state2_ + a2_ * state1_ + a3_ * v3;
        state1_ = 2 * v1 - state1_;
        state2_ = 2 * v2 - state2_;
        low = v2;
        band = v1;
        high = input - k_ * v1 - v2;
    }

private:
    float k_ = 2, a1_ = 1, a2_ = 0, a3_ = 0;
    float state1_ = 0, state2_ = 0;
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
