#include "image_decode.h"

namespace platform {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix)
{
    if (bytes.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix) {
        if (bytes[i++] != b) return false;
    }
    return true;
}

}  // namespace

std::string PixelBudgetError(std::uint64_t width, std::uint64_t height)
{
    if (width * height <= kMaxImagePixels) return {};
    return "image too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(kMaxImagePixels) + ")";
}

bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return DecodePng(bytes, out, error);
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes, out, error);
    return DecodeTga(bytes, out, error);
}

}  // namespace platform
