// The title menu's background: 320 × 240, drawn at scale 2.5 to fill the 800 × 600 screen.
// The menu's items stand on its left (x 20 to about 160, y 104 to 220) and its help panel
// at the bottom right, so both places are kept dark and calm.
#include "assets/asset_files.h"
#include "assets/logo.h"
#include "assets/ship_render.h"
#include "assets/space.h"
#include "assets/writers.h"

namespace assets {
namespace {

constexpr int kWidth = 320, kHeight = 240;

Canvas TitlePicture()
{
    NebulaStyle gas;
    gas.primary = {0.16f, 0.2f, 0.55f, 1};
    gas.secondary = {0.45f, 0.12f, 0.45f, 1};
    gas.highlight = {0.75f, 0.8f, 1.0f, 1};
    gas.frequency = 2.2f;
    gas.coverage = 0.6f;
    gas.brightness = 0.9f;
    gas.bandAngle = -0.6f;
    gas.bandOffset = -0.05f;
    gas.bandWidth = 0.3f;
    gas.bandStrength = 0.8f;
    gas.seed = 4711;
    Canvas canvas = RenderNebula(gas, kWidth, kHeight);
    StarfieldStyle stars;
    stars.count = 420;
    stars.heroStars = 2;
    stars.seed = 99;
    AddStars(canvas, stars);
    DrawPlanet(canvas,
               {268, 172, 78, {0.42f, 0.4f, 0.26f, 1}, {0.1f, 0.22f, 0.42f, 1}, {0.45f, 0.65f, 1.0f, 1}, -2.4f, 5});
    // A small squadron climbing away from the planet.
    struct Flyer {
        int design;
        float x, y, magnification;
    };
    const Flyer squadron[] = {{72, 206, 104, 0.5f}, {18, 178, 124, 0.6f}, {22, 232, 130, 0.6f}, {9, 196, 146, 0.6f}};
    for (const Flyer& f : squadron)
        DrawCanvasTurned(canvas, RenderShip(f.design, f.magnification).canvas, f.x, f.y, -32, 1,
                         {0.9f, 0.92f, 1.0f, 1});
    // Calm the places where the menu writes.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float menu = SmoothStep(175, 135, static_cast<float>(x)) * SmoothStep(88, 100, static_cast<float>(y));
            const float help =
                SmoothStep(150, 170, static_cast<float>(x)) * SmoothStep(180, 192, static_cast<float>(y));
            const float dim = 1 - 0.75f * std::max(menu, help);
            Color& c = canvas.At(x, y);
            c = {std::max(0.012f, c.r * dim), std::max(0.012f, c.g * dim), std::max(0.02f, c.b * dim), 1};
        }
    DrawLogo(canvas, kWidth / 2.0f, 12, 5);
    return canvas;
}

}  // namespace

void WriteTitle(const std::string& root)
{
    const Canvas title = TitlePicture();
    WritePng(AssetPath(root, kUiFolder, "TavrennTitle.png"), title.width, title.height, 4, ToRgba8(title));
}

}  // namespace assets
