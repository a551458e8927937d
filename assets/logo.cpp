/*
 * Draws the two-line logo with letters that DrawMetalLine paints pixel by pixel from the text
 * shape's signed distance. Each pixel gets blue glow added outside, then a dark rim blended, then
 * gradient metal blended inside, so this order builds the layers. DrawLogo sizes and places the
 * second line from the first and returns the bottom edge.
 */
#include "assets/logo.h"

#include <cmath>

#include "assets/text.h"

namespace assets {
namespace {

constexpr const char* kFirstLine = "Tavrenn";
constexpr const char* kSecondLine = "5 Orlemar";

void DrawMetalLine(Canvas& canvas, const char* text, float centreX, float top, float cell)
{
    // The line is centred by shifting its left edge back half its measured width.
    const TextShape shape(text, centreX - TextWidth(text, cell) / 2, top, cell, 0.5f);
    const float glowReach = cell * 2.2f;
    const int x0 = static_cast<int>(shape.Left() - glowReach), x1 = static_cast<int>(shape.Right() + glowReach) + 1;
    const int y0 = static_cast<int>(shape.Top() - glowReach), y1 = static_cast<int>(shape.Bottom() + glowReach) + 1;
    const float capTop = top, capBottom = top + CapHeight(cell);
    for (int y = std::max(0, y0); y < std::min(canvas.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x1); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = shape.Distance(px, py);
            if (d > glowReach) continue;
            // Blue glow around the letters, then a dark rim, then the metal.
            const float glow = std::exp(-std::max(0.0f, d) / (cell * 0.7f)) * 0.55f;
            // Scaling glow by (1 - red) keeps already bright pixels from gaining much more light.
            AddPixel(canvas, x, y, {0.25f, 0.45f, 1.0f, 1}, glow * (1 - canvas.At(x, y).r));
            const float rimWidth = std::max(1.0f, cell * 0.28f);
            // Coverage reaches rimWidth beyond the letter edge, leaving a dark band the metal
            // below does not cover.
            BlendPixel(canvas, x, y, {0.02f, 0.03f, 0.08f, 1}, EdgeCoverage(d - rimWidth));
            // t runs 0 to 1 from cap top to cap bottom, so the horizon sits at half cap height.
            const float t = Clamp01((py - capTop) / (capBottom - capTop));
            // Bright sky above a horizon line, dark metal below it, as polished chrome does.
            Color metal = t < 0.5f ? Mix({1.0f, 1.0f, 1.0f, 1}, {0.72f, 0.82f, 0.98f, 1}, t * 2)
                                   : Mix({0.35f, 0.42f, 0.62f, 1}, {0.95f, 0.85f, 0.6f, 1}, (t - 0.5f) * 2);
            // Metal darkens to 75% at the edge and reaches full brightness 0.35 cells inside.
            const float bevel = Clamp01(-d / (cell * 0.35f));
            metal = Scaled(metal, 0.75f + 0.25f * bevel);
            BlendPixel(canvas, x, y, metal, EdgeCoverage(d));
        }
}

}  // namespace

float DrawLogo(Canvas& canvas, float centreX, float top, float size)
{
    DrawMetalLine(canvas, kFirstLine, centreX, top, size);
    // With size 40 the second line uses cell 24.8 and starts 64 pixels below the first line's cap
    // height.
    const float second = size * 0.62f;
    const float secondTop = top + CapHeight(size) + size * 1.6f;
    DrawMetalLine(canvas, kSecondLine, centreX, secondTop, second);
    return secondTop + CapHeight(second);
}

}  // namespace assets
