// TGA files (anything without a PNG or JPEG signature) through platform::LoadImageFromMemory.
#include "fuzz/image_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::StartsWith(data, size, fuzz::kPngSignature) || fuzz::StartsWith(data, size, fuzz::kJpegSignature)) {
        return -1;
    }
    fuzz::LoadAndReadImage(data, size);
    return 0;
}
