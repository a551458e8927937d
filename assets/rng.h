// The generator's own random numbers: SplitMix64, so every build writes the same bytes
// whatever the standard library.
#pragma once
#include <cstdint>

namespace assets {

struct Rng {
    std::uint64_t state;

    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    float RangeF(float low, float high) { return static_cast<float>(Range(low, high)); }
    // Uniform integer in [low, high].
    int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
    bool Chance(double p) { return Unit() < p; }
};

}  // namespace assets
