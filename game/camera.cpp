// The camera follows one ship; the backdrop, drawn first, moves with the world.
#include "game/game.h"
#include "platform/draw.h"

void UpdateCamera(TShip& ship)
{
    cameraX = static_cast<float>(double(ship.x) - screenCenterX);
    cameraY = static_cast<float>(double(ship.y) - screenCenterY);
    if (backgroundQuality == 0) {
        platform::SetScale(2, 2);
    } else if (backgroundQuality == 1) {
        platform::SetScale(5, 5);
    }
    platform::DrawImage(backdropImage, -ship.x, -ship.y);
    platform::SetScale(1, 1);
}
