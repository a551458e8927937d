// TGA by our own reader: uncompressed and run-length encoded, 24- and 32-bit true colour and
// 8-bit grey, any origin corner. Every read is checked against the end of the data.
#include <algorithm>

#include "image_decode.h"
#include "platform/file_stream.h"

namespace platform {

namespace {

// TGA has no signature, so it is the last guess; data that is not a TGA either is reported as
// no known format at all.
constexpr const char* kUnknownFormat = "not an image file of a known format (PNG, JPEG or TGA)";

enum TgaType : int { kTrueColor = 2, kGrey = 3, kRleTrueColor = 10, kRleGrey = 11 };

struct TgaHeader {
    int idLength, colorMapType, imageType;
    int colorMapLength, colorMapEntryBits;
    int width, height, bitsPerPixel, descriptor;
};

int Word(const std::uint8_t* p) { return p[0] | p[1] << 8; }

TgaHeader ParseHeader(const std::uint8_t* p)
{
    return TgaHeader{p[0], p[1], p[2], Word(p + 5), p[7], Word(p + 12), Word(p + 14), p[16], p[17]};
}

// Returns the reason the file cannot be read, or nullptr.
const char* CheckHeader(const TgaHeader& h)
{
    switch (h.imageType) {
    case kTrueColor:
    case kRleTrueColor:
        if (h.bitsPerPixel != 24 && h.bitsPerPixel != 32) return "unsupported pixel depth (24 or 32 bits for colour)";
        break;
    case kGrey:
    case kRleGrey:
        if (h.bitsPerPixel != 8) return "unsupported pixel depth (8 bits for grey)";
        break;
    case 1:
    case 9: return "colour-mapped images are not supported";
    default: return kUnknownFormat;
    }
    if (h.colorMapType > 1) return kUnknownFormat;
    if (h.width <= 0 || h.height <= 0) return "image has no pixels";
    if (h.width > kMaxImageSide || h.height > kMaxImageSide) return "image too large";
    return nullptr;
}

// Turns one stored pixel (BGR, BGRA or grey) into ARGB.
std::uint32_t ToArgb(const std::uint8_t* p, int bytesPerPixel, bool hasAlpha)
{
    switch (bytesPerPixel) {
    case 1: return PackArgb(255, p[0], p[0], p[0]);
    case 3: return PackArgb(255, p[2], p[1], p[0]);
    default: return PackArgb(hasAlpha ? p[3] : 255, p[2], p[1], p[0]);
    }
}

// Reads count pixels in file order. Returns false when the data runs out.
bool ReadPixels(std::FILE* file, bool rle, int bytesPerPixel, bool hasAlpha, std::uint32_t* pixels, std::size_t count)
{
    constexpr std::size_t kLongestRun = 128;  // also the pixels read at once without RLE
    std::uint8_t stored[kLongestRun * 4];
    std::size_t done = 0;
    while (done < count) {
        std::size_t run = std::min(count - done, kLongestRun);
        bool repeat = false;
        if (rle) {
            const int packet = std::getc(file);
            if (packet == EOF) return false;
            repeat = (packet & 0x80) != 0;
            run = std::min<std::size_t>(count - done, (packet & 0x7F) + 1u);  // a run past the end is cut
        }
        const std::size_t storedPixels = repeat ? 1 : run;
        if (std::fread(stored, std::size_t(bytesPerPixel), storedPixels, file) != storedPixels) return false;
        for (std::size_t i = 0; i < run; ++i) {
            pixels[done + i] = ToArgb(stored + (repeat ? 0 : i * bytesPerPixel), bytesPerPixel, hasAlpha);
        }
        done += run;
    }
    return true;
}

// The fewest bytes that can hold count pixels: all of them stored, or for RLE one packet of
// the longest run after another. Checked before the pixels are allocated, so that a header
// alone cannot claim a gigabyte.
std::size_t FewestPixelBytes(std::size_t count, bool rle, int bytesPerPixel)
{
    if (!rle) return count * bytesPerPixel;
    constexpr std::size_t kLongestRun = 128;
    return (count + kLongestRun - 1) / kLongestRun * (1 + bytesPerPixel);
}

}  // namespace

bool DecodeTga(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    constexpr std::size_t kHeaderSize = 18;
    const std::uint64_t size = StreamLength(file);
    std::uint8_t header[kHeaderSize];
    if (size < kHeaderSize || std::fread(header, 1, kHeaderSize, file) != kHeaderSize) {
        error = kUnknownFormat;
        return false;
    }
    TgaHeader h = ParseHeader(header);
    if (const char* failure = CheckHeader(h)) {
        error = failure == kUnknownFormat ? failure : std::string("TGA: ") + failure;
        return false;
    }
    std::size_t skip = kHeaderSize + h.idLength;
    if (h.colorMapType == 1) skip += std::size_t(h.colorMapLength) * ((h.colorMapEntryBits + 7) / 8);
    if (skip > size || fseeko(file, off_t(skip), SEEK_SET) != 0) {
        error = "TGA: truncated file";
        return false;
    }

    int bytesPerPixel = h.bitsPerPixel / 8;
    bool hasAlpha = bytesPerPixel == 4 && (h.descriptor & 0x0F) != 0;
    bool rle = h.imageType == kRleTrueColor || h.imageType == kRleGrey;
    std::size_t count = std::size_t(h.width) * h.height;
    if (FewestPixelBytes(count, rle, bytesPerPixel) > size - skip) {
        error = "TGA: truncated file";
        return false;
    }
    // Read in file order into the image's own buffer, then put the rows top first and the
    // columns left first in place, whatever corner the file starts at.
    std::string refused;
    if (!MakePixelBuffer(std::uint64_t(h.width), std::uint64_t(h.height), allowance, out, refused)) {
        error = "TGA: " + refused;
        return false;
    }
    if (!ReadPixels(file, rle, bytesPerPixel, hasAlpha, out.argb.data(), out.argb.size())) {
        out = DecodedImage{};
        error = "TGA: truncated file";
        return false;
    }
    bool topOrigin = (h.descriptor & 0x20) != 0;
    bool rightOrigin = (h.descriptor & 0x10) != 0;
    auto row = [&](int y) { return out.argb.begin() + std::ptrdiff_t(y) * h.width; };
    if (!topOrigin) {
        for (int y = 0; y < h.height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(h.height - 1 - y));
    }
    if (rightOrigin) {
        for (int y = 0; y < h.height; ++y) std::reverse(row(y), row(y + 1));
    }
    out.hasAlpha = hasAlpha;
    return true;
}

}  // namespace platform
