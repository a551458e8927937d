// The per-pixel arithmetic of the rasteriser, one pixel at a time. Every vector kernel computes
// exactly these integers, so every path gives the same picture. Internal to the renderer.
//
// Texel coordinates are 16.16 fixed point. Pixels are packed ARGB; the destination's top byte
// is always 0.
#pragma once
#include <cstdint>

namespace platform::render {

// Multipliers for the four channels of a sampled texel, 0..256 (256 keeps the value).
struct Tint {
    std::uint16_t alpha, red, green, blue;
};

// The texels of one source copy, and one run of destination pixels with its texel steps.
struct SpanTexels {
    const std::uint32_t* origin;  // texel (0, 0); one texel of border on every side
    int stride;
};
struct Span {
    std::uint32_t* destination;
    int count;
    std::int32_t u, v;          // texel coordinate of the first pixel's centre
    std::int32_t stepU, stepV;  // per pixel to the right
};

namespace pixel {

inline std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

inline std::uint32_t SampleNearest(const SpanTexels& texels, std::int32_t u, std::int32_t v)
{
    return texels.origin[(v >> 16) * texels.stride + (u >> 16)];
}

// (a * (256 - f) + b * f + 128) >> 8 per channel.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t c = (Channel(a, shift) * (256 - f) + Channel(b, shift) * f + 128) >> 8;
        result |= c << shift;
    }
    return result;
}

// Texel centres lie at half-texel positions; the weights have 8 bits of fraction. Columns
// first, so that a row of column mixes can serve a whole unrotated span.
inline std::uint32_t SampleBilinear(const SpanTexels& texels, std::int32_t u, std::int32_t v)
{
    std::int32_t su = u - 0x8000, sv = v - 0x8000;
    std::uint32_t fx = (su >> 8) & 0xFF, fy = (sv >> 8) & 0xFF;
    const std::uint32_t* p = texels.origin + (sv >> 16) * texels.stride + (su >> 16);
    std::uint32_t left = Lerp(p[0], p[texels.stride], fy);
    std::uint32_t right = Lerp(p[1], p[texels.stride + 1], fy);
    return Lerp(left, right, fx);
}

inline std::uint32_t Scale(std::uint32_t channel, std::uint32_t factor) { return (channel * factor + 128) >> 8; }

inline std::uint32_t ApplyTint(std::uint32_t argb, const Tint& tint)
{
    return Scale(Channel(argb, 24), tint.alpha) << 24 | Scale(Channel(argb, 16), tint.red) << 16 |
           Scale(Channel(argb, 8), tint.green) << 8 | Scale(Channel(argb, 0), tint.blue);
}

inline std::uint32_t Saturate(std::uint32_t c) { return c > 255 ? 255 : c; }

// Source over destination; src is premultiplied.
inline std::uint32_t BlendAlpha(std::uint32_t dst, std::uint32_t src)
{
    std::uint32_t keep = 255 - Channel(src, 24), result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= Saturate(Channel(src, shift) + ((Channel(dst, shift) * keep + 255) >> 8)) << shift;
    }
    return result;
}

inline std::uint32_t BlendLight(std::uint32_t dst, std::uint32_t src)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) result |= Saturate(Channel(dst, shift) + Channel(src, shift)) << shift;
    return result;
}

// The destination times the source colour, faded towards "unchanged" by the source's
// transparency; src is premultiplied.
inline std::uint32_t BlendMultiply(std::uint32_t dst, std::uint32_t src)
{
    std::uint32_t keep = 255 - Channel(src, 24), result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= ((Channel(dst, shift) * (keep + Channel(src, shift)) + 255) >> 8) << shift;
    }
    return result;
}

// src is straight (not premultiplied).
inline std::uint32_t BlendMask(std::uint32_t dst, std::uint32_t src)
{
    return Channel(src, 24) >= 128 ? src & 0xFFFFFF : dst;
}
inline std::uint32_t BlendSolid(std::uint32_t, std::uint32_t src) { return src & 0xFFFFFF; }

}  // namespace pixel
}  // namespace platform::render
