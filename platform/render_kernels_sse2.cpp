/*
 * Supplies no SSE2 kernel set: Sse2Kernels always returns null.
 */
#include "platform/render_kernels.h"

namespace platform::render {

const KernelSet* Sse2Kernels() { return nullptr; }

}  // namespace platform::render
