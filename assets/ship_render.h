// Ship pictures: each design drawn so that its counted pixels (those not 0x00000000) give
// the hit radius that the design number calls for.
#pragma once
#include "assets/canvas.h"

namespace assets {

struct ShipPicture {
    Canvas canvas;
    int countedPixels = 0;  // pixels with any non-zero byte once written
    float radius = 0;       // square root of countedPixels
};

// The hit radius design 1..91 aims at: 8 for the smallest fighter up to 50 for the largest ship.
float TargetShipRadius(int design);

// Draws a design nose up. magnification > 1 draws the same picture larger (splash screens);
// only the picture at 1 has the counted radius.
ShipPicture RenderShip(int design, float magnification = 1);

}  // namespace assets
