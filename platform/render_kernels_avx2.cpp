/*
 * Supplies no AVX2 kernel set: Avx2Kernels always returns null.
 */
#include "platform/render_kernels.h"

namespace platform::render {

const KernelSet* Avx2Kernels() { return nullptr; }

}  // namespace platform::render
