// The body shared by the image fuzz targets: load through the public loader, read the pixels
// of the edges (where a wrong size or a short buffer shows; reading all of an image of a hundred
// million pixels, which a tiny arithmetic-coded JPEG can be, would take the fuzzer minutes),
// then forget the image (so that leaks show).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image.h"

namespace fuzz {

inline std::uint32_t MixEdges(int image, int width, int height)
{
    std::uint32_t mix = 0;
    for (int x = 0; x < width; ++x) mix ^= platform::ReadPixel(image, x, 0) ^ platform::ReadPixel(image, x, height - 1);
    for (int y = 0; y < height; ++y) mix ^= platform::ReadPixel(image, 0, y) ^ platform::ReadPixel(image, width - 1, y);
    return mix;
}

inline void LoadAndReadImage(const std::uint8_t* data, std::size_t size)
{
    const int image = platform::LoadImageFromMemory(std::span(data, size), platform::kImageDefault);
    if (image == 0) {
        if (platform::LastImageError().empty()) __builtin_trap();  // a failure must say why
        return;
    }
    const int width = platform::ImageWidth(image);
    const int height = platform::ImageHeight(image);
    if (width <= 0 || height <= 0) __builtin_trap();
    platform::LockImage(image);
    volatile std::uint32_t sink = MixEdges(image, width, height);
    (void)sink;
    platform::UnlockImage(image);
    platform::FreeAllImages();
}

inline bool StartsWith(const std::uint8_t* data, std::size_t size, std::span<const std::uint8_t> prefix)
{
    if (size < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (data[i] != prefix[i]) return false;
    }
    return true;
}

inline constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
inline constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

}  // namespace fuzz
