// Smooth gradient noise and its fractal sums, from an integer hash (deterministic everywhere).
#pragma once
#include <cstdint>

namespace assets {

// Gradient noise in [0, 1] (0.5 on average), smooth; seed selects an independent field.
float SmoothNoise(float x, float y, std::uint32_t seed);

// A random value in [0, 1) for each cell of an integer grid.
float CellRandom(int x, int y, std::uint32_t seed);

// Sum of octaves of SmoothNoise, normalised to [0, 1].
float FractalNoise(float x, float y, int octaves, std::uint32_t seed, float gain = 0.5f);

// |noise - 0.5| folded octaves: vein-like, in [0, 1].
float RidgedNoise(float x, float y, int octaves, std::uint32_t seed);

}  // namespace assets
