/*
 * Paints backdrop layers: RenderNebula fills an opaque canvas with noise-driven gas over a faint
 * blue-black floor. AddGasGrain scales that gas by a coarse smooth grain, AddStars scatters star
 * glows and spiked bright stars, and DrawPlanet blends in a lit globe with an atmospheric halo.
 * The last three change a given canvas in place, so the order of calls decides what lies over
 * what. Every random choice comes from the style's seed or the given seed, so equal inputs give
 * equal pictures.
 */
#include "assets/space.h"

#include <cmath>
#include <vector>

#include "assets/noise.h"
#include "assets/rng.h"

namespace assets {

Canvas RenderNebula(const NebulaStyle& style, int width, int height)
{
    Canvas canvas(width, height, {0, 0, 0, 1});
    // Noise coordinates advance `frequency` units across the width and at the same rate downwards,
    // so features stay round on a wide canvas.
    const float unit = style.frequency / width;
    const std::uint32_t s = style.seed;
    // Fractal sums of gradient noise gather near 0.5; stretch them out to 0..1.
    auto spread = [](float n, float contrast) { return Clamp01((n - 0.5f) * contrast + 0.5f); };
    const float bandX = std::cos(style.bandAngle), bandY = std::sin(style.bandAngle);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = x * unit, v = y * unit;
            // Domain warp: two low-frequency noises, centred near 0, offset the sampling point by
            // warp times their value, which bends the clouds and veins.
            const float qx = FractalNoise(u * 0.7f, v * 0.7f, 2, s + 1) - 0.5f;
            const float qy = FractalNoise(u * 0.7f + 5.2f, v * 0.7f + 1.3f, 2, s + 2) - 0.5f;
            const float wu = u + style.warp * qx, wv = v + style.warp * qy;
            // Where the gas gathers at all, then the clouds within it.
            float region = SmoothStep(0.62f - 0.5f * style.coverage, 0.85f,
                                      spread(FractalNoise(u * 0.45f, v * 0.45f, 2, s + 6), 2.2f));
            // across is the signed distance, in picture heights, from a line through the centre at
            // bandAngle shifted by bandOffset and wobbled by the warp. A Gaussian of width
            // bandWidth lifts region to at most bandStrength along it.
            if (style.bandStrength > 0) {
                const float px = (x - width * 0.5f) / height + qx * 0.4f, py = (y - height * 0.5f) / height + qy * 0.4f;
                const float across = px * -bandY + py * bandX - style.bandOffset;
                region = std::max(
                    region, style.bandStrength * std::exp(-across * across / (style.bandWidth * style.bandWidth)));
            }
            // The power thins faint gas more than thick gas: clouds 0.5 gives density factor 0.33.
            const float clouds = spread(FractalNoise(wu, wv, 5, s + 3, 0.58f), 2.4f);
            const float density = region * std::pow(clouds, 1.6f);
            // The sixth power keeps only the sharpest ridges: 0.9 becomes 0.53, while 0.5 becomes
            // 0.016.
            const float veins = std::pow(RidgedNoise(wu * 1.3f, wv * 1.3f, 3, s + 5), 6.0f);
            const float tint = spread(FractalNoise(wu * 0.5f + 3.1f, wv * 0.5f, 2, s + 4), 2.5f);
            // Strong veins darken the gas by up to 55% at dust 1.
            const float dust = 1 - style.dust * SmoothStep(0.5f, 0.8f, veins) * 0.55f;
            const Color gasColour = Mix(style.primary, style.secondary, SmoothStep(0.2f, 0.8f, tint));
            const float body = density * style.brightness;
            // Using density squared confines highlights to thick gas.
            const float glow = veins * density * density * style.brightness * 0.7f;
            const float haze = 0.05f * style.brightness * region;
            // A floor of faint haze: no backdrop pixel is pure black.
            canvas.At(x, y) = {0.012f + (gasColour.r * (body + haze) * dust + style.highlight.r * glow),
                               0.012f + (gasColour.g * (body + haze) * dust + style.highlight.g * glow),
                               0.022f + (gasColour.b * (body + haze) * dust + style.highlight.b * glow), 1};
        }
    return canvas;
}

