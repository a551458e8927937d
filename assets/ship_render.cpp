/*
 * Draws a hull design as a square antialiased picture whose covered pixel count is close to a
 * target. MapParts rasterises the parts at 4×4 subsamples per pixel into a map of topmost part
 * indices: later parts overwrite earlier ones and cuts clear them. FitFrame searches for the scale
 * and vertical shift whose map covers about target-radius-squared pixels, counting with
 * CountPixels. Paint turns the same map into edge distances, bevel heights, lighting and surface
 * colour, then averages the subsamples of each pixel. RenderShip caches the fitted frame per
 * design and redraws it at any magnification.
 */
#include "assets/ship_render.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "assets/noise.h"
#include "assets/ship_design.h"

namespace assets {
namespace {

// A pixel's alpha is its covered subsamples over 16, so a single covered subsample gives alpha
// 1/16.
constexpr int kSubsamples = 4;  // per pixel along each axis
// The light comes from the upper left and towards the viewer; its length is close to 1, so a flat
// plate gets lit = kLightZ.
constexpr float kLightX = -0.42f, kLightY = -0.62f, kLightZ = 0.66f;

// How unit-frame coordinates map onto the picture.
struct Frame {
    float scale;    // pixels per unit
    float centreY;  // unit-frame y drawn at the picture's centre
    int size;       // square picture, even so that the mirror axis falls between two columns
};

// The square is centred on x = 0 and on the middle of the y range, so it must hold the larger of
// the half-width and the half-height. Example: half-extent 1 at scale 10 gives ceil(10.4) + 2 =
// 13, so size 26; doubling keeps the size even.
Frame MakeFrame(const Box& bounds, float scale)
{
    const float halfExtent = std::max(bounds.maxX, (bounds.maxY - bounds.minY) / 2);
    const int half = static_cast<int>(std::ceil(halfExtent * scale * 1.04f)) + 2;  // the bend needs a little room
    return {scale, (bounds.minY + bounds.maxY) / 2, 2 * half};
}

// The topmost part at every subsample, -1 where the picture is empty.
struct PartMap {
    int width = 0;
    std::vector<std::int16_t> ids;
};

PartMap MapParts(const HullDesign& hull, const Frame& frame)
{
    PartMap map;
    map.width = frame.size * kSubsamples;
    // The map starts empty and parts paint into it in order, so a later part wins.
    map.ids.assign(static_cast<size_t>(map.width) * map.width, -1);
    const float samplesPerUnit = frame.scale * kSubsamples;
    const float centre = map.width / 2.0f;
    for (size_t index = 0; index < hull.parts.size(); ++index) {
        const HullPart& part = hull.parts[index];
        Box b = PartBounds(part);
        // The bend samples each part at a shifted point, which moves its drawn edges outward in x
        // and towards smaller y; without this margin those edges would fall outside the loop.
        b = {b.minX * 1.05f, b.minY - 0.1f, b.maxX * 1.05f, b.maxY + 0.05f};  // room for the bend
        const int x0 = std::max(0, static_cast<int>(std::floor(centre + b.minX * samplesPerUnit)));
        const int x1 = std::min(map.width, static_cast<int>(std::ceil(centre + b.maxX * samplesPerUnit)) + 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(centre + (b.minY - frame.centreY) * samplesPerUnit)));
        const int y1 =
            std::min(map.width, static_cast<int>(std::ceil(centre + (b.maxY - frame.centreY) * samplesPerUnit)) + 1);
        // Cuts write -1, which empties whatever earlier parts left inside them.
        const auto id = part.cut ? std::int16_t{-1} : static_cast<std::int16_t>(index);
        for (int sy = y0; sy < y1; ++sy) {
            const float uy = (sy + 0.5f - centre) / samplesPerUnit + frame.centreY;
            for (int sx = x0; sx < x1; ++sx) {
                const float ux = (sx + 0.5f - centre) / samplesPerUnit;
                // A faint bend of the frame, so that no edge runs exactly along the pixel grid:
                // such an edge gains or loses a whole row of pixels at once.
                const float bentX = ux * (1 + 0.03f * uy), bentY = uy + 0.06f * ux * ux;
                if (InsidePart(part, bentX, bentY)) map.ids[static_cast<size_t>(sy) * map.width + sx] = id;
            }
        }
    }
    return map;
}

// A pixel counts if any of its subsamples holds a part. This is the same set RenderShip counts,
// since one subsample gives alpha 1/16, far above 0.5/255.
int CountPixels(const PartMap& map, int size)
{
    int count = 0;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            bool any = false;
            for (int sy = 0; sy < kSubsamples && !any; ++sy)
                for (int sx = 0; sx < kSubsamples && !any; ++sx)
                    any = map.ids[static_cast<size_t>(py * kSubsamples + sy) * map.width + px * kSubsamples + sx] >= 0;
            count += any;
        }
    return count;
}

