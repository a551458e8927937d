// JPEG files through platform::LoadImageFromMemory; inputs of other formats are left to their
// own targets. Frames of more than a million pixels are passed over: arithmetic coding fits a
// frame of any size in a hundred bytes, and decoding one of the largest under the sanitizers
// takes the fuzzer seconds a unit. (The frame header is found the simple way; an input that
// hides it only costs time.)
#include "fuzz/image_target.h"

namespace {

constexpr std::uint64_t kLargestFrame = 1 << 20;

bool IsFrameHeader(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The pixels of the first frame header's size, or 0 when none is found before the image data.
std::uint64_t FramePixels(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const std::uint8_t marker = data[at + 1];
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (IsFrameHeader(marker)) {
            if (at + 9 > size) return 0;
            const std::uint64_t height = std::uint64_t(data[at + 5]) << 8 | data[at + 6];
            const std::uint64_t width = std::uint64_t(data[at + 7]) << 8 | data[at + 8];
            return width * height;
        }
        if (marker == 0xDA) return 0;
        at += 2 + length;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!fuzz::StartsWith(data, size, fuzz::kJpegSignature)) return -1;
    if (FramePixels(data, size) > kLargestFrame) return -1;
    fuzz::LoadAndReadImage(data, size);
    return 0;
}
