// The rasteriser's inner loops: one function per blend mode and sampling, in a scalar set and
// in vector sets chosen at run time by what the CPU offers. All sets give the same pixels.
// Internal to the renderer (tests and benchmarks pick sets to compare them).
#pragma once
#include "blend_mode.h"
#include "render_pixel.h"

namespace platform::render {

enum Sampling : int { kNearest = 0, kBilinear = 1 };

using SpanFunction = void (*)(const Span& span, const SpanTexels& texels, const Tint& tint);

struct KernelSet {
    const char* name;
    SpanFunction spans[5][2];  // [blend mode - 1][sampling]
};

const KernelSet& ScalarKernels();
const KernelSet* Sse2Kernels();  // nullptr when the CPU lacks the instructions
const KernelSet* Avx2Kernels();

// The fastest set this CPU runs, unless UseKernels chose another.
const KernelSet& ActiveKernels();
void UseKernels(const KernelSet& kernels);

}  // namespace platform::render
