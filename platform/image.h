// Images: PNG, JPEG and TGA, loaded from files or bytes, reached through integer handles.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum ImageFlags : int {
    kImageMask = 1,    // colour-key black to transparent in files without alpha
    kImageFilter = 2,  // smooth (bilinear) magnification
    kImageDefault = 3,
    kImagePlain = 8,  // neither
};

// Loads an image; returns its handle, or 0 with the reason in LastImageError().
int LoadImage(std::string_view path, int flags = kImageDefault);
int LoadImageFromMemory(std::span<const std::uint8_t> bytes, int flags = kImageDefault);
const std::string& LastImageError();

// Images loaded while automatic centring is on get their handle at their centre;
// otherwise at the top-left corner.
void SetAutoMidHandle(bool on);
bool AutoMidHandle();
void SetImageHandle(int image, float x, float y);

int ImageWidth(int image);
int ImageHeight(int image);

// Pixel access: lock, read packed ARGB (alpha 255 for formats without alpha), unlock. Pixels are
// only ever read, so the lock changes nothing.
void LockImage(int image);
std::uint32_t ReadPixel(int image, int x, int y);
void UnlockImage(int image);

// Forgets every loaded image (tests).
void FreeAllImages();

}  // namespace platform
