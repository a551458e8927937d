/*
 * Builds each explosion frame as pixels from the frame number alone, then writes all frames as TGA
 * files. Each pixel's radius from the centre is bent by fractal noise, giving a density that
 * starts as a solid ball and moves toward a ring as the core hollows. Density sets brightness and
 * adds to heat, and FireColor turns heat into colour. Early frames get sparks and a central flash
 * added with AddGlow.
 */
#include "assets/explosions.h"

#include <cmath>
#include <iterator>
#include <string>

#include "assets/asset_files.h"
#include "assets/noise.h"
#include "assets/rng.h"
#include "assets/writers.h"

namespace assets {
namespace {

// Colour of fire by heat: white-hot, yellow, orange, deep red, then the grey of smoke.
Color FireColor(float heat)
{
    struct Stop {
        float heat;
        Color color;
    };
    static const Stop stops[] = {
        {0.00f, {0.22f, 0.2f, 0.19f, 1}}, {0.18f, {0.55f, 0.12f, 0.03f, 1}}, {0.38f, {1.0f, 0.42f, 0.07f, 1}},
        {0.6f, {1.0f, 0.78f, 0.3f, 1}},   {0.82f, {1.0f, 0.97f, 0.8f, 1}},   {1.00f, {1.0f, 1.0f, 1.0f, 1}},
    };
    heat = Clamp01(heat);
    // Finds the first stop at or above the heat and interpolates from the one before; heat 0.5
    // lies between 0.38 and 0.6 at t ≈ 0.55.
    for (size_t i = 1; i < std::size(stops); ++i)
        if (heat <= stops[i].heat)
            return Mix(stops[i - 1].color, stops[i].color,
                       (heat - stops[i - 1].heat) / (stops[i].heat - stops[i - 1].heat));
    return stops[std::size(stops) - 1].color;
}

}  // namespace

Canvas ExplosionFrame(int frame)
{
    constexpr int size = kExplosionSize;
    constexpr float half = size / 2.0f;
    const float k = static_cast<float>(frame);
    // Frame 0 has radius 0.2 of the half size, frame 4 about 0.57, tending to 0.78.
    const float radius = 0.2f + 0.58f * (1 - std::exp(-k / 4.0f));  // of the half size
    const float temperature = std::exp(-k / 4.5f);                  // 1 white-hot, falling to smoke
    // Full brightness for frames 0 to 2, then decaying toward a floor of 0.2.
    const float brightness = frame < 3 ? 1.0f : 0.2f + 0.8f * std::exp(-(k - 3) / 5.0f);
    // Zero before frame 5, rising to the 0.7 cap at frame 21.
    const float hollow = Clamp01((k - 5) / 16.0f) * 0.7f;  // the core burns out first
    Canvas canvas(size, size, {0, 0, 0, 1});
    auto spread = [](float n, float contrast) { return Clamp01((n - 0.5f) * contrast + 0.5f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = (x + 0.5f - half) / half, py = (y + 0.5f - half) / half;
            const float r = std::sqrt(px * px + py * py);
            // Billows that swell outwards as the fire grows.
            const float swirl = FractalNoise(px * 2.5f / radius + 11, py * 2.5f / radius + k * 0.05f, 4, 4242);
            const float q = r / radius * (0.85f + 0.3f * swirl);
            const float solid = Clamp01(1 - q * q);
            // A ring of density around q = 0.65, cut to nothing past q = 1.2.
            const float shell = std::exp(-(q - 0.65f) * (q - 0.65f) / 0.12f) * (q < 1.2f);
            float density = solid * (1 - hollow) + shell * hollow;
            const float billow = spread(FractalNoise(px * 2.4f / radius - k * 0.09f, py * 2.4f / radius, 3, 777), 2.4f);
            density *= 0.25f + 0.95f * billow;
            density *= SmoothStep(0.98f, 0.8f, r);  // nothing reaches the picture's edge
            const float heat = temperature * (0.35f + 0.8f * density + 0.3f * (1 - q)) * (frame < 2 ? 1.3f : 1.0f);
            canvas.At(x, y) = Scaled(FireColor(heat), Clamp01(density * brightness * 1.3f));
            // Scaled keeps alpha at 1 already; this makes the frame opaque in every case.
            canvas.At(x, y).a = 1;
        }
    // The first frames throw sparks outwards.
    if (frame >= 1 && frame <= 9) {
        // The fixed seed gives every frame the same twelve angles and speeds, so each spark keeps
        // its heading and moves outward as k grows.
        Rng rng(99);
        for (int i = 0; i < 12; ++i) {
            const float angle = rng.RangeF(0, 6.2831853f);
            const float speed = rng.RangeF(0.55f, 1.0f);
            const float distance = std::min(0.86f, speed * (0.3f + 0.08f * k)) * half;
            // Spark strength falls from 0.72 at frame 1 to 0.08 at frame 9.
            const float fade = 1 - k / 10.0f;
            AddGlow(canvas, half + std::cos(angle) * distance, half + std::sin(angle) * distance, 0.9f,
                    {1.0f, 0.85f, 0.5f, 1}, 0.8f * fade);
        }
    }
    // The flash widens and fades: strengths 0.9, 0.65 and 0.4 for frames 0 to 2.
    if (frame <= 2) AddGlow(canvas, half, half, half * (0.2f + 0.1f * k), {1, 1, 0.95f, 1}, 0.9f - 0.25f * k);
    return canvas;
}

void WriteExplosions(const std::string& root)
{
    for (int frame = 0; frame < kExplosionFrames; ++frame) {
        const Canvas canvas = ExplosionFrame(frame);
        // File numbers run 1 to 25 for frames 0 to 24.
        WriteTga(AssetPath(root, kExplosionFolder, "dth" + std::to_string(frame + 1) + ".tga"), canvas.width,
                 canvas.height, 3, ToRgb8(canvas));
    }
}

}  // namespace assets
