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

// Where a picture's texels with alpha above zero lie, as the least and greatest extent of
// their centres along four fixed axes: an octagon, in half texels. A texel of alpha
// zero is zero when premultiplied, so outside the outline every mode but solid leaves the
// screen as it was, and draws skip those pixels.
struct OutlineAxis {
    int a, b;  // the extent of a texel centre (x, y) is a * x + b * y
};
// More axes would clip closer but cost more on every row than they save.
inline constexpr OutlineAxis kOutlineAxes[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
inline constexpr int kOutlineAxisCount = int(sizeof kOutlineAxes / sizeof kOutlineAxes[0]);

struct Outline {
    bool known = false;                                                            // unknown outlines clip nothing
    bool empty = false;                                                            // no texel has alpha
    std::int64_t least[kOutlineAxisCount] = {}, greatest[kOutlineAxisCount] = {};  // in half texels
};

void BuildOutline(const std::uint32_t* argb, int width, int height, Outline& outline);

// Per row of a picture, where its texels are not opaque (alpha below 255). Where a draw at
// full alpha meets only opaque texels, blending over (and masking) is plain copying, which the
// solid kernels do faster.
struct TexelRun {
    int first, last;  // columns; empty when first > last
};
void BuildTranslucentRows(const std::uint32_t* argb, int width, int height, std::vector<TexelRun>& rows);

// What to draw: the straight copy serves mask and solid drawing, the premultiplied copy the
// blending modes. Both have the same size, outline and opacity.
struct Source {
    Texture straight;
    Texture premultiplied;
    bool bilinear = false;
    Outline outline;
    std::vector<TexelRun> translucentRows;  // empty: unknown, treated as translucent everywhere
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
