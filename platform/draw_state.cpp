#include "platform/draw.h"

namespace platform {

namespace {
constexpr DrawState kInitialState{255, 255, 255, 1.0f, kBlendMask, 0.0f, 1.0f, 1.0f};
DrawState gState = kInitialState;
}  // namespace

void SetColor(int red, int green, int blue)
{
    gState.red = red;
    gState.green = green;
    gState.blue = blue;
}
void SetAlpha(float alpha) { gState.alpha = alpha; }
void SetBlend(int mode) { gState.blend = mode; }
void SetRotation(float degrees) { gState.rotation = degrees; }
void SetScale(float sx, float sy)
{
    gState.scaleX = sx;
    gState.scaleY = sy;
}

DrawState CurrentDrawState() { return gState; }
void ResetDrawState() { gState = kInitialState; }

}  // namespace platform
