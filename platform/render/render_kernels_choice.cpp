// Which kernel set draws: the widest the CPU runs, unless a test or benchmark chose another.
#include "render_kernels.h"

namespace platform::render {

namespace {
const KernelSet* gActive = nullptr;
}

const KernelSet& ActiveKernels()
{
    if (!gActive) {
        if (const KernelSet* avx2 = Avx2Kernels())
            gActive = avx2;
        else if (const KernelSet* sse2 = Sse2Kernels())
            gActive = sse2;
        else
            gActive = &ScalarKernels();
    }
    return *gActive;
}

void UseKernels(const KernelSet& kernels) { gActive = &kernels; }

}  // namespace platform::render
