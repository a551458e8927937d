// The 2D drawing state and drawing into the back buffer. The state is global and stays
// until changed.
#pragma once
#include <string_view>

#include "platform/render/blend_mode.h"  // the modes SetBlend takes

namespace platform {

void SetColor(int red, int green, int blue);  // 0..255 each, multiplies the image
void SetAlpha(float alpha);                   // 0..1, multiplies the image's alpha
void SetBlend(int mode);
void SetRotation(float degrees);  // clockwise on screen
void SetScale(float sx, float sy);

struct DrawState {
    int red, green, blue;
    float alpha;
    int blend;
    float rotation;
    float scaleX, scaleY;
};
DrawState CurrentDrawState();
// Blend mask, colour white, alpha 1, rotation 0, scale 1.
void ResetDrawState();

// Draws frame 0 of the image at (x, y) about its handle, rotated, scaled and tinted.
// Handle 0 (an image that did not load) draws nothing.
void DrawImage(int image, float x, float y);

// Text in the built-in 8 x 16 font (characters 32..127; others skipped), transformed and
// blended like an image whose handle is its top-left corner.
void DrawText(std::string_view text, float x, float y);
int TextWidth(std::string_view text);   // 8 per character, whatever the scale
int TextHeight(std::string_view text);  // 16

}  // namespace platform
