/*
 * Deterministic 2D noise built on a 32-bit integer hash of lattice coordinates and a seed.
 * SmoothNoise takes the cell around (x, y), gives each of its four corners one of 16 gradient
 * directions, blends the four dot products with a quintic fade and maps the result into [0, 1].
 * FractalNoise and RidgedNoise sum octaves of it, each octave with its own seed and a rotated,
 * doubled and shifted copy of the coordinates. They then divide by the sum of amplitudes, so their
 * results also stay in [0, 1].
 */
#include "assets/noise.h"

#include <cmath>

namespace assets {
namespace {

// Unsigned arithmetic wraps, so negative coordinates hash without trouble once cast; the
// multiplies, the rotate and the xor-shifts spread every input bit over the result.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h *= 0x165667b1u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// The quintic 6t^5 - 15t^4 + 10t^3 is 0 at 0 and 1 at 1, with zero first and second derivatives at
// both ends, so the blend leaves no creases at cell edges; Fade(0.5) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the lattice point's gradient (one of 16 directions) with the offset.
float Gradient(std::int32_t x, std::int32_t y, std::uint32_t seed, float dx, float dy)
{
    static const float directions[16][2] = {{1.0f, 0.0f},  {0.924f, 0.383f},   {0.707f, 0.707f},   {0.383f, 0.924f},
                                            {0.0f, 1.0f},  {-0.383f, 0.924f},  {-0.707f, 0.707f},  {-0.924f, 0.383f},
                                            {-1.0f, 0.0f}, {-0.924f, -0.383f}, {-0.707f, -0.707f}, {-0.383f, -0.924f},
                                            {0.0f, -1.0f}, {0.383f, -0.924f},  {0.707f, -0.707f},  {0.924f, -0.383f}};
    // The top four bits of the hash pick one of the 16 directions, which are spaced 22.5 degrees
    // apart.
    const float* g = directions[Hash(x, y, seed) >> 28];
    return g[0] * dx + g[1] * dy;
}

}  // namespace

float CellRandom(int x, int y, std::uint32_t seed)
{
    // The top 24 bits are scaled by 2^-24, so the largest result is (2^24 - 1) / 2^24, just below
    // 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float SmoothNoise(float x, float y, std::uint32_t seed)
{
    // floor rather than truncation, so negative coordinates find the right cell: x = -0.3 gives
    // cell -1 and dx = 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = Gradient(ix, iy, seed, dx, dy), b = Gradient(ix + 1, iy, seed, dx - 1, dy);
    const float c = Gradient(ix, iy + 1, seed, dx, dy - 1), d = Gradient(ix + 1, iy + 1, seed, dx - 1, dy - 1);
    const float top = a + (b - a) * u, bottom = c + (d - c) * u;
    // The raw blend sits around zero; scaling by 0.75 and adding 0.5 centres it on 0.5, and the
    // clamp catches the rare values beyond [0, 1].
    return std::fmin(1.0f, std::fmax(0.0f, 0.5f + 0.75f * (top + (bottom - top) * v)));
}

float FractalNoise(float x, float y, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed offset, so the octaves are independent fields.
        sum += amplitude * SmoothNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        total += amplitude;
        amplitude *= gain;
        // A rotation between octaves hides the lattice.
        const float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
        // The matrix (1.6, -1.2; 1.2, 1.6) rotates and scales by exactly 2, since 1.6^2 + 1.2^2 =
        // 4, so each octave doubles the frequency.
        x = nx + 17.3f;
        y = ny + 9.1f;
    }
    return sum / total;
}

float RidgedNoise(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // The fold gives 1 where the noise is 0.5 and 0 at its extremes; squaring it narrows the
        // bright ridges.
        const float n = 1.0f - 2.0f * std::fabs(SmoothNoise(x, y, seed + static_cast<std::uint32_t>(i) * 131u) - 0.5f);
        sum += amplitude * n * n;
        total += amplitude;
        amplitude *= 0.5f;
        const float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
        x = nx + 5.7f;
        y = ny + 21.4f;
    }
    return sum / total;
}

}  // namespace assets