// Distance of every subsample to the nearest edge of its part (two-pass chamfer).
std::vector<float> EdgeDistances(const PartMap& map)
{
    const int w = map.width;
    const float far = std::numeric_limits<float>::max() / 4;
    std::vector<float> d(map.ids.size(), far);
    auto id = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= w) ? -1 : map.ids[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const int own = id(x, y);
            if (own < 0) continue;
            // A subsample lies on an edge when any 4-neighbour holds another part, holds nothing,
            // or is off the map. Edges start at half a subsample, the distance to the boundary
            // between the two.
            if (id(x - 1, y) != own || id(x + 1, y) != own || id(x, y - 1) != own || id(x, y + 1) != own)
                d[static_cast<size_t>(y) * w + x] = 0.5f;
        }
    constexpr float diagonal = 1.41421356f;
    // Lowers a distance to a neighbour's distance plus the step to it: 1 straight, √2 diagonal.
    // Empty subsamples are relaxed too, but Paint reads only covered ones.
    auto relax = [&](int x, int y, int nx, int ny, float step) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= w) return;
        float& here = d[static_cast<size_t>(y) * w + x];
        here = std::min(here, d[static_cast<size_t>(ny) * w + nx] + step);
    };
    // The forward pass reads neighbours above and to the left, which are already final in this
    // scan; the backward pass covers below and right, so each subsample gets its nearest edge
    // along chamfer paths.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, x - 1, y, 1);
            relax(x, y, x, y - 1, 1);
            relax(x, y, x - 1, y - 1, diagonal);
            relax(x, y, x + 1, y - 1, diagonal);
        }
    for (int y = w - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, 1);
            relax(x, y, x, y + 1, 1);
            relax(x, y, x + 1, y + 1, diagonal);
            relax(x, y, x - 1, y + 1, diagonal);
        }
    return d;
}

float Fract(float v) { return v - std::floor(v); }

struct SurfaceShader {
    const HullDesign& hull;
    float detailScale;  // pixels per unit at magnification 1: detail keeps its place when magnified
    std::uint32_t seed;

    Color Shade(const HullPart& part, float ux, float uy, float lit, float height) const
    {
        const float ax = std::fabs(ux);
        // Plates are 5 by 7 pixels at magnification 1. They use |x|, so both halves get the same
        // plates.
        const float cellU = ax * detailScale / 5.0f, cellV = uy * detailScale / 7.0f;
        switch (part.surface) {
        case Surface::Engine: {
            // Engines run from bluish at the rim to white inside: height 0 gives (0.785, 0.7675,
            // 1) and height 1 gives (1, 1, 1).
            const float core = 0.75f + 0.25f * height;
            return {0.86f * core + 0.14f, 0.93f * core + 0.07f, 1.0f, 1};
        }
        case Surface::Glass: {
            // Glass glints only where lit exceeds 0.55. A flat pane (lit 0.66) gets 0.242³ ≈
            // 0.014, while a bevel turned to the light gets far more.
            const float glint = std::pow(Clamp01(lit - 0.55f) * 2.2f, 3.0f);
            return {0.2f + 0.35f * glint + 0.1f * lit, 0.27f + 0.4f * glint + 0.1f * lit,
                    0.38f + 0.45f * glint + 0.1f * lit, 1};
        }
        case Surface::Hangar: {
            const float k = 0.16f + 0.1f * lit;
            return {k, k, k * 1.05f, 1};
        }
        case Surface::Plating:
        case Surface::Windows: break;
        }
        float tone = part.tone;
        tone *= 0.9f + 0.14f * CellRandom(static_cast<int>(std::floor(cellU)), static_cast<int>(std::floor(cellV)),
                                          seed);                    // plate by plate
        // Seams appear only on the flat interior, so the bevel is not striped.
        if (Fract(cellV) < 0.12f && height > 0.99f) tone *= 0.82f;  // seams between plates
        tone *= 0.96f + 0.08f * FractalNoise(ax * detailScale * 0.3f, uy * detailScale * 0.3f, 3, seed + 7);
        if (part.surface == Surface::Windows) {
            const float row = Fract(uy * detailScale / 2.6f);
            const float column = Fract(ax * detailScale / 2.0f);
            // Window cells are 2.6 pixels tall and 2 wide at magnification 1; the corner where row
            // < 0.45 and column < 0.5 drops to 40% tone.
            if (row < 0.45f && column < 0.5f) tone *= 0.4f;
        }
        // A flat plate gets shade 1. A face turned fully to the light (lit near 1) would reach
        // 1.30 and is capped at 1.18; a face turned away falls to 0.42.
        const float shade = std::min(1.18f, 0.42f + 0.58f * lit / kLightZ);
        const float k = tone * shade;
        return {std::min(1.0f, k * hull.paintRed), std::min(1.0f, k * hull.paintGreen),
                std::min(1.0f, k * hull.paintBlue), 1};
    }
};

