// Drawing one quad: the screen pixels whose centres fall inside the transformed source are
// found row by row from the inverse mapping, in exact 16.16 fixed point, so neighbouring
// pictures and every kernel set agree on which pixels a draw covers.
#include <algorithm>
#include <cmath>

#include "platform/draw.h"
#include "platform/framebuffer.h"
#include "platform/render.h"
#include "platform/render_kernels.h"

namespace platform::render {

namespace {

constexpr double kOne = 65536.0;  // 1.0 in 16.16

struct Mapping {
    int left, top, right, bottom;         // the pixels to consider, clipped to the screen
    std::int64_t u, v;                    // texel coordinate of pixel (0, 0)'s centre
    std::int64_t uPerX, vPerX, uPerY, vPerY;
    std::int64_t width, height;           // the source in 16.16
};

// Whole turns and quarter turns are exact, so such draws do not smear by rounding.
void SinCos(float degrees, double& sine, double& cosine) {
    double d = std::fmod(double(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) sine = 0, cosine = 1;
    else if (d == 90.0) sine = 1, cosine = 0;
    else if (d == 180.0) sine = 0, cosine = -1;
    else if (d == 270.0) sine = -1, cosine = 0;
    else {
        double radians = d * (3.14159265358979323846 / 180.0);
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
}

bool ToFixed(double value, double limit, std::int64_t& fixed) {
    if (!std::isfinite(value) || std::fabs(value) > limit) return false;
    fixed = std::llround(value * kOne);
    return true;
}

bool MapQuad(const Framebuffer& target, const Texture& texture, const Placement& p, Mapping& m) {
    double sine, cosine;
    SinCos(p.rotation, sine, cosine);
    double sx = p.scaleX, sy = p.scaleY;
    double x = p.x, y = p.y;

    // Bounding box of the four corners on screen, one pixel wider for rounding.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        double ax = ((corner & 1 ? texture.width : 0) - double(p.handleX)) * sx;
        double ay = ((corner & 2 ? texture.height : 0) - double(p.handleY)) * sy;
        double cx = x + cosine * ax - sine * ay;
        double cy = y + sine * ax + cosine * ay;
        minX = std::min(minX, cx), maxX = std::max(maxX, cx);
        minY = std::min(minY, cy), maxY = std::max(maxY, cy);
    }
    if (!(minX < target.width + 1.0 && maxX > -1.0 && minY < target.height + 1.0 && maxY > -1.0)) return false;
    m.left = int(std::max(0.0, std::floor(minX) - 1));
    m.right = int(std::min(double(target.width), std::ceil(maxX) + 1));
    m.top = int(std::max(0.0, std::floor(minY) - 1));
    m.bottom = int(std::min(double(target.height), std::ceil(maxY) + 1));
    if (m.left >= m.right || m.top >= m.bottom) return false;

    // Screen to source: unrotate, unscale, then move to the handle. Steps of more than 16384
    // texels per pixel (scales below 1/16384) would overflow the kernels' coordinates.
    constexpr double kStepLimit = 16384.0;
    if (!ToFixed(cosine / sx, kStepLimit, m.uPerX) || !ToFixed(sine / sx, kStepLimit, m.uPerY) ||
        !ToFixed(-sine / sy, kStepLimit, m.vPerX) || !ToFixed(cosine / sy, kStepLimit, m.vPerY)) {
        return false;
    }
    // Anchored at the screen's origin, so that a pixel's texel does not depend on the box.
    double dx = 0.5 - x, dy = 0.5 - y;
    constexpr double kCoordinateLimit = 1e12;
    if (!ToFixed((cosine * dx + sine * dy) / sx + double(p.handleX), kCoordinateLimit, m.u) ||
        !ToFixed((cosine * dy - sine * dx) / sy + double(p.handleY), kCoordinateLimit, m.v)) {
        return false;
    }
    m.width = std::int64_t(texture.width) << 16;
    m.height = std::int64_t(texture.height) << 16;
    return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// floor((a + y * b) / d) for y = 0, 1, 2, ..., stepped without dividing (d > 0).
class FloorSteps {
public:
    FloorSteps() = default;
    FloorSteps(std::int64_t a, std::int64_t b, std::int64_t d)
        : d_(d), q_(FloorDiv(a, d)), r_(a - q_ * d), stepQ_(FloorDiv(b, d)), stepR_(b - stepQ_ * d) {}
    std::int64_t Value() const { return q_; }
    void Advance() {
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= d_) r_ -= d_, ++q_;
    }

private:
    std::int64_t d_ = 1, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

// Along each row y of the box, the pixels k (from its left side) whose texel coordinate
// w = start + y * perY + k * perX satisfies 0 <= w < limit: [First, Last), exact, row by row.
class RowCoverage {
public:
    RowCoverage(std::int64_t start, std::int64_t perX, std::int64_t perY, std::int64_t limit)
        : start_(start), perX_(perX), perY_(perY), limit_(limit) {
        if (perX > 0) {  // enters at w = 0, leaves at w = limit: k >= ceil((level - w) / perX)
            enter_ = FloorSteps(perX - 1 - start, -perY, perX);
            leave_ = FloorSteps(limit + perX - 1 - start, -perY, perX);
        } else if (perX < 0) {  // enters below limit, leaves below 0: k >= floor((w - level) / -perX) + 1
            enter_ = FloorSteps(start - limit, perY, -perX);
            leave_ = FloorSteps(start, perY, -perX);
            offset_ = 1;
        }
    }
    void Clip(std::int64_t& first, std::int64_t& last) const {
        if (perX_ == 0) {
            if (start_ < 0 || start_ >= limit_) last = first;
            return;
        }
        first = std::max(first, enter_.Value() + offset_);
        last = std::min(last, leave_.Value() + offset_);
    }
    void NextRow() {
        start_ += perY_;
        enter_.Advance();
        leave_.Advance();
    }

private:
    std::int64_t start_, perX_, perY_, limit_;
    FloorSteps enter_, leave_;
    std::int64_t offset_ = 0;
};

Tint MakeTint(const Paint& paint, bool straight) {
    float a = std::isnan(paint.alpha) ? 0.0f : std::clamp(paint.alpha, 0.0f, 1.0f);
    auto alpha = std::uint32_t(std::lround(double(a) * 255.0));
    auto colour = [&](int c) -> std::uint16_t {
        auto channel = std::uint32_t(std::clamp(c, 0, 255));
        if (straight) return std::uint16_t((channel * 256 + 127) / 255);
        return std::uint16_t((channel * alpha * 256 + 65025 / 2) / 65025);
    };
    return Tint{std::uint16_t((alpha * 256 + 127) / 255), colour(paint.red), colour(paint.green), colour(paint.blue)};
}

}  // namespace

void DrawQuad(Framebuffer& target, const Source& source, const Placement& placement, const Paint& paint) {
    if (paint.blend < kBlendMask || paint.blend > kBlendMultiply) return;
    bool straight = paint.blend == kBlendMask || paint.blend == kBlendSolid;
    const Texture& texture = straight ? source.straight : source.premultiplied;
    if (!texture.origin || texture.width <= 0 || texture.height <= 0) return;
    Tint tint = MakeTint(paint, straight);
    if (tint.alpha == 0 && paint.blend != kBlendSolid) return;  // would change nothing
    Mapping m;
    if (!MapQuad(target, texture, placement, m)) return;

    SpanFunction spanFunction = ActiveKernels().spans[paint.blend - 1][source.bilinear ? kBilinear : kNearest];
    SpanTexels texels{texture.origin, texture.stride};
    std::int64_t boxU = m.u + m.top * m.uPerY + m.left * m.uPerX;
    std::int64_t boxV = m.v + m.top * m.vPerY + m.left * m.vPerX;
    RowCoverage alongU(boxU, m.uPerX, m.uPerY, m.width), alongV(boxV, m.vPerX, m.vPerY, m.height);
    const std::int64_t n = m.right - m.left;
    for (int y = m.top; y < m.bottom; ++y, alongU.NextRow(), alongV.NextRow()) {
        std::int64_t rowU = boxU + (y - m.top) * m.uPerY;
        std::int64_t rowV = boxV + (y - m.top) * m.vPerY;
        std::int64_t first = 0, last = n;
        alongU.Clip(first, last);
        alongV.Clip(first, last);
        if (first >= last) continue;
        Span span{target.pixels.data() + std::size_t(y) * target.width + m.left + first, int(last - first),
                  std::int32_t(rowU + first * m.uPerX), std::int32_t(rowV + first * m.vPerX),
                  std::int32_t(m.uPerX), std::int32_t(m.vPerX)};
        spanFunction(span, texels, tint);
    }
}

}  // namespace platform::render
