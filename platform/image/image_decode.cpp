#include "image_decode.h"

#include "image_store.h"
#include "platform/file_stream.h"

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
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width * height > kMaxImagePixels) {
        return "image too large (" + size + ", more than " + std::to_string(kMaxImagePixels) + ")";
    }
    const std::uint64_t loaded = LoadedPixels();
    const std::uint64_t left = loaded < kMaxLoadedPixels ? kMaxLoadedPixels - loaded : 0;
    if (width * height > left) {
        return "image too large beside the images loaded (" + size + ", more than the " + std::to_string(left) +
               " left of " + std::to_string(kMaxLoadedPixels) + " for all images together)";
    }
    return {};
}

bool DecodeImage(std::FILE* file, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    std::uint8_t start[8];
    const std::size_t length = std::fread(start, 1, sizeof start, file);
    if (length == 0) {
        error = "empty file";
        return false;
    }
    std::rewind(file);
    const std::span<const std::uint8_t> signature(start, length);
    if (StartsWith(signature, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return DecodePng(file, out, error);
    if (StartsWith(signature, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(file, out, error);
    return DecodeTga(file, out, error);
}

bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    return DecodeBytes(bytes, error, [&](std::FILE* file) { return DecodeImage(file, out, error); });
}

}  // namespace platform