Canvas Paint(const HullDesign& hull, const Frame& frame, const PartMap& map, float detailScale, int design)
{
    const int w = map.width;
    const std::vector<float> distance = EdgeDistances(map);
    // Bevel width in subsamples: a rounded rim on every plate.
    const float bevel =
        std::min(3.2f, std::max(1.3f, detailScale * 0.045f)) * kSubsamples * (frame.scale / detailScale);
    std::vector<float> height(distance.size(), 0);
    for (size_t i = 0; i < distance.size(); ++i) {
        if (map.ids[i] < 0) continue;
        const float t = std::min(1.0f, distance[i] / bevel);
        // 1-(1-t)² rises steeply at the rim and is flat where t reaches 1, which rounds the edge;
        // empty subsamples keep height 0.
        height[i] = 1 - (1 - t) * (1 - t);
    }
    // The seed depends only on the design, so every magnification shows the same plates and noise.
    const SurfaceShader shader{hull, detailScale, static_cast<std::uint32_t>(design) * 977u};
    const float samplesPerUnit = frame.scale * kSubsamples;
    const float centre = w / 2.0f;
    const float slope = bevel * 0.8f;
    Canvas canvas(frame.size, frame.size);
    std::vector<Color> sums(static_cast<size_t>(frame.size) * frame.size, Color{0, 0, 0, 0});
    auto heightAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= w) return 0.0f;
        return height[static_cast<size_t>(y) * w + x];
    };
    for (int sy = 0; sy < w; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            const size_t i = static_cast<size_t>(sy) * w + sx;
            if (map.ids[i] < 0) continue;
            // Heights are compared by central differences. Off-map and empty subsamples read 0, so
            // outer rims slope away from the light or towards it.
            const float gx = (heightAt(sx + 1, sy) - heightAt(sx - 1, sy)) * 0.5f * slope;
            const float gy = (heightAt(sx, sy + 1) - heightAt(sx, sy - 1)) * 0.5f * slope;
            const float norm = 1.0f / std::sqrt(gx * gx + gy * gy + 1);
            // This is the dot product of the normal (-gx, -gy, 1)/|…| with the light, floored at 0
            // for faces turned away.
            const float lit = std::max(0.0f, (-gx * kLightX - gy * kLightY + kLightZ) * norm);
            const float ux = (sx + 0.5f - centre) / samplesPerUnit;
            const float uy = (sy + 0.5f - centre) / samplesPerUnit + frame.centreY;
            const Color c = shader.Shade(hull.parts[static_cast<size_t>(map.ids[i])], ux, uy, lit, height[i]);
            Color& sum = sums[static_cast<size_t>(sy / kSubsamples) * frame.size + sx / kSubsamples];
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            sum.a += 1;
        }
    for (size_t i = 0; i < sums.size(); ++i) {
        const Color& s = sums[i];
        // Colour is the mean over covered subsamples and alpha is the covered share, so an edge
        // pixel keeps its full colour at partial alpha.
        if (s.a > 0) canvas.pixels[i] = {s.r / s.a, s.g / s.a, s.b / s.a, s.a / (kSubsamples * kSubsamples)};
    }
    return canvas;
}

