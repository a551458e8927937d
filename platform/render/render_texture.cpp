/*
 * Builds a texture whose pixels sit inside a one-texel border that repeats their edge pixels,
 * optionally premultiplying each ARGB colour by its alpha: BuildTexture copies the rows into the
 * interior, then FillTextureBorder fills the border.
 */
#include <cstring>

#include "render.h"

namespace platform::render {

namespace {

std::uint32_t Premultiply(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    // Rounds c * a / 255 to nearest: c = 200 and a = 128 give (25600 + 127) / 255 = 100; fully
    // opaque pixels skip this and stay as they are.
    auto scaled = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scaled((argb >> 16) & 0xFF) << 16 | scaled((argb >> 8) & 0xFF) << 8 | scaled(argb & 0xFF);
}

}  // namespace

void FillTextureBorder(std::uint32_t* storage, int width, int height)
{
    int stride = width + 2;
    for (int y = 1; y <= height; ++y) {
        std::uint32_t* row = storage + std::size_t(y) * stride;
        row[0] = row[1];
        row[width + 1] = row[width];
    }
    // The top and bottom rows are copied whole after the side columns, so the four corners take
    // the corner pixels too.
    std::memcpy(storage, storage + stride, sizeof(std::uint32_t) * stride);
    std::memcpy(storage + std::size_t(height + 1) * stride, storage + std::size_t(height) * stride,
                sizeof(std::uint32_t) * stride);
}

void BuildTexture(const std::uint32_t* argb, int width, int height, bool premultiply,
                  std::vector<std::uint32_t>& storage, Texture& texture)
{
    int stride = width + 2;
    storage.resize(std::size_t(stride) * (height + 2));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = argb + std::size_t(y) * width;
        std::uint32_t* to = storage.data() + std::size_t(y + 1) * stride + 1;
        if (premultiply) {
            for (int x = 0; x < width; ++x) to[x] = Premultiply(from[x]);
        } else {
            std::memcpy(to, from, sizeof(std::uint32_t) * width);
        }
    }
    FillTextureBorder(storage.data(), width, height);
    // The texture points into storage at the first interior texel with stride width + 2, so
    // storage must not be resized while the texture is in use.
    texture = Texture{storage.data() + stride + 1, stride, width, height};
}

}  // namespace platform::render
