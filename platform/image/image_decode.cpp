/*
 * Chooses a decoder from a stream's first bytes, and sizes the pixel buffer that decoders write
 * into against the pixel budgets. DecodeImage reads up to eight bytes and rewinds. It tries the
 * PNG signature, then the JPEG one, and falls back to TGA. The byte-span overload wraps the bytes
 * in a stream and runs the same path. Decoders call MakePixelBuffer once a header gives the size,
 * so the budget is checked before any pixels are allocated.
 */
#include "image_decode.h"

#include <new>

#include "platform/file_stream.h"
#include "platform/load_budget.h"

namespace platform {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix)
{
    // A stream shorter than the prefix cannot match. For example, a 3-byte file fails the 8-byte
    // PNG test.
    if (bytes.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix) {
        if (bytes[i++] != b) return false;
    }
    return true;
}

}  // namespace

bool MakePixelBuffer(std::uint64_t width, std::uint64_t height, const PixelAllowance& allowance, DecodedImage& out,
                     std::string& reason) noexcept
{
    // Cleared first, so that every failure leaves out empty.
    out = DecodedImage{};
    try {
        const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
        // An empty reason means the size fits. The product is taken in 64 bits, so a large width
        // times a large height does not wrap.
        reason = BudgetError("image", size, width * height, allowance.oneImage, allowance.allImages, allowance.loaded);
        if (!reason.empty()) return false;
        out.argb.resize(width * height);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";  // short enough to need no allocation
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    return true;
}

bool DecodeImage(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    std::uint8_t start[8];
    const std::size_t length = std::fread(start, 1, sizeof start, file);
    // Only a stream with no bytes fails here. A 1 to 7 byte file still goes on to the checks and a
    // decoder.
    if (length == 0) {
        error = "empty file";
        return false;
    }
    // The decoders read from the start, so the signature bytes must be read again.
    std::rewind(file);
    const std::span<const std::uint8_t> signature(start, length);
    if (StartsWith(signature, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return DecodePng(file, allowance, out, error);
    }
    if (StartsWith(signature, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(file, allowance, out, error);
    return DecodeTga(file, allowance, out, error);
}

bool DecodeImage(std::span<const std::uint8_t> bytes, const PixelAllowance& allowance, DecodedImage& out,
                 std::string& error)
{
    out = DecodedImage{};
    return DecodeBytes(bytes, error, [&](std::FILE* file) { return DecodeImage(file, allowance, out, error); });
}

}  // namespace platform