// The frame whose picture has as close to `wanted` counted pixels as the grid allows. The
// count grows with the square of the scale, but a straight edge along the grid adds or drops
// a whole row of pixels at once, so after the scale a sub-pixel shift along the ship's axis
// (which keeps it symmetric) and small scale steps close the last gap.
Frame FitFrame(const HullDesign& hull, const Box& bounds, double wanted)
{
    // The tolerance is 0.3% of the wanted count, but at least one pixel: 7.5 for 2500, and 1 for
    // 64.
    const double tolerance = std::max(1.0, wanted * 0.003);
    // The starting scale maps the half-extent to sqrt(wanted) pixels. bestError starts at 1e30, so
    // the first attempt always becomes best.
    Frame best = MakeFrame(
        bounds, std::sqrt(static_cast<float>(wanted)) / std::max(bounds.maxX, (bounds.maxY - bounds.minY) / 2));
    double bestError = 1e30;
    auto attempt = [&](Frame frame) {
        const int count = CountPixels(MapParts(hull, frame), frame.size);
        const double error = std::fabs(count - wanted);
        if (error < bestError) {
            bestError = error;
            best = frame;
        }
        return count;
    };
    float scale = best.scale, low = 0, high = 0;
    for (int step = 0; step < 10 && bestError > tolerance; ++step) {
        const int count = attempt(MakeFrame(bounds, scale));
        if (count < wanted)
            low = scale;
        else
            high = scale;
        // The count grows with the square of the scale, so the scale is multiplied by the square
        // root of the ratio. Example: 900 counted for 841 wanted gives ×0.967. The count is
        // floored at 1 for an empty picture.
        const float proportional = scale * static_cast<float>(std::sqrt(wanted / std::max(1, count)));
        const bool bracketed = low > 0 && high > 0;
        // Once low and high bracket the target, bisection takes over whenever the guess leaves the
        // bracket, and always after the fourth step.
        scale =
            bracketed && (proportional <= low || proportional >= high || step > 3) ? (low + high) / 2 : proportional;
    }
    const Frame fitted = best;
    for (int eighth = 1; eighth < 8 && bestError > tolerance; ++eighth) {
        Frame shifted = fitted;
        // The hull moves along y by eighths of a pixel, which changes how edges meet the grid and
        // keeps the mirror symmetry.
        shifted.centreY += eighth / 8.0f / fitted.scale;
        attempt(shifted);
    }
    for (int nudge = 1; nudge <= 6 && bestError > tolerance; ++nudge)
        for (int sign : {-1, 1}) {
            // The scale is nudged by ±0.2% up to ±1.2% around the current best, keeping its shift.
            // best can change inside this loop, so later nudges start from the newest best.
            Frame nudged = MakeFrame(bounds, best.scale * (1 + sign * 0.002f * nudge));
            nudged.centreY = best.centreY;
            attempt(nudged);
        }
    return best;
}

}  // namespace

// The radius runs linearly from 8 at design 1 to 50 at design 91. Design 46 gives 29, so 841
// wanted pixels.
float TargetShipRadius(int design) { return 8.0f + 42.0f * static_cast<float>(design - 1) / 90.0f; }

ShipPicture RenderShip(int design, float magnification)
{
    const HullDesign hull = DesignShip(design);
    const Box bounds = HullBounds(hull);
    // Fitting is the slow part, and the scenes draw the same designs again.
    static std::map<int, Frame> fitted;
    auto known = fitted.find(design);
    if (known == fitted.end()) {
        const float target = TargetShipRadius(design);
        known = fitted.emplace(design, FitFrame(hull, bounds, static_cast<double>(target) * target)).first;
    }
    const Frame frame = known->second;
    // The fitted centreY is kept, so the picture is the fitted one enlarged, and its size is
    // recomputed for the larger scale.
    const Frame drawn{frame.scale * magnification, frame.centreY, MakeFrame(bounds, frame.scale * magnification).size};
    const PartMap map = MapParts(hull, drawn);
    ShipPicture picture;
    // The unmagnified scale serves as detailScale, so plates, seams and bevels scale with the hull
    // instead of staying pixel-sized.
    picture.canvas = Paint(hull, drawn, map, frame.scale, design);
    // At magnification 1 this equals CountPixels for the fitted frame.
    for (const Color& c : picture.canvas.pixels) picture.countedPixels += c.a * 255.0f >= 0.5f;
    picture.radius = std::sqrt(static_cast<float>(picture.countedPixels));
    return picture;
}

}  // namespace assets
