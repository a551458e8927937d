/*
 * Carries out the shared raster work on Canvas pictures: turning float pixels into 8-bit bytes,
 * compositing single pixels, filling antialiased shapes and copying whole pictures. Shapes are
 * given as a signed distance that EdgeCoverage turns into coverage over about one pixel, and
 * FillShape blends each covered pixel through BlendPixel. BlendPixel mixes colours with straight
 * alpha, while AddPixel and AddGlow add light without touching alpha. Every pixel write checks
 * Contains or clips its box first, so drawing past the edges is cut off. Channels stay unclamped
 * floats until ToRgba8 or ToRgb8 clamp and round them.
 */
#include "assets/canvas.h"

namespace assets {
namespace {

// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which truncates to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

std::vector<std::uint8_t> ToRgba8(const Canvas& canvas)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(canvas.pixels.size() * 4);
    for (const Color& c : canvas.pixels) {
        // The visibility test uses the rounded alpha, so a = 0.001 (0.255 + 0.5 truncates to 0)
        // also has its colour written as zeros.
        const std::uint8_t alpha = ToByte(c.a);
        const bool visible = alpha != 0;
        bytes.push_back(visible ? ToByte(c.r) : 0);
        bytes.push_back(visible ? ToByte(c.g) : 0);
        bytes.push_back(visible ? ToByte(c.b) : 0);
        bytes.push_back(alpha);
    }
    return bytes;
}

std::vector<std::uint8_t> ToRgb8(const Canvas& canvas)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(canvas.pixels.size() * 3);
    // Alpha is dropped and colour is written as stored, without compositing over any background.
    for (const Color& c : canvas.pixels) {
        bytes.push_back(ToByte(c.r));
        bytes.push_back(ToByte(c.g));
        bytes.push_back(ToByte(c.b));
    }
    return bytes;
}

void BlendPixel(Canvas& canvas, int x, int y, Color c, float coverage)
{
    if (!canvas.Contains(x, y)) return;
    Color& d = canvas.At(x, y);
    const float sa = Clamp01(c.a * coverage);
    // Worked example: white at sa = 0.5 over opaque black gives outA = 1, keep = 0.5 and r = 0.5.
    const float outA = sa + d.a * (1.0f - sa);
    // Two transparent inputs would divide by zero below, so the pixel is set to transparent black
    // instead.
    if (outA <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    const float keep = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

void AddPixel(Canvas& canvas, int x, int y, Color c, float amount)
{
    if (!canvas.Contains(x, y)) return;
    Color& d = canvas.At(x, y);
    // Nothing clamps these sums; values above 1 stay until ToByte clamps them.
    d.r += c.r * amount;
    d.g += c.g * amount;
    d.b += c.b * amount;
}

void FillRoundedRect(Canvas& canvas, float x, float y, float w, float h, float radius, Color c)
{
    const float cx = x + w / 2, cy = y + h / 2;
    // The box reaches one pixel before and two past the shape so the antialiased fringe and the
    // truncated far edge are still visited.
    FillShape(canvas, static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 2,
              static_cast<int>(y + h) + 2, c, [&](float px, float py) {
                  return EdgeCoverage(RoundedRectDistance(px, py, cx, cy, w / 2, h / 2, radius));
              });
}

void StrokeRoundedRect(Canvas& canvas, float x, float y, float w, float h, float radius, float width, Color c)
{
    const float cx = x + w / 2, cy = y + h / 2;
    FillShape(canvas, static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 2,
              static_cast<int>(y + h) + 2, c, [&](float px, float py) {
                  const float d = RoundedRectDistance(px, py, cx, cy, w / 2, h / 2, radius);
                  // The first term cuts coverage outside the edge (d > 0), the second inside d =
                  // -width, leaving a band of that width just inside the outline.
                  return std::min(EdgeCoverage(d), EdgeCoverage(-d - width));
              });
}

void FillDisc(Canvas& canvas, float cx, float cy, float radius, Color c)
{
    FillShape(canvas, static_cast<int>(cx - radius) - 1, static_cast<int>(cy - radius) - 1,
              static_cast<int>(cx + radius) + 2, static_cast<int>(cy + radius) + 2, c,
              [&](float px, float py) { return EdgeCoverage(std::hypot(px - cx, py - cy) - radius); });
}

void DrawLine(Canvas& canvas, float ax, float ay, float bx, float by, float width, Color c)
{
    const float pad = width + 2;
    FillShape(canvas, static_cast<int>(std::min(ax, bx) - pad), static_cast<int>(std::min(ay, by) - pad),
              static_cast<int>(std::max(ax, bx) + pad), static_cast<int>(std::max(ay, by) + pad), c,
              [&](float px, float py) { return EdgeCoverage(SegmentDistance(px, py, ax, ay, bx, by) - width / 2); });
}

void AddGlow(Canvas& canvas, float cx, float cy, float radius, Color c, float strength)
{
    // The falloff is exp(-d²/radius²): 0.37 × strength at one radius and 0.0001 × strength at
    // three, so pixels past three radii are not visited.
    const int reach = static_cast<int>(radius * 3) + 1;
    const int x0 = std::max(0, static_cast<int>(cx) - reach),
              x1 = std::min(canvas.width, static_cast<int>(cx) + reach + 1);
    const int y0 = std::max(0, static_cast<int>(cy) - reach),
              y1 = std::min(canvas.height, static_cast<int>(cy) + reach + 1);
    const float inverse = 1.0f / (radius * radius);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float amount = strength * std::exp(-(dx * dx + dy * dy) * inverse);
            if (amount > 1e-4f) AddPixel(canvas, x, y, c, amount);
        }
}

void FillVerticalGradient(Canvas& canvas, Color top, Color bottom)
{
    for (int y = 0; y < canvas.height; ++y) {
        // With height h the last row gets t = 1, so it is exactly bottom; a one-row canvas gets
        // top alone.
        const Color c = Mix(top, bottom, canvas.height > 1 ? static_cast<float>(y) / (canvas.height - 1) : 0);
        for (int x = 0; x < canvas.width; ++x) canvas.At(x, y) = c;
    }
}

Canvas Resize(const Canvas& source, int width, int height)
{
    Canvas out(width, height);
    struct Tap {
        int first, second;
        float weight;
    };
    auto taps = [](int from, int to) {
        std::vector<Tap> result(static_cast<size_t>(to));
        const float step = static_cast<float>(from) / to;
        for (int i = 0; i < to; ++i) {
            // Pixel centres are aligned between sizes. From 320 to 1280 columns step is 0.25:
            // column 3 samples 0.375, column 0 gives -0.375 clamped to 0, and column 1279 gives
            // 319.375.
            const float f = std::max(0.0f, (i + 0.5f) * step - 0.5f);
            const int first = std::min(static_cast<int>(f), from - 1);
            // The second tap is clamped to the last pixel, so the picture edge repeats rather than
            // reading outside.
            result[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), f - first};
        }
        return result;
    };
    const std::vector<Tap> columns = taps(source.width, width), rows = taps(source.height, height);
    for (int y = 0; y < height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Tap& column = columns[static_cast<size_t>(x)];
            const Color top =
                Mix(source.At(column.first, row.first), source.At(column.second, row.first), column.weight);
            const Color bottom =
                Mix(source.At(column.first, row.second), source.At(column.second, row.second), column.weight);
            // Alpha is interpolated the same as the colours, not premultiplied, so transparent
            // pixels can pull their stored colour into neighbours.
            out.At(x, y) = Mix(top, bottom, row.weight);
        }
    }
    return out;
}

