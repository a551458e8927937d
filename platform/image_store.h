// The loaded images behind the integer handles. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/render.h"

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    int flags = 0;
    bool hasAlpha = false;
    float handleX = 0, handleY = 0;
    std::vector<std::uint32_t> pixels;  // ARGB as the file holds them, for ReadPixel

    // Drawing copies, rebuilt before the first draw after a load or a lock.
    bool prepared = false;
    std::vector<std::uint32_t> straightStorage, premultipliedStorage;
    render::Source source;
};

// nullptr for 0 and for handles that name no image.
Image* FindImage(int handle);

// Makes the drawing copies current.
void PrepareForDrawing(Image& image);

}  // namespace platform
