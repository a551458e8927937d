// The loaded images behind the integer handles, with the copies the rasteriser draws from.
// Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/image_decode.h"
#include "platform/render/render.h"

namespace platform {

// How an image is drawn, fixed when it is added.
struct ImageLook {
    bool colourKeyed = false;  // black becomes transparent, in files without alpha only
    bool bilinear = false;     // smooth magnification
};

struct Image {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    ImageLook look;
    float handleX = 0, handleY = 0;
    std::vector<std::uint32_t> pixels;  // ARGB as the file holds them, for ReadPixel; never written

    // Drawing copies, made when the image is added.
    std::vector<std::uint32_t> straightStorage, premultipliedStorage;
    render::Source source;
};

// Takes the decoded pixels, makes the drawing copies and returns the new image's handle
// (handles count up from 1). Throws std::bad_alloc, adding nothing, when memory runs out.
int AddImage(DecodedImage&& decoded, ImageLook look);

// The images, handle n at element n - 1; changed only by the functions here.
extern std::vector<std::unique_ptr<Image>> loadedImages;

// nullptr for 0 and for handles that name no image. Inline, for reading pixels looks the image
// up for every pixel.
inline Image* FindImage(int handle)
{
    if (handle <= 0 || std::size_t(handle) > loadedImages.size()) return nullptr;
    return loadedImages[handle - 1].get();
}

// Forgets every image; handles count from 1 again.
void ForgetAllImages();

// The pixels of all loaded images together.
std::uint64_t LoadedPixels();

}  // namespace platform
