// The message panel and the heads-up frame.
#include <string>

#include "assets/asset_files.h"
#include "assets/canvas.h"
#include "assets/writers.h"

namespace assets {
namespace {

const Color kFrameLight = {0.72f, 0.82f, 0.96f, 0.95f};
const Color kFrameFaint = {0.72f, 0.82f, 0.96f, 0.35f};

// A dark glass panel with a light rim; its fill is see-through.
void DrawPanel(Canvas& canvas, float x, float y, float w, float h, float radius, float fillAlpha) {
    Canvas fill(canvas.width, canvas.height);
    FillRoundedRect(fill, x, y, w, h, radius, {1, 1, 1, 1});
    for (int py = 0; py < canvas.height; ++py)
        for (int px = 0; px < canvas.width; ++px) {
            const float coverage = fill.At(px, py).a;
            if (coverage <= 0) continue;
            const float t = Clamp01((py - y) / h);
            BlendPixel(canvas, px, py, Mix({0.06f, 0.1f, 0.2f, fillAlpha}, {0.02f, 0.04f, 0.1f, fillAlpha}, t), coverage);
        }
    StrokeRoundedRect(canvas, x, y, w, h, radius, 2, kFrameLight);
    StrokeRoundedRect(canvas, x + 4, y + 4, w - 8, h - 8, std::max(1.0f, radius - 4), 1, kFrameFaint);
}

}  // namespace

void WriteDialogue(const std::string& root) {
    // Two lines of text stand on it from 32 to 68 pixels below its top edge.
    constexpr int width = 310, height = 80;
    Canvas canvas(width, height);
    DrawPanel(canvas, 1, 1, width - 2, height - 2, 10, 0.78f);
    DrawLine(canvas, 18, 22, 120, 22, 1.5f, kFrameLight);
    DrawLine(canvas, 120, 22, 292, 22, 1, kFrameFaint);
    for (int i = 0; i < 3; ++i) FillDisc(canvas, 24 + 8.0f * i, 13, 2.2f, kFrameLight);
    WritePng(AssetPath(root, kUiFolder, "dialogue.png"), width, height, 4, ToRgba8(canvas));
}

void WriteHud(const std::string& root) {
    // Texts drawn on it: the ship count centred on x 148 at y 38; team rows at y 52 and 67,
    // labels from x 15 and ending at x 283, values from x 85 and x 165.
    constexpr int width = 300, height = 90;
    Canvas canvas(width, height);
    DrawPanel(canvas, 5, 30, 290, 57, 9, 0.72f);
    // The tab above the count carries the four team colours.
    DrawPanel(canvas, 110, 6, 76, 30, 8, 0.8f);
    FillRoundedRect(canvas, 112, 29, 72, 6, 1, {0.06f, 0.1f, 0.2f, 0.8f});
    const Color teams[] = {{1, 1, 1, 1}, {1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.3f, 1}, {0.35f, 0.45f, 1, 1}};
    for (int i = 0; i < 4; ++i) FillDisc(canvas, 127 + 14.0f * i, 17, 3.2f, teams[i]);
    StrokeRoundedRect(canvas, 124, 35, 48, 22, 4, 1, kFrameLight);
    for (float x : {80.0f, 160.0f, 238.0f}) DrawLine(canvas, x, 62, x, 80, 1, kFrameFaint);
    DrawLine(canvas, 14, 66.5f, 120, 66.5f, 1, kFrameFaint);
    DrawLine(canvas, 176, 66.5f, 286, 66.5f, 1, kFrameFaint);
    WriteTga(AssetPath(root, kUiFolder, "Hud.tga"), width, height, 4, ToRgba8(canvas));
}

}  // namespace assets
