#include "render_kernels.h"

namespace platform::render {

namespace {

template <Sampling kSampling>
std::uint32_t Sample(const SpanTexels& texels, std::int32_t u, std::int32_t v) {
    if constexpr (kSampling == kNearest) return pixel::SampleNearest(texels, u, v);
    else return pixel::SampleBilinear(texels, u, v);
}

template <int kBlend>
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src) {
    if constexpr (kBlend == 1) return pixel::BlendMask(dst, src);
    else if constexpr (kBlend == 2) return pixel::BlendSolid(dst, src);
    else if constexpr (kBlend == 3) return pixel::BlendAlpha(dst, src);
    else if constexpr (kBlend == 4) return pixel::BlendLight(dst, src);
    else return pixel::BlendMultiply(dst, src);
}

template <int kBlend, Sampling kSampling>
void ScalarSpan(const Span& span, const SpanTexels& texels, const Tint& tint) {
    // Unsigned steps: the coordinate after the last pixel may lie outside the int range.
    std::uint32_t u = std::uint32_t(span.u), v = std::uint32_t(span.v);
    for (int i = 0; i < span.count; ++i) {
        std::uint32_t texel = Sample<kSampling>(texels, std::int32_t(u), std::int32_t(v));
        span.destination[i] = Blend<kBlend>(span.destination[i], pixel::ApplyTint(texel, tint));
        u += std::uint32_t(span.stepU);
        v += std::uint32_t(span.stepV);
    }
}

template <int kBlend>
constexpr SpanFunction kPair[2] = {ScalarSpan<kBlend, kNearest>, ScalarSpan<kBlend, kBilinear>};

const KernelSet kScalar = {"scalar",
                           {{kPair<1>[0], kPair<1>[1]},
                            {kPair<2>[0], kPair<2>[1]},
                            {kPair<3>[0], kPair<3>[1]},
                            {kPair<4>[0], kPair<4>[1]},
                            {kPair<5>[0], kPair<5>[1]}}};

}  // namespace

const KernelSet& ScalarKernels() { return kScalar; }

}  // namespace platform::render
