#include "platform/image.h"

#include <new>

#include "platform/files.h"
#include "platform/image/image_decode.h"
#include "platform/image/image_store.h"

namespace platform {

namespace {

std::string lastError;
bool autoMidHandle = false;

// Keeps the reason for LastImageError; returns the handle 0 that stands for no image.
int RecordLoadError(std::string reason)
{
    lastError = std::move(reason);
    return 0;
}

// The load flags in the store's own terms.
ImageLook LookFromFlags(int flags)
{
    return ImageLook{.colourKeyed = (flags & kImageMask) != 0, .bilinear = (flags & kImageFilter) != 0};
}

// What the images already loaded leave for the next one.
PixelAllowance AllowanceBesideLoadedImages() { return PixelAllowance{.loaded = LoadedPixels()}; }

// Stores a decoded image; while automatic centring is on its handle goes to its centre.
int AddLoadedImage(DecodedImage&& decoded, int flags)
{
    int handle = AddImage(std::move(decoded), LookFromFlags(flags));
    if (autoMidHandle) {
        Image& image = *FindImage(handle);
        image.handleX = image.width * 0.5f;
        image.handleY = image.height * 0.5f;
    }
    lastError.clear();
    return handle;
}

}  // namespace

// A failed allocation anywhere on the way (the pixels, the drawing copies) fails the load like
// a damaged file, naming it: a too large image fits no budget either.
int LoadImageFromMemory(std::span<const std::uint8_t> bytes, int flags)
{
    try {
        DecodedImage decoded;
        std::string error;
        if (!DecodeImage(bytes, AllowanceBesideLoadedImages(), decoded, error)) {
            return RecordLoadError(std::move(error));
        }
        return AddLoadedImage(std::move(decoded), flags);
    } catch (const std::bad_alloc&) {
        return RecordLoadError("out of memory");
    }
}

int LoadImage(std::string_view path, int flags)
{
    try {
        std::string error;
        Stream file = OpenGameFile(path, error);
        if (!file) return RecordLoadError(std::move(error));
        DecodedImage decoded;
        if (!DecodeImage(file.get(), AllowanceBesideLoadedImages(), decoded, error)) {
            return RecordLoadError(std::string(path) + ": " + error);
        }
        file.reset();  // not kept open while the drawing copies are made
        return AddLoadedImage(std::move(decoded), flags);
    } catch (const std::bad_alloc&) {
        return RecordLoadError(std::string(path) + ": out of memory");
    }
}

const std::string& LastImageError() { return lastError; }

void SetAutoMidHandle(bool on) { autoMidHandle = on; }
bool AutoMidHandle() { return autoMidHandle; }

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

// The pixels stay readable at all times and nothing writes them, so locking and unlocking
// change nothing, the drawing copies made at load included.
void LockImage(int) {}

std::uint32_t ReadPixel(int handle, int x, int y)
{
    Image* image = FindImage(handle);
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
    return image->pixels[std::size_t(y) * image->width + x];
}

void UnlockImage(int) {}

void FreeAllImages() { ForgetAllImages(); }

}  // namespace platform
