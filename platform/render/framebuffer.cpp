/*
 * Keeps the one back buffer behind BackBuffer(). Resizing clamps negative sizes to zero and clears
 * every pixel to black.
 */
#include "framebuffer.h"

namespace platform {

namespace {
Framebuffer backBuffer;
}

Framebuffer& BackBuffer() { return backBuffer; }

void ResizeBackBuffer(int width, int height)
{
    backBuffer.width = width > 0 ? width : 0;
    backBuffer.height = height > 0 ? height : 0;
    backBuffer.pixels.assign(std::size_t(backBuffer.width) * backBuffer.height, 0);
}

}  // namespace platform
