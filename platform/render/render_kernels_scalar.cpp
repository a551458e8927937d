/*
 * Works one pixel at a time: each span samples a texel, tints it and blends it into the
 * destination with the render_pixel.h functions, then steps u and v. Templates resolve mode and
 * sampling at compile time, so the table holds one branch-free loop per pair.
 */
#include "render_kernels.h"

namespace platform::render {

namespace {

template <Sampling kSampling>
std::uint32_t Sample(const SpanTexels& texels, std::int32_t u, std::int32_t v)
{
    if constexpr (kSampling == kNearest)
        return pixel::SampleNearest(texels, u, v);
    else
        return pixel::SampleBilinear(texels, u, v);
}

// Any mode other than the four tested falls through to multiply; only the five BlendMode values
// are instantiated.
template <BlendMode kBlend>
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src)
{
    if constexpr (kBlend == kBlendMask)
        return pixel::BlendMask(dst, src);
    else if constexpr (kBlend == kBlendSolid)
        return pixel::BlendSolid(dst, src);
    else if constexpr (kBlend == kBlendAlpha)
        return pixel::BlendAlpha(dst, src);
    else if constexpr (kBlend == kBlendLight)
        return pixel::BlendLight(dst, src);
    else
        return pixel::BlendMultiply(dst, src);
}

template <BlendMode kBlend, Sampling kSampling>
void ScalarSpan(const Span& span, const SpanTexels& texels, const Tint& tint)
{
    // Unsigned steps: the coordinate after the last pixel may lie outside the int range.
    std::uint32_t u = std::uint32_t(span.u), v = std::uint32_t(span.v);
    for (int i = 0; i < span.count; ++i) {
        // Casting back gives the wrapped coordinate, as the vector sets compute it.
        std::uint32_t texel = Sample<kSampling>(texels, std::int32_t(u), std::int32_t(v));
        span.destination[i] = Blend<kBlend>(span.destination[i], pixel::ApplyTint(texel, tint));
        u += std::uint32_t(span.stepU);
        v += std::uint32_t(span.stepV);
    }
}

template <BlendMode kBlend>
constexpr SpanFunction kPair[2] = {ScalarSpan<kBlend, kNearest>, ScalarSpan<kBlend, kBilinear>};

// Rows are indexed by mode minus 1 (mask 1 to multiply 5), columns by Sampling.
const KernelSet kScalar = {"scalar",
                           {{kPair<kBlendMask>[0], kPair<kBlendMask>[1]},
                            {kPair<kBlendSolid>[0], kPair<kBlendSolid>[1]},
                            {kPair<kBlendAlpha>[0], kPair<kBlendAlpha>[1]},
                            {kPair<kBlendLight>[0], kPair<kBlendLight>[1]},
                            {kPair<kBlendMultiply>[0], kPair<kBlendMultiply>[1]}}};

}  // namespace

const KernelSet& ScalarKernels() { return kScalar; }

}  // namespace platform::render
