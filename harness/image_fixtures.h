// Small images for the image and renderer tests and benchmarks, encoded as uncompressed TGA files.
#pragma once
#include <cstdint>
#include <vector>

namespace fixtures {

// A top-left-origin TGA of ARGB pixels, 32-bit (with alpha) or 24-bit (alpha dropped).
inline std::vector<std::uint8_t> Tga(const std::vector<std::uint32_t>& argb, int width, int height, bool withAlpha)
{
    std::vector<std::uint8_t> file = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      std::uint8_t(width),
                                      std::uint8_t(width >> 8),
                                      std::uint8_t(height),
                                      std::uint8_t(height >> 8),
                                      std::uint8_t(withAlpha ? 32 : 24),
                                      std::uint8_t(withAlpha ? 0x28 : 0x20)};
    for (std::uint32_t p : argb) {
        file.insert(file.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
        if (withAlpha) file.push_back(std::uint8_t(p >> 24));
    }
    return file;
}

}  // namespace fixtures
