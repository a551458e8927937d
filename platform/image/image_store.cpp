/*
 * Owns the loaded images and hands out their integer handles. AddImage moves a decoded image into
 * an Image, builds its drawing copies at once and appends it to loadedImages, whose size after the
 * append is the new handle. The straight copy is always built. The premultiplied copy is built
 * only when some pixel is not fully opaque, and otherwise reuses the straight one. ForgetAllImages
 * empties the list, and LoadedPixels adds up every image's width times height.
 */
#include "image_store.h"

#include <memory>

namespace platform {

std::vector<std::unique_ptr<Image>> loadedImages;

namespace {

bool AllOpaque(const std::vector<std::uint32_t>& pixels)
{
    for (std::uint32_t p : pixels) {
        // Only the top byte, alpha, is checked; a pixel with alpha 0xFE already needs
        // premultiplying.
        if (p >> 24 != 0xFF) return false;
    }
    return true;
}

void BuildDrawingCopies(Image& image)
{
    // Colour keying works on files without alpha only: their black becomes transparent.
    std::vector<std::uint32_t> keyed;
    const std::vector<std::uint32_t>* straight = &image.pixels;
    // Files with alpha keep their black.
    if (image.look.colourKeyed && !image.hasAlpha) {
        keyed = image.pixels;
        for (std::uint32_t& p : keyed) {
            // Only opaque pure black matches, and it becomes fully transparent, so a keyed image
            // with any black is never all opaque and gets its own premultiplied copy.
            if (p == 0xFF000000u) p = 0;
        }
        straight = &keyed;
    }
    render::Source& source = image.source;
    render::BuildTexture(straight->data(), image.width, image.height, false, image.straightStorage, source.straight);
    if (AllOpaque(*straight)) {
        image.premultipliedStorage.clear();
        source.premultiplied = source.straight;  // premultiplying would change nothing
    } else {
        render::BuildTexture(straight->data(), image.width, image.height, true, image.premultipliedStorage,
                             source.premultiplied);
    }
    render::BuildOutline(straight->data(), image.width, image.height, source.outline);
    render::BuildTranslucentRows(straight->data(), image.width, image.height, source.translucentRows);
    source.bilinear = image.look.bilinear;
}

}  // namespace

int AddImage(DecodedImage&& decoded, ImageLook look)
{
    auto image = std::make_unique<Image>();
    image->width = decoded.width;
    image->height = decoded.height;
    image->hasAlpha = decoded.hasAlpha;
    image->look = look;
    image->pixels = std::move(decoded.argb);
    // Made now rather than at the first draw, which would fall in the middle of a frame.
    BuildDrawingCopies(*image);
    loadedImages.push_back(std::move(image));
    // The size after the push is the handle: the first image gets 1, which FindImage maps back to
    // element 0.
    return int(loadedImages.size());
}

void ForgetAllImages() { loadedImages.clear(); }

std::uint64_t LoadedPixels()
{
    std::uint64_t pixels = 0;
    for (const auto& image : loadedImages) pixels += std::uint64_t(image->width) * std::uint64_t(image->height);
    return pixels;
}

}  // namespace platform
