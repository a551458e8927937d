// The ship designs and the laser bolt.
#include <cmath>
#include <string>

#include "assets/asset_files.h"
#include "assets/ship_render.h"
#include "assets/writers.h"

namespace assets {

void WriteShips(const std::string& root)
{
    for (int design = 1; design <= kShipDesigns; ++design) {
        const ShipPicture picture = RenderShip(design);
        const Canvas& c = picture.canvas;
        WritePng(AssetPath(root, kShipsFolder, std::to_string(design) + ".png"), c.width, c.height, 4, ToRgba8(c));
    }
}

// A white bolt, nose up, brightest along its core and at its head; the team colour tints it.
Canvas LaserPicture()
{
    constexpr int width = 7, height = 22;
    Canvas canvas(width, height);
    const float cx = width / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f - cx, py = y + 0.5f;
            const float along = py / height;  // 0 at the head, 1 at the tail
            const float halfWidth = 0.9f + 1.4f * std::sin(3.14159265f * std::sqrt(along)) * (1 - 0.5f * along);
            const float across = std::fabs(px) / (halfWidth + 0.8f);
            const float ends = std::min(1.0f, py / 2.5f) * std::min(1.0f, (height - py) / 6.0f);
            const float glow = std::exp(-across * across * 3.2f) * ends;
            const float core = std::exp(-px * px * 1.6f) * ends;
            const float alpha = Clamp01(glow * 0.75f + core * 0.6f);
            if (alpha * 255 < 0.5f) continue;
            const float white = Clamp01(0.8f + 0.2f * core);
            canvas.At(x, y) = {white, white, white, alpha};
        }
    return canvas;
}

void WriteLaser(const std::string& root)
{
    const Canvas laser = LaserPicture();
    WritePng(AssetPath(root, kWeaponsFolder, "whiteLaser.png"), laser.width, laser.height, 4, ToRgba8(laser));
}

}  // namespace assets
