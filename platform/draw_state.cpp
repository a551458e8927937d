/*
 * Holds the drawing state in one file-level DrawState. The setters overwrite its fields,
 * CurrentDrawState returns a copy, and ResetDrawState restores the initial values.
 */
#include "platform/draw.h"

namespace platform {

namespace {
constexpr DrawState kInitialState{255, 255, 255, 1.0f, kBlendMask, 0.0f, 1.0f, 1.0f};
DrawState state = kInitialState;
}  // namespace

void SetColor(int red, int green, int blue)
{
    state.red = red;
    state.green = green;
    state.blue = blue;
}
void SetAlpha(float alpha) { state.alpha = alpha; }
void SetBlend(int mode) { state.blend = mode; }
void SetRotation(float degrees) { state.rotation = degrees; }
void SetScale(float sx, float sy)
{
    state.scaleX = sx;
    state.scaleY = sy;
}

DrawState CurrentDrawState() { return state; }
void ResetDrawState() { state = kInitialState; }

}  // namespace platform
