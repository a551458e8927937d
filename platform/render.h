// The software rasteriser's entry point: one transformed, tinted, blended quad into the back
// buffer. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {
struct Framebuffer;
}

namespace platform::render {

// A drawing copy of some pixels with one texel of border on every side, copied from the
// nearest edge texel, so that bilinear sampling never needs to clamp.
struct Texture {
    const std::uint32_t* origin = nullptr;  // texel (0, 0), inside the border
    int stride = 0;                         // texels per row, border included
    int width = 0;
    int height = 0;
};

// Copies width x height ARGB pixels into storage with the border and points texture at them.
// With premultiply, the colour channels are multiplied by alpha (rounded).
void BuildTexture(const std::uint32_t* argb, int width, int height, bool premultiply,
                  std::vector<std::uint32_t>& storage, Texture& texture);
// Fills the border of a texture whose inside is already written (storage as BuildTexture).
void FillTextureBorder(std::uint32_t* storage, int width, int height);

// What to draw: the straight copy serves mask and solid drawing, the premultiplied copy the
// blending modes. Both have the same size.
struct Source {
    Texture straight;
    Texture premultiplied;
    bool bilinear = false;
};

struct Placement {
    float x, y;              // screen position of the handle
    float handleX, handleY;  // in the source's pixels from its top-left corner
    float rotation;          // degrees, clockwise on screen
    float scaleX, scaleY;
};

struct Paint {
    int red, green, blue;  // 0..255
    float alpha;           // 0..1
    int blend;             // a BlendMode; others draw nothing
};

void DrawQuad(Framebuffer& target, const Source& source, const Placement& placement, const Paint& paint);

}  // namespace platform::render
