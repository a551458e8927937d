#include "platform/image.h"

#include <memory>
#include <new>

#include "platform/files.h"
#include "platform/image/image_decode.h"
#include "platform/image_store.h"

namespace platform {

namespace {

std::vector<std::unique_ptr<Image>> gImages;  // handle n is element n - 1
std::string gLastError;
bool gAutoMidHandle = false;

// Keeps the reason for LastImageError; returns the handle 0 that stands for no image.
int RecordLoadError(std::string reason)
{
    gLastError = std::move(reason);
    return 0;
}

bool AllOpaque(const std::vector<std::uint32_t>& pixels)
{
    for (std::uint32_t p : pixels) {
        if (p >> 24 != 0xFF) return false;
    }
    return true;
}

int AddImage(DecodedImage&& decoded, int flags)
{
    auto image = std::make_unique<Image>();
    image->width = decoded.width;
    image->height = decoded.height;
    image->flags = flags;
    image->hasAlpha = decoded.hasAlpha;
    image->pixels = std::move(decoded.argb);
    if (gAutoMidHandle) {
        image->handleX = image->width * 0.5f;
        image->handleY = image->height * 0.5f;
    }
    // Prepared now rather than at the first draw, which would fall in the middle of a frame.
    PrepareForDrawing(*image);
    gImages.push_back(std::move(image));
    gLastError.clear();
    return int(gImages.size());
}

}  // namespace

Image* FindImage(int handle)
{
    if (handle <= 0 || std::size_t(handle) > gImages.size()) return nullptr;
    return gImages[handle - 1].get();
}

void PrepareForDrawing(Image& image)
{
    if (image.prepared) return;
    // Colour keying works on files without alpha only: their black becomes transparent.
    std::vector<std::uint32_t> keyed;
    const std::vector<std::uint32_t>* straight = &image.pixels;
    if ((image.flags & kImageMask) && !image.hasAlpha) {
        keyed = image.pixels;
        for (std::uint32_t& p : keyed) {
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
    source.bilinear = (image.flags & kImageFilter) != 0;
    image.prepared = true;
}

// A failed allocation anywhere on the way (the file's bytes, the pixels, the drawing copies)
// fails the load like a damaged file, naming it: a too large image fits no budget either.
int LoadImageFromMemory(std::span<const std::uint8_t> bytes, int flags)
{
    try {
        DecodedImage decoded;
        std::string error;
        if (!DecodeImage(bytes, decoded, error)) return RecordLoadError(std::move(error));
        return AddImage(std::move(decoded), flags);
    } catch (const std::bad_alloc&) {
        return RecordLoadError("out of memory");
    }
}

int LoadImage(std::string_view path, int flags)
{
    try {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error)) return RecordLoadError(std::move(error));
        DecodedImage decoded;
        if (!DecodeImage(bytes, decoded, error)) return RecordLoadError(std::string(path) + ": " + error);
        bytes = {};  // not kept while the drawing copies are made
        return AddImage(std::move(decoded), flags);
    } catch (const std::bad_alloc&) {
        return RecordLoadError(std::string(path) + ": out of memory");
    }
}

const std::string& LastImageError() { return gLastError; }

void SetAutoMidHandle(bool on) { gAutoMidHandle = on; }
bool AutoMidHandle() { return gAutoMidHandle; }

void SetImageHandle(int handle, float x, float y)
{
    if (Image* image = FindImage(handle)) {
        image->handleX = x;
        image->handleY = y;
    }
}

int ImageWidth(int handle)
{
    Image* image = FindImage(handle);
    return image ? image->width : 0;
}

int ImageHeight(int handle)
{
    Image* image = FindImage(handle);
    return image ? image->height : 0;
}

// The pixels stay readable at all times; the lock only marks the drawing copies stale.
void LockImage(int handle)
{
    if (Image* image = FindImage(handle)) image->prepared = false;
}

std::uint32_t ReadPixel(int handle, int x, int y)
{
    Image* image = FindImage(handle);
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
    return image->pixels[std::size_t(y) * image->width + x];
}

void UnlockImage(int handle)
{
    if (Image* image = FindImage(handle)) image->prepared = false;
}

void FreeAllImages() { gImages.clear(); }

}  // namespace platform
