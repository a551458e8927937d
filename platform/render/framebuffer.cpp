#include "framebuffer.h"

namespace platform {

namespace {
Framebuffer gBackBuffer;
}

Framebuffer& BackBuffer() { return gBackBuffer; }

void ResizeBackBuffer(int width, int height)
{
    gBackBuffer.width = width > 0 ? width : 0;
    gBackBuffer.height = height > 0 ? height : 0;
    gBackBuffer.pixels.assign(std::size_t(gBackBuffer.width) * gBackBuffer.height, 0);
}

}  // namespace platform
