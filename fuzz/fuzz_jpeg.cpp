// JPEG files through platform::LoadImageFromMemory; inputs of other formats are left to their
// own targets.
#include "fuzz/image_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz::StartsWith(data, size, fuzz::kJpegSignature)) return -1;
    fuzz::LoadAndReadImage(data, size);
    return 0;
}
