// The message panel and the heads-up frame.
#include <string>

#include "assets/asset_files.h"
#include "assets/canvas.h"
#include "assets/writers.h"

namespace assets {
namespace {

const Color kFrameLight = {0.72f, 0.82f, 0.96f, 0.95f};
const Color kFrameFaint = {0.72f, 0.82f, 0.96f, 0.35f};

// A dark glass panel with a light rim along the edge of a shape, given by its signed distance
// (pixels, negative inside); its fill is see-through.
struct Glass {
    Color top, bottom;
};
// Deep blue for the message panel; the heads-up frame is lighter, so that the pure blue and
// red texts drawn on it still stand out.
const Glass kDeepGlass = {{0.06f, 0.1f, 0.2f, 1}, {0.02f, 0.04f, 0.1f, 1}};
const Glass kGreyGlass = {{0.34f, 0.36f, 0.4f, 1}, {0.24f, 0.26f, 0.3f, 1}};

template <typename Shape>
void DrawPanel(Canvas& canvas, const Glass& glass, float top, float height, float fillAlpha, Shape distance)
{
    for (int py = 0; py < canvas.height; ++py)
        for (int px = 0; px < canvas.width; ++px) {
            const float d = distance(px + 0.5f, py + 0.5f);
            if (d > 1) continue;
            const float t = Clamp01((py - top) / height);
            Color fill = Mix(glass.top, glass.bottom, t);
            fill.a = fillAlpha;
            BlendPixel(canvas, px, py, fill, EdgeCoverage(d));
            BlendPixel(canvas, px, py, kFrameLight, std::min(EdgeCoverage(d), EdgeCoverage(-d - 2)));
            BlendPixel(canvas, px, py, kFrameFaint, std::min(EdgeCoverage(-d - 4), EdgeCoverage(d + 5)));
        }
}

auto RoundedBox(float x, float y, float w, float h, float radius)
{
    return [=](float px, float py) { return RoundedRectDistance(px, py, x + w / 2, y + h / 2, w / 2, h / 2, radius); };
}

}  // namespace

void WriteDialogue(const std::string& root)
{
    // Two lines of text stand on it from 32 to 68 pixels below its top edge.
    constexpr int width = 310, height = 80;
    Canvas canvas(width, height);
    DrawPanel(canvas, kDeepGlass, 1, height - 2, 0.78f, RoundedBox(1, 1, width - 2, height - 2, 10));
    DrawLine(canvas, 18, 22, 120, 22, 1.5f, kFrameLight);
    DrawLine(canvas, 120, 22, 292, 22, 1, kFrameFaint);
    for (int i = 0; i < 3; ++i) FillDisc(canvas, 24 + 8.0f * i, 13, 2.2f, kFrameLight);
    WritePng(AssetPath(root, kUiFolder, "dialogue.png"), width, height, 4, ToRgba8(canvas));
}

void WriteHud(const std::string& root)
{
    // Texts drawn on it: the ship count centred on x 148 at y 38; team rows at y 52 and 67,
    // labels from x 15 and ending at x 283, values from x 85 and x 165.
    constexpr int width = 300, height = 90;
    Canvas canvas(width, height);
    // One outline: the plate under the team rows and a tab above the count, with the four
    // team colours on it.
    const auto plate = RoundedBox(5, 30, 290, 57, 9), tab = RoundedBox(110, 6, 76, 40, 8);
    DrawPanel(canvas, kGreyGlass, 6, 81, 0.8f,
              [&](float px, float py) { return std::min(plate(px, py), tab(px, py)); });
    const Color teams[] = {{1, 1, 1, 1}, {1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.3f, 1}, {0.35f, 0.45f, 1, 1}};
    for (int i = 0; i < 4; ++i) FillDisc(canvas, 127 + 14.0f * i, 17, 3.2f, teams[i]);
    StrokeRoundedRect(canvas, 124, 35, 48, 22, 4, 1, kFrameLight);
    for (float x : {80.0f, 160.0f, 238.0f}) DrawLine(canvas, x, 58, x, 80, 1, kFrameFaint);
    WriteTga(AssetPath(root, kUiFolder, "Hud.tga"), width, height, 4, ToRgba8(canvas));
}

}  // namespace assets