// Only the colour above the floor is scaled, so grain never pushes a pixel below the nebula's
// floor.
void AddGasGrain(Canvas& canvas, std::uint32_t seed)
{
    // Random values on a coarse grid, smoothly interpolated: cheap, and fine enough at this size.
    constexpr int kCell = 14;
    // There are two extra grid points: a pixel's cell index is at most width/14, and its right and
    // lower neighbours at +1 must still exist.
    const int gridWidth = canvas.width / kCell + 2, gridHeight = canvas.height / kCell + 2;
    std::vector<float> grid(static_cast<size_t>(gridWidth) * gridHeight);
    for (int gy = 0; gy < gridHeight; ++gy)
        for (int gx = 0; gx < gridWidth; ++gx)
            grid[static_cast<size_t>(gy) * gridWidth + gx] = CellRandom(gx, gy, seed);
    auto fade = [](float t) { return t * t * (3 - 2 * t); };
    for (int y = 0; y < canvas.height; ++y) {
        const int gy = y / kCell;
        const float ty = fade(static_cast<float>(y % kCell) / kCell);
        const float* above = &grid[static_cast<size_t>(gy) * gridWidth];
        const float* below = above + gridWidth;
        for (int x = 0; x < canvas.width; ++x) {
            const int gx = x / kCell;
            const float tx = fade(static_cast<float>(x % kCell) / kCell);
            const float top = above[gx] + (above[gx + 1] - above[gx]) * tx;
            const float bottom = below[gx] + (below[gx + 1] - below[gx]) * tx;
            // The grain is 0.75 plus half the smoothly interpolated grid value.
            const float grain = 0.75f + 0.5f * (top + (bottom - top) * ty);
            Color& c = canvas.At(x, y);
            c = {0.012f + (c.r - 0.012f) * grain, 0.012f + (c.g - 0.012f) * grain, 0.022f + (c.b - 0.022f) * grain, 1};
        }
    }
}

void AddStars(Canvas& canvas, const StarfieldStyle& style)
{
    Rng rng(style.seed);
    // Sizes and strengths are tuned for a 1280-pixel width and scale with it.
    const float pixelScale = canvas.width / 1280.0f;
    static const Color colours[] = {{0.75f, 0.85f, 1, 1}, {1, 1, 1, 1}, {1, 0.95f, 0.82f, 1}, {1, 0.82f, 0.62f, 1}};
    const float bandX = std::cos(style.bandAngle), bandY = std::sin(style.bandAngle);
    for (int i = 0; i < style.count; ++i) {
        // All draws come from one Rng in a fixed order, so adding or reordering a draw changes
        // every later star.
        float u = rng.RangeF(0, 1), v = rng.RangeF(0, 1);
        // Pull some stars towards the band through the picture's centre.
        const float across = (u - 0.5f) * -bandY + (v - 0.5f) * bandX;
        // With chance bandStrength, a star moves 25–100% of the way to the line through the centre
        // along bandAngle, measured along its normal (-bandY, bandX).
        if (rng.Chance(style.bandStrength)) {
            const float pull = 0.25f + 0.75f * rng.RangeF(0, 1);
            u -= across * pull * -bandY;
            v -= across * pull * bandX;
        }
        // The fifth power makes bright stars rare: half have a magnitude below 0.5⁵ ≈ 0.031.
        const float magnitude = std::pow(rng.RangeF(0, 1), 5.0f);
        const Color colour = colours[rng.Int(0, 3)];
        // The radius never shrinks below that of a 768-pixel canvas; on narrower canvases strength
        // fades instead, e.g. ×0.8 at 640 wide.
        const float radius = (0.55f + 1.1f * magnitude) * std::max(pixelScale, 0.6f);
        const float strength = style.brightness * (0.18f + 1.1f * magnitude) * std::min(1.0f, pixelScale * 1.6f);
        AddGlow(canvas, u * canvas.width, v * canvas.height, radius, colour, strength);
    }
    // Hero stars are placed at least 5% from each border and drawn as a core glow, a halo four
    // times wider, and cross spikes.
    for (int i = 0; i < style.heroStars; ++i) {
        const float x = rng.RangeF(0.05f, 0.95f) * canvas.width, y = rng.RangeF(0.05f, 0.95f) * canvas.height;
        const Color colour = colours[rng.Int(0, 3)];
        const float size = rng.RangeF(1.6f, 3.0f) * pixelScale;
        AddGlow(canvas, x, y, size, colour, 1.2f);
        AddGlow(canvas, x, y, size * 4, colour, 0.12f);
        const float spike = size * 9;
        // Spikes reach nine sizes each way, fading quadratically from 0.5. Step 0 lies on both
        // spikes, so the centre pixel gets 1.0.
        for (int step = -static_cast<int>(spike); step <= static_cast<int>(spike); ++step) {
            const float fade = 0.5f * std::pow(1 - std::fabs(step) / spike, 2.0f);
            AddPixel(canvas, static_cast<int>(x) + step, static_cast<int>(y), colour, fade);
            AddPixel(canvas, static_cast<int>(x), static_cast<int>(y) + step, colour, fade);
        }
    }
}

