// A sheet of every ship design (with its hit circle) and every explosion frame, to look at.
#include <cmath>
#include <string>

#include "assets/asset_files.h"
#include "assets/explosions.h"
#include "assets/ship_render.h"
#include "assets/text.h"
#include "assets/writers.h"

namespace assets {

void WriteContactSheet(const std::string& path)
{
    // 91 designs need 7 rows of 13 and 25 frames need 2, so the sheet is 1560 × 1080 pixels.
    constexpr int cell = 120, columns = 13;
    const int shipRows = (kShipDesigns + columns - 1) / columns;
    const int fireRows = (kExplosionFrames + columns - 1) / columns;
    Canvas sheet(cell * columns, cell * (shipRows + fireRows), {0.1f, 0.11f, 0.14f, 1});
    for (int design = 1; design <= kShipDesigns; ++design) {
        const ShipPicture ship = RenderShip(design);
        // Designs count from 1, so design - 1 gives the cell; design 14 starts the second row.
        const int cx = ((design - 1) % columns) * cell + cell / 2, cy = ((design - 1) / columns) * cell + cell / 2;
        // The hit circle, faint, under the ship.
        for (int a = 0; a < 360; a += 2) {
            const float angle = a * 3.14159265f / 180;
            BlendPixel(sheet, cx + static_cast<int>(std::lround(std::cos(angle) * ship.radius)),
                       cy + static_cast<int>(std::lround(std::sin(angle) * ship.radius)), {0.9f, 0.4f, 0.3f, 1}, 0.6f);
        }
        DrawCanvas(sheet, ship.canvas, cx - ship.canvas.width / 2, cy - ship.canvas.height / 2);
        DrawText(sheet, std::to_string(design), cx - cell / 2 + 3, cy - cell / 2 + 3, 1.2f, {0.6f, 0.7f, 0.8f, 1});
    }
    for (int frame = 0; frame < kExplosionFrames; ++frame) {
        // Frames are opaque with black where there is no light, so adding them as light leaves the
        // background unchanged; 100 pixels sits 10 in from each side of a 120 cell.
        const Canvas fire = Resize(ExplosionFrame(frame), 100, 100);
        const int x0 = (frame % columns) * cell + 10, y0 = (shipRows + frame / columns) * cell + 10;
        for (int y = 0; y < fire.height; ++y)
            for (int x = 0; x < fire.width; ++x) AddPixel(sheet, x0 + x, y0 + y, fire.At(x, y), 1);
        DrawText(sheet, std::to_string(frame + 1), x0 - 7, y0 - 7, 1.2f, {0.6f, 0.7f, 0.8f, 1});
    }
    WritePng(path, sheet.width, sheet.height, 3, ToRgb8(sheet));
}

}  // namespace assets
