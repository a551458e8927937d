// Smooth value noise and its fractal sums, from an integer hash (deterministic everywhere).
#pragma once
#include <cstdint>

namespace assets {

// Value noise in [0, 1], smooth, period-free; seed selects an independent field.
float ValueNoise(float x, float y, std::uint32_t seed);

// Sum of octaves of ValueNoise, normalised to [0, 1].
float FractalNoise(float x, float y, int octaves, std::uint32_t seed, float gain = 0.5f);

// |noise - 0.5| folded octaves: vein-like, in [0, 1].
float RidgedNoise(float x, float y, int octaves, std::uint32_t seed);

}  // namespace assets