void DrawCanvasTurned(Canvas& destination, const Canvas& source, float cx, float cy, float degrees, float scale,
                      Color tint)
{
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    // 0.75 × scale × the larger side exceeds half the diagonal of a square source, so every turned
    // corner lands inside the scanned box.
    const float reach = 0.75f * scale * std::max(source.width, source.height);
    const float half = 0.5f;
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
        for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
            if (!destination.Contains(x, y)) continue;
            // Back from the screen to the source picture: undo the turn, then the scale.
            const float dx = x + half - cx, dy = y + half - cy;
            // Each screen pixel is mapped back through the inverse turn and scale to source
            // coordinates measured between pixel centres.
            const float sx = (dx * c + dy * s) / scale + source.width * half - half;
            const float sy = (-dx * s + dy * c) / scale + source.height * half - half;
            // Points up to one pixel beyond the source still reach a neighbouring texel, giving a
            // soft edge.
            if (sx < -1 || sy < -1 || sx > source.width || sy > source.height) continue;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float tx = sx - x0, ty = sy - y0;
            Color sum{0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int px = x0 + i, py = y0 + j;
                    if (!source.Contains(px, py)) continue;
                    const Color& p = source.At(px, py);
                    // Each bilinear weight is scaled by that texel's alpha, so colour is averaged
                    // only over opaque texels and transparent ones add no colour.
                    const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty) * p.a;
                    sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + w};
                }
            // sum.a is the interpolated source alpha, used below as coverage after dividing the
            // colour back out.
            if (sum.a <= 0) continue;
            BlendPixel(destination, x, y,
                       {sum.r / sum.a * tint.r, sum.g / sum.a * tint.g, sum.b / sum.a * tint.b, tint.a}, sum.a);
        }
}

void DrawCanvas(Canvas& destination, const Canvas& source, int x, int y, Color tint)
{
    for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx) {
            const Color& s = source.At(sx, sy);
            if (s.a <= 0) continue;
            // The source alpha becomes coverage and tint.a multiplies it in BlendPixel; placement
            // is whole pixels, with no resampling.
            BlendPixel(destination, x + sx, y + sy, {s.r * tint.r, s.g * tint.g, s.b * tint.b, tint.a}, s.a);
        }
}

}  // namespace assets
