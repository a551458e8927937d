// The back buffer shared by the renderer (which draws into it) and the backends (which show
// it). Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major, width * height
};

Framebuffer& BackBuffer();
void ResizeBackBuffer(int width, int height);

}  // namespace platform
