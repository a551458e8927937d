#include <stdexcept>

#include "assets/writers.h"

namespace assets {

void WriteTga(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    if ((channels != 3 && channels != 4) || pixels.size() != static_cast<size_t>(width) * height * channels)
        throw std::runtime_error("bad picture for " + path);
    std::vector<std::uint8_t> file(18, 0);
    file[2] = 2;  // uncompressed true-colour
    file[12] = static_cast<std::uint8_t>(width & 0xFF);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height & 0xFF);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    file[16] = static_cast<std::uint8_t>(channels * 8);
    // Bit 5: rows run top to bottom; low bits: alpha bits per pixel.
    file[17] = static_cast<std::uint8_t>(0x20 | (channels == 4 ? 8 : 0));
    file.reserve(file.size() + pixels.size());
    for (size_t i = 0; i < pixels.size(); i += channels) {
        file.push_back(pixels[i + 2]);  // TGA keeps blue, green, red (, alpha)
        file.push_back(pixels[i + 1]);
        file.push_back(pixels[i]);
        if (channels == 4) file.push_back(pixels[i + 3]);
    }
    WriteBytes(path, file);
}

}  // namespace assets
