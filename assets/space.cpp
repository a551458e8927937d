#include "assets/space.h"

#include <cmath>

#include "assets/noise.h"
#include "assets/rng.h"

namespace assets {

Canvas RenderNebula(const NebulaStyle& style, int width, int height) {
    Canvas canvas(width, height, {0, 0, 0, 1});
    const float unit = style.frequency / width;
    const std::uint32_t s = style.seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = x * unit, v = y * unit;
            const float qx = FractalNoise(u, v, 4, s + 1) - 0.5f;
            const float qy = FractalNoise(u + 5.2f, v + 1.3f, 4, s + 2) - 0.5f;
            const float wu = u + style.warp * qx * 2, wv = v + style.warp * qy * 2;
            const float gas = FractalNoise(wu, wv, 6, s + 3, 0.55f);
            const float density = std::pow(SmoothStep(0.62f - 0.3f * style.coverage, 0.85f, gas), 1.4f);
            const float tint = FractalNoise(wu * 0.7f + 3.1f, wv * 0.7f, 3, s + 4);
            const float lanes = RidgedNoise(wu * 1.8f, wv * 1.8f, 4, s + 5);
            const float dust = 1 - style.dust * SmoothStep(0.55f, 0.95f, lanes);
            Color c = Mix(style.primary, style.secondary, SmoothStep(0.3f, 0.7f, tint));
            const float glow = SmoothStep(0.75f, 1.0f, gas) * 0.8f;
            c = Mix(c, style.highlight, glow);
            const float k = density * dust * style.brightness;
            // A faint haze lifts the deep black, so no backdrop pixel is pure black.
            canvas.At(x, y) = {0.012f + c.r * k, 0.012f + c.g * k, 0.022f + c.b * k, 1};
        }
    return canvas;
}

void AddStars(Canvas& canvas, const StarfieldStyle& style) {
    Rng rng(style.seed);
    const float pixelScale = canvas.width / 1280.0f;
    static const Color colours[] = {{0.75f, 0.85f, 1, 1}, {1, 1, 1, 1}, {1, 0.95f, 0.82f, 1}, {1, 0.82f, 0.62f, 1}};
    const float bandX = std::cos(style.bandAngle), bandY = std::sin(style.bandAngle);
    for (int i = 0; i < style.count; ++i) {
        float u = rng.RangeF(0, 1), v = rng.RangeF(0, 1);
        // Pull some stars towards the band through the picture's centre.
        const float across = (u - 0.5f) * -bandY + (v - 0.5f) * bandX;
        if (rng.Chance(style.bandStrength)) {
            const float pull = 0.25f + 0.75f * rng.RangeF(0, 1);
            u -= across * pull * -bandY;
            v -= across * pull * bandX;
        }
        const float magnitude = std::pow(rng.RangeF(0, 1), 5.0f);
        const Color colour = colours[rng.Int(0, 3)];
        const float radius = (0.55f + 1.1f * magnitude) * std::max(pixelScale, 0.6f);
        const float strength = style.brightness * (0.18f + 1.1f * magnitude) * std::min(1.0f, pixelScale * 1.6f);
        AddGlow(canvas, u * canvas.width, v * canvas.height, radius, colour, strength);
    }
    for (int i = 0; i < style.heroStars; ++i) {
        const float x = rng.RangeF(0.05f, 0.95f) * canvas.width, y = rng.RangeF(0.05f, 0.95f) * canvas.height;
        const Color colour = colours[rng.Int(0, 3)];
        const float size = rng.RangeF(1.6f, 3.0f) * pixelScale;
        AddGlow(canvas, x, y, size, colour, 1.2f);
        AddGlow(canvas, x, y, size * 4, colour, 0.12f);
        const float spike = size * 9;
        for (int step = -static_cast<int>(spike); step <= static_cast<int>(spike); ++step) {
            const float fade = 0.5f * std::pow(1 - std::fabs(step) / spike, 2.0f);
            AddPixel(canvas, static_cast<int>(x) + step, static_cast<int>(y), colour, fade);
            AddPixel(canvas, static_cast<int>(x), static_cast<int>(y) + step, colour, fade);
        }
    }
}

void DrawPlanet(Canvas& canvas, const PlanetStyle& style) {
    const float lx = std::cos(style.lightAngle), ly = std::sin(style.lightAngle);
    const int x0 = static_cast<int>(style.cx - style.radius * 1.15f), x1 = static_cast<int>(style.cx + style.radius * 1.15f) + 1;
    const int y0 = static_cast<int>(style.cy - style.radius * 1.15f), y1 = static_cast<int>(style.cy + style.radius * 1.15f) + 1;
    for (int y = std::max(0, y0); y < std::min(canvas.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x1); ++x) {
            const float dx = (x + 0.5f - style.cx) / style.radius, dy = (y + 0.5f - style.cy) / style.radius;
            const float r2 = dx * dx + dy * dy;
            const float r = std::sqrt(r2);
            if (r < 1.0f + 1.0f / style.radius) {
                const float dz = std::sqrt(std::max(0.0f, 1 - r2));
                // The sun lies a little behind the planet, so the lit side wraps around it.
                const float light = Clamp01((dx * lx + dy * ly) * 0.9f + dz * 0.35f);
                const float lon = std::atan2(dx, dz), lat = dy;
                const float terrain = FractalNoise(lon * 2.2f + 10, lat * 3.0f + 4, 6, style.seed);
                const float bands = FractalNoise(lat * 9.0f, lon * 0.8f, 3, style.seed + 9);
                Color surface = terrain > 0.52f ? Mix(style.land, Scaled(style.land, 1.3f), SmoothStep(0.52f, 0.8f, terrain))
                                                : Mix(style.sea, Scaled(style.sea, 0.7f), bands);
                const float clouds = SmoothStep(0.55f, 0.8f, FractalNoise(lon * 3.5f, lat * 6.0f, 5, style.seed + 3));
                surface = Mix(surface, {0.95f, 0.95f, 0.98f, 1}, clouds * 0.75f);
                const float rim = std::pow(1 - dz, 3.0f);
                Color c = Scaled(surface, 0.03f + 0.97f * light);
                c = Mix(c, style.atmosphere, rim * (0.25f + 0.75f * light));
                BlendPixel(canvas, x, y, c, EdgeCoverage((r - 1) * style.radius));
            }
            // The atmosphere's glow beyond the edge, on the lit side.
            if (r > 0.98f) {
                const float outside = (r - 1) * style.radius;
                const float facing = Clamp01((dx * lx + dy * ly) / std::max(r, 1e-3f) * 0.8f + 0.3f);
                const float halo = std::exp(-std::max(0.0f, outside) / (style.radius * 0.04f)) * facing;
                AddPixel(canvas, x, y, style.atmosphere, halo * 0.6f);
            }
        }
}

}  // namespace assets
