// Drawing one quad: the screen pixels whose centres fall inside the transformed source are
// found row by row from the inverse mapping, in exact 16.16 fixed point, so neighbouring
// pictures and every kernel set agree on which pixels a draw covers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "blend_mode.h"
#include "framebuffer.h"
#include "render.h"
#include "render_kernels.h"

namespace platform::render {

namespace {

constexpr double kOne = 65536.0;  // 1.0 in 16.16

struct Mapping {
    int left, top, right, bottom;  // the pixels to consider, clipped to the screen
    std::int64_t u, v;             // texel coordinate of pixel (0, 0)'s centre
    std::int64_t uPerX, vPerX, uPerY, vPerY;
    std::int64_t width, height;  // the source in 16.16
};

// Whole turns and quarter turns are exact, so such draws do not smear by rounding.
void SinCos(float degrees, double& sine, double& cosine)
{
    double d = std::fmod(double(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0)
        sine = 0, cosine = 1;
    else if (d == 90.0)
        sine = 1, cosine = 0;
    else if (d == 180.0)
        sine = 0, cosine = -1;
    else if (d == 270.0)
        sine = -1, cosine = 0;
    else {
        double radians = d * (3.14159265358979323846 / 180.0);
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
}

bool ToFixed(double value, double limit, std::int64_t& fixed)
{
    if (!std::isfinite(value) || std::fabs(value) > limit) return false;
    fixed = std::llround(value * kOne);
    return true;
}

bool MapQuad(const Framebuffer& target, const Texture& texture, const Placement& p, Mapping& m)
{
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

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{  // b > 0
    std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// floor((a + y * b) / d) for y = 0, 1, 2, ..., stepped without dividing (d > 0): the quotient
// and remainder of a + y * b, given the quotient and remainder of b.
struct FloorStep {
    std::int64_t q, r;
    FloorStep(std::int64_t a, std::int64_t d) : q(FloorDiv(a, d)), r(a - q * d) {}
    void Advance(const FloorStep& step, std::int64_t d)
    {  // without a branch: carries come in no learnable order
        r += step.r;
        std::int64_t carry = r >= d;
        q += step.q + carry;
        r -= d & -carry;
    }
};

// Along each row y of the box, the pixels k (from its left side) whose texel coordinate
// w = start + y * perY + k * perX satisfies 0 <= w < limit: [enter, leave), exact, row by row.
class RowCoverage {
public:
    RowCoverage() = default;  // clips nothing
    RowCoverage(std::int64_t start, std::int64_t perX, std::int64_t perY, std::int64_t limit)
        : constant_(perX == 0), w_(start), perY_(perY), limit_(limit)
    {
        if (perX > 0) {  // enters at w = 0, leaves at w = limit: k >= ceil((level - w) / perX)
            Set(perX - 1 - start, limit + perX - 1 - start, -perY, perX);
        } else if (perX < 0) {  // enters below limit, leaves below 0: k >= floor((w - level) / -perX) + 1
            Set(start - limit - perX, start - perX, perY, -perX);
        }
    }
    void Clip(std::int64_t& first, std::int64_t& last) const
    {
        if (constant_) {  // w is the same along the row: all pixels or none
            if (w_ < 0 || w_ >= limit_) last = first;
            return;
        }
        first = std::max(first, enter_.q);
        last = std::min(last, leave_.q);
    }
    void NextRow()
    {
        if (constant_) {
            w_ += perY_;
            return;
        }
        enter_.Advance(step_, d_);
        leave_.Advance(step_, d_);
    }

private:
    void Set(std::int64_t enter, std::int64_t leave, std::int64_t perRow, std::int64_t d)
    {
        enter_ = FloorStep(enter, d), leave_ = FloorStep(leave, d), step_ = FloorStep(perRow, d), d_ = d;
    }
    bool constant_ = true;  // the default clips nothing
    std::int64_t w_ = 0, perY_ = 0, limit_ = 1;
    FloorStep enter_{0, 1}, leave_{0, 1}, step_{0, 1};
    std::int64_t d_ = 1;
};

// The pixels of each row of the box that a draw covers: those whose coordinate lies inside the
// texture and, where an outline is given, those whose texels (the nearest one, or the bilinear
// two by two) may include one with alpha. Such texels' centres lie within half a texel
// (bilinear: one texel) of the pixel's coordinate in u and in v, which bounds their extent
// along every axis of the outline.
template <int kAxes>
class Coverage {
public:
    Coverage(const Mapping& m, std::int64_t boxU, std::int64_t boxV, const Outline* outline, bool bilinear)
    {
        for (int i = 0; i < kAxes; ++i) {
            std::int64_t a = kOutlineAxes[i].a, b = kOutlineAxes[i].b;
            // The extents a * u + b * v covered, in 16.16: [low, high).
            std::int64_t low = std::numeric_limits<std::int64_t>::min() / 4, high = -low;
            if (i < 2) low = 0, high = i == 0 ? m.width : m.height;  // the axes u and v
            if (outline) {
                std::int64_t footprint = (bilinear ? 0x10000 : 0x8000) * (std::abs(a) + std::abs(b));
                low = std::max(low, outline->least[i] * 0x8000 - footprint);  // half texels to 16.16
                high = std::min(high, outline->greatest[i] * 0x8000 + footprint + 1);
            }
            axes_[i] = RowCoverage(a * boxU + b * boxV - low, a * m.uPerX + b * m.vPerX, a * m.uPerY + b * m.vPerY,
                                   high - low);
        }
    }
    void Clip(std::int64_t& first, std::int64_t& last) const
    {
        for (const RowCoverage& axis : axes_) axis.Clip(first, last);
    }
    void NextRow()
    {
        for (RowCoverage& axis : axes_) axis.NextRow();
    }

private:
    static_assert(kAxes >= 2 && kAxes <= kOutlineAxisCount);
    RowCoverage axes_[kAxes];
};

// Where a row of constant v reads only opaque texels, a draw at full alpha over them (or
// masked) leaves exactly the tinted texels, which the solid kernel writes without blending.
struct OpaqueCopy {
    SpanFunction copy = nullptr;  // none: the draw blends everywhere
    const std::vector<TexelRun>* translucentRows = nullptr;
    bool bilinear = false;
};

// One draw's rows, each clipped to its coverage and handed to the span kernels.
struct Rows {
    Framebuffer& target;
    const Mapping& m;
    std::int64_t boxU, boxV;  // texel coordinate of the box's top-left pixel
    SpanFunction spanFunction;
    SpanTexels texels;
    Tint tint;
    OpaqueCopy opaque;

    void Draw(SpanFunction function, int y, std::int64_t rowU, std::int64_t rowV, std::int64_t first,
              std::int64_t last) const
    {
        if (first >= last) return;
        Span span{target.pixels.data() + std::size_t(y) * target.width + m.left + first,
                  int(last - first),
                  std::int32_t(rowU + first * m.uPerX),
                  std::int32_t(rowV + first * m.vPerX),
                  std::int32_t(m.uPerX),
                  std::int32_t(m.vPerX)};
        function(span, texels, tint);
    }

    // Narrows [first, last) to the pixels of a row of constant v whose texels (the nearest, or
    // the bilinear two by two) may include a translucent one.
    void ClipToTranslucent(std::int64_t rowU, std::int64_t rowV, std::int64_t& first, std::int64_t& last) const
    {
        const std::vector<TexelRun>& runs = *opaque.translucentRows;
        int height = int(runs.size());
        std::int64_t top = opaque.bilinear ? (rowV - 0x8000) >> 16 : rowV >> 16;
        std::int64_t bottom = opaque.bilinear ? top + 1 : top;
        const TexelRun& a = runs[std::size_t(std::clamp<std::int64_t>(top, 0, height - 1))];
        const TexelRun& b = runs[std::size_t(std::clamp<std::int64_t>(bottom, 0, height - 1))];
        std::int64_t from = std::min(a.first, b.first), to = std::max(a.last, b.last);
        if (from > to) {
            last = first;
            return;
        }
        // Nearest reads column u >> 16; bilinear reads (u - 0.5) >> 16 and the column after it.
        std::int64_t low = opaque.bilinear ? ((from - 1) << 16) + 0x8000 : from << 16;
        std::int64_t high = opaque.bilinear ? ((to + 1) << 16) + 0x8000 : (to + 1) << 16;
        RowCoverage(rowU - low, m.uPerX, 0, high - low).Clip(first, last);
    }
};

template <int kAxes>
void DrawRows(const Rows& rows, Coverage<kAxes> coverage)
{
    const Mapping& m = rows.m;
    const std::int64_t n = m.right - m.left;
    for (int y = m.top; y < m.bottom; ++y, coverage.NextRow()) {
        std::int64_t rowU = rows.boxU + (y - m.top) * m.uPerY;
        std::int64_t rowV = rows.boxV + (y - m.top) * m.vPerY;
        std::int64_t first = 0, last = n;
        coverage.Clip(first, last);
        if (first >= last) continue;
        if (!rows.opaque.copy) {
            rows.Draw(rows.spanFunction, y, rowU, rowV, first, last);
            continue;
        }
        std::int64_t from = first, to = last;
        rows.ClipToTranslucent(rowU, rowV, from, to);
        if (from >= to) from = to = last;
        rows.Draw(rows.opaque.copy, y, rowU, rowV, first, from);
        rows.Draw(rows.spanFunction, y, rowU, rowV, from, to);
        rows.Draw(rows.opaque.copy, y, rowU, rowV, to, last);
    }
}

Tint MakeTint(const Paint& paint, bool straight)
{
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

void DrawQuad(Framebuffer& target, const Source& source, const Placement& placement, const Paint& paint)
{
    if (paint.blend < kBlendMask || paint.blend > kBlendMultiply) return;
    bool straight = paint.blend == kBlendMask || paint.blend == kBlendSolid;
    const Texture& texture = straight ? source.straight : source.premultiplied;
    if (!texture.origin || texture.width <= 0 || texture.height <= 0) return;
    Tint tint = MakeTint(paint, straight);
    if (tint.alpha == 0 && paint.blend != kBlendSolid) return;  // would change nothing
    bool clipToOutline = paint.blend != kBlendSolid && source.outline.known;
    if (clipToOutline && source.outline.empty) return;
    Mapping m;
    if (!MapQuad(target, texture, placement, m)) return;

    std::int64_t boxU = m.u + m.top * m.uPerY + m.left * m.uPerX;
    std::int64_t boxV = m.v + m.top * m.vPerY + m.left * m.vPerX;
    const KernelSet& kernels = ActiveKernels();
    Sampling sampling = source.bilinear ? kBilinear : kNearest;
    OpaqueCopy opaque;
    bool copiesOpaque =
        (paint.blend == kBlendAlpha && tint.alpha == 256) || (paint.blend == kBlendMask && tint.alpha >= 128);
    if (copiesOpaque && m.vPerX == 0 && source.translucentRows.size() == std::size_t(texture.height)) {
        opaque = OpaqueCopy{kernels.spans[kBlendSolid - 1][sampling], &source.translucentRows, source.bilinear};
    }
    Rows rows{
        target, m,     boxU, boxV, kernels.spans[paint.blend - 1][sampling], SpanTexels{texture.origin, texture.stride},
        tint,   opaque};
    if (clipToOutline) {
        DrawRows(rows, Coverage<kOutlineAxisCount>(m, boxU, boxV, &source.outline, source.bilinear));
    } else {
        DrawRows(rows, Coverage<2>(m, boxU, boxV, nullptr, source.bilinear));
    }
}

}  // namespace platform::render