// The loop box reaches 1.2 radii so the halo fits, and it is clipped to the canvas.
void DrawPlanet(Canvas& canvas, const PlanetStyle& style)
{
    // The sun stands to one side and a little in front, so a broad crescent is lit.
    float lx = std::cos(style.lightAngle), ly = std::sin(style.lightAngle), lz = 0.2f;
    // Normalising makes the dot product below a true cosine between the surface normal and the
    // sun.
    const float norm = 1 / std::sqrt(lx * lx + ly * ly + lz * lz);
    lx *= norm;
    ly *= norm;
    lz *= norm;
    const float reach = 1.2f;
    const int x0 = static_cast<int>(style.cx - style.radius * reach),
              x1 = static_cast<int>(style.cx + style.radius * reach) + 1;
    const int y0 = static_cast<int>(style.cy - style.radius * reach),
              y1 = static_cast<int>(style.cy + style.radius * reach) + 1;
    for (int y = std::max(0, y0); y < std::min(canvas.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x1); ++x) {
            const float dx = (x + 0.5f - style.cx) / style.radius, dy = (y + 0.5f - style.cy) / style.radius;
            const float r = std::sqrt(dx * dx + dy * dy);
            // facing is the in-plane cosine between the pixel's direction from the centre and the
            // sun; it is 0 at the exact centre.
            const float facing = r > 0 ? (dx * lx + dy * ly) / r : 0;  // towards the sun, seen from above
            // The disc runs one pixel past the rim, so EdgeCoverage gets the signed pixel distance
            // to the border.
            if (r < 1.0f + 1.0f / style.radius) {
                // dz is the sphere's depth, floored at 0 in the ring beyond the rim.
                const float dz = std::sqrt(std::max(0.0f, 1 - r * r));
                const float light = SmoothStep(-0.06f, 0.65f, dx * lx + dy * ly + dz * lz);
                // Longitude and latitude, so the features curve round the globe.
                const float lon = std::atan2(dx, dz) * 1.3f,
                            lat = std::asin(std::fmax(-1.0f, std::fmin(1.0f, dy))) * 1.3f;
                const float terrain = FractalNoise(lon * 1.6f + 10, lat * 2.0f + 4, 6, style.seed);
                // Land fades in between terrain 0.5 and 0.56 and brightens up to 1.35× on higher
                // ground; sea darkens below terrain 0.5.
                const float landShare = SmoothStep(0.5f, 0.56f, terrain);
                const Color land = Mix(style.land, Scaled(style.land, 1.35f), SmoothStep(0.56f, 0.75f, terrain));
                const Color sea = Mix(Scaled(style.sea, 0.75f), style.sea, SmoothStep(0.3f, 0.5f, terrain));
                Color surface = Mix(sea, land, landShare);
                const float clouds =
                    SmoothStep(0.5f, 0.72f, FractalNoise(lon * 2.4f + 3, lat * 4.5f, 5, style.seed + 3));
                surface = Mix(surface, {0.92f, 0.93f, 0.96f, 1}, clouds * 0.8f);
                // The night side keeps 2% of its colour.
                Color c = Scaled(surface, 0.02f + 0.98f * light);
                // The rim term grows towards the limb, where dz is small, and it tints only lit
                // parts.
                const float rim = std::pow(1 - dz, 2.5f);
                c = Mix(c, style.atmosphere, rim * light * 0.8f);
                BlendPixel(canvas, x, y, c, EdgeCoverage((r - 1) * style.radius));
            }
            // The atmosphere's glow beyond the edge, on the sunlit side.
            if (r > 0.97f) {
                // outside is the distance in pixels beyond the rim, 0 inside. The halo falls by e
                // every 3.5% of the radius (3.5 pixels for radius 100). It starts at r 0.97 so it
                // overlaps the disc's edge.
                const float outside = std::max(0.0f, (r - 1) * style.radius);
                const float lit = SmoothStep(-0.3f, 0.8f, facing);
                const float halo = std::exp(-outside / (style.radius * 0.035f)) * lit;
                AddPixel(canvas, x, y, style.atmosphere, halo * 0.7f);
            }
        }
}

}  // namespace assets
