// Which kernel set draws: the widest the CPU runs, unless a test or benchmark chose another.
#include "render_kernels.h"

namespace platform::render {

namespace {
const KernelSet* chosenKernels = nullptr;
}

const KernelSet& ActiveKernels()
{
    if (!chosenKernels) {
        if (const KernelSet* avx2 = Avx2Kernels())
            chosenKernels = avx2;
        else if (const KernelSet* sse2 = Sse2Kernels())
            chosenKernels = sse2;
        else
            chosenKernels = &ScalarKernels();
    }
    return *chosenKernels;
}

void UseKernels(const KernelSet& kernels) { chosenKernels = &kernels; }

}  // namespace platform::render
