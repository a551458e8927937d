// The battlefield bounds, view window and screen centre, derived from the display size, and the
// test of the view window.
#include "game/game.h"
#include "platform/display.h"

void FitViewToDisplay()
{
    const int width = platform::DisplayWidth();
    const int height = platform::DisplayHeight();
    arenaMaxX = 2560 - width;
    arenaMaxY = 2048 - height;
    cullTop = static_cast<int>(double(-height) * double(0.2f));
    cullBottom = static_cast<int>(double(height) * double(1.2f));
    cullLeft = static_cast<int>(double(-width) * double(0.2f));
    cullRight = static_cast<int>(double(width) * double(1.2f));
    screenCenterX = width / 2;
    screenCenterY = height / 2;
}

bool InsideViewWindow(float x, float y)
{
    return x > double(cameraX) + cullLeft && x < double(cameraX) + cullRight && y > double(cameraY) + cullTop &&
           y < double(cameraY) + cullBottom;
}
