// A slow, plain reference rasteriser for the renderer tests: every screen pixel is mapped back
// to the image on its own, with the rounding rules the renderer promises:
//   - texel coordinates are 16.16 fixed point, anchored at screen pixel (0, 0)'s centre and
//     stepped by the rounded inverse of rotation and scale;
//   - a pixel is covered when its coordinate lies inside the image;
//   - bilinear weights have 8 bits, columns first, edges clamped;
//   - colour and alpha scale each channel by a factor out of 256.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace reference {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // ARGB
    std::uint32_t At(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[std::size_t(y) * width + x];
    }
};

struct Draw {
    float x, y, handleX, handleY, rotation, scaleX, scaleY;
    int red, green, blue;
    float alpha;
    int blend;
    bool bilinear;
    bool colourKey;  // the image has no alpha and was loaded with colour keying
};

struct Rgba {
    int c[4];  // red, green, blue, alpha
};

inline Rgba Unpack(std::uint32_t p)
{
    return Rgba{{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)}};
}

inline Rgba Texel(const Picture& image, int x, int y, const Draw& d, bool premultiplied)
{
    Rgba t = Unpack(image.At(x, y));
    if (d.colourKey && image.At(x, y) == 0xFF000000u) t = Rgba{{0, 0, 0, 0}};
    if (premultiplied) {
        for (int i = 0; i < 3; ++i) t.c[i] = (t.c[i] * t.c[3] + 127) / 255;
    }
    return t;
}

inline Rgba Mix(const Rgba& a, const Rgba& b, int weight)
{
    Rgba r;
    for (int i = 0; i < 4; ++i) r.c[i] = (a.c[i] * (256 - weight) + b.c[i] * weight + 128) >> 8;
    return r;
}

inline void Trig(float degrees, double& s, double& c)
{
    double d = std::fmod(double(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0 || d == 90 || d == 180 || d == 270) {
        static constexpr int kSine[] = {0, 1, 0, -1}, kCosine[] = {1, 0, -1, 0};
        s = kSine[int(d / 90)];
        c = kCosine[int(d / 90)];
    } else {
        s = std::sin(d * (std::numbers::pi / 180.0));
        c = std::cos(d * (std::numbers::pi / 180.0));
    }
}

inline std::int64_t Fixed(double v) { return std::llround(v * 65536.0); }

// Draws image onto screen (0x00RRGGBB) as the renderer must.
inline void DrawImage(std::vector<std::uint32_t>& screen, int width, int height, const Picture& image, const Draw& d)
{
    double s, c;
    Trig(d.rotation, s, c);
    double sx = d.scaleX, sy = d.scaleY;
    std::int64_t u00 = Fixed((c * (0.5 - d.x) + s * (0.5 - d.y)) / sx + d.handleX);
    std::int64_t v00 = Fixed((c * (0.5 - d.y) - s * (0.5 - d.x)) / sy + d.handleY);
    std::int64_t uX = Fixed(c / sx), uY = Fixed(s / sx), vX = Fixed(-s / sy), vY = Fixed(c / sy);

    bool straight = d.blend == 1 || d.blend == 2;
    int alpha = int(std::lround(std::clamp(d.alpha, 0.0f, 1.0f) * 255.0));
    int colour[3] = {d.red, d.green, d.blue};
    int factor[4];
    for (int i = 0; i < 3; ++i) {
        factor[i] = straight ? (colour[i] * 256 + 127) / 255 : (colour[i] * alpha * 256 + 32512) / 65025;
    }
    factor[3] = (alpha * 256 + 127) / 255;

    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            std::int64_t u = u00 + px * uX + py * uY, v = v00 + px * vX + py * vY;
            if (u < 0 || v < 0 || u >= (std::int64_t(image.width) << 16) || v >= (std::int64_t(image.height) << 16)) {
                continue;
            }
            Rgba t;
            if (d.bilinear) {
                std::int64_t su = u - 32768, sv = v - 32768;
                int tx = int(std::floor(su / 65536.0)), ty = int(std::floor(sv / 65536.0));
                int fx = int((su - std::int64_t(tx) * 65536) >> 8), fy = int((sv - std::int64_t(ty) * 65536) >> 8);
                Rgba left = Mix(Texel(image, tx, ty, d, !straight), Texel(image, tx, ty + 1, d, !straight), fy);
                Rgba right =
                    Mix(Texel(image, tx + 1, ty, d, !straight), Texel(image, tx + 1, ty + 1, d, !straight), fy);
                t = Mix(left, right, fx);
            } else {
                t = Texel(image, int(u >> 16), int(v >> 16), d, !straight);
            }
            for (int i = 0; i < 4; ++i) t.c[i] = (t.c[i] * factor[i] + 128) >> 8;

            std::uint32_t& out = screen[std::size_t(py) * width + px];
            Rgba dst = Unpack(out);
            int result[3];
            for (int i = 0; i < 3; ++i) {
                int a = t.c[3], sc = t.c[i], dc = dst.c[i];
                switch (d.blend) {
                case 1: result[i] = a >= 128 ? sc : dc; break;
                case 2: result[i] = sc; break;
                case 3: result[i] = std::min(255, sc + ((dc * (255 - a) + 255) >> 8)); break;
                case 4: result[i] = std::min(255, sc + dc); break;
                default: result[i] = (dc * (255 - a + sc) + 255) >> 8; break;
                }
            }
            out = std::uint32_t(result[0]) << 16 | std::uint32_t(result[1]) << 8 | std::uint32_t(result[2]);
        }
    }
}

}  // namespace reference
