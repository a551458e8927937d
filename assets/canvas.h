// A floating-point RGBA picture (straight alpha, channels 0..1) and the drawing helpers that
// every generator shares.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assets {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color Mix(Color x, Color y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;

    Canvas() = default;
    Canvas(int w, int h, Color fill = {0, 0, 0, 0}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Color& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// 8-bit interleaved pixels. RGBA output writes every fully transparent pixel as 0x00000000.
std::vector<std::uint8_t> ToRgba8(const Canvas& canvas);
std::vector<std::uint8_t> ToRgb8(const Canvas& canvas);

// Paints colour c with coverage (0..1) over the pixel, "over" compositing with straight alpha.
void BlendPixel(Canvas& canvas, int x, int y, Color c, float coverage);
// Adds c × amount to the pixel's colour (light), leaving alpha alone.
void AddPixel(Canvas& canvas, int x, int y, Color c, float amount);

// Fills every pixel of the box [x0, x1) × [y0, y1) (clipped) by the coverage that
// shape(px, py) returns for the pixel centre (px + 0.5, py + 0.5).
template <typename Shape>
void FillShape(Canvas& canvas, int x0, int y0, int x1, int y1, Color c, Shape shape)
{
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(canvas.width, x1);
    y1 = std::min(canvas.height, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float coverage = shape(x + 0.5f, y + 0.5f);
            if (coverage > 0) BlendPixel(canvas, x, y, c, coverage);
        }
}

// Coverage of a pixel whose centre lies at signed distance d (pixels, negative inside).
inline float EdgeCoverage(float d) { return Clamp01(0.5f - d); }

// Signed distance to a rounded rectangle centred on (cx, cy) with half sizes hx, hy.
inline float RoundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float radius)
{
    const float qx = std::fabs(px - cx) - hx + radius, qy = std::fabs(py - cy) - hy + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from p to the segment a–b.
inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = Clamp01(t);
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

void FillRoundedRect(Canvas& canvas, float x, float y, float w, float h, float radius, Color c);
// A ring of the given width along the inside of the rounded rectangle's edge.
void StrokeRoundedRect(Canvas& canvas, float x, float y, float w, float h, float radius, float width, Color c);
void FillDisc(Canvas& canvas, float cx, float cy, float radius, Color c);
void DrawLine(Canvas& canvas, float ax, float ay, float bx, float by, float width, Color c);
// A soft round glow of light added to the picture, falling off as a Gaussian.
void AddGlow(Canvas& canvas, float cx, float cy, float radius, Color c, float strength);
// Vertical gradient over the whole picture, from top to bottom.
void FillVerticalGradient(Canvas& canvas, Color top, Color bottom);

// Bilinear resampling to a new size.
Canvas Resize(const Canvas& source, int width, int height);
// Composites source over destination centred on (cx, cy), turned clockwise by degrees and
// scaled, sampled bilinearly; colours multiplied by tint.
void DrawCanvasTurned(Canvas& destination, const Canvas& source, float cx, float cy, float degrees, float scale,
                      Color tint = {1, 1, 1, 1});
// Composites source over destination with its top-left corner at (x, y), colours multiplied by tint.
void DrawCanvas(Canvas& destination, const Canvas& source, int x, int y, Color tint = {1, 1, 1, 1});

}  // namespace assets
