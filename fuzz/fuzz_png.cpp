// PNG files through platform::LoadImageFromMemory; inputs of other formats are left to their
// own targets. Chunk checksums are recomputed first: a mutated chunk would otherwise be turned
// away for its checksum alone and never reach the parsing behind it.
#include <zlib.h>

#include <vector>

#include "fuzz/image_target.h"

namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void RecomputeChecksums(std::vector<std::uint8_t>& file)
{
    constexpr std::size_t kChunkOverhead = 12;  // length, type, checksum
    std::size_t at = sizeof fuzz::kPngSignature;
    while (file.size() - at >= kChunkOverhead) {
        const std::uint32_t length = ReadBigEndian32(&file[at]);
        if (length > file.size() - at - kChunkOverhead) return;
        const std::uint8_t* typeAndData = &file[at + 4];
        const uLong crc = crc32(0, typeAndData, uInt(length + 4));
        std::uint8_t* stored = &file[at + 8 + length];
        for (int i = 0; i < 4; ++i) stored[i] = std::uint8_t(crc >> (24 - 8 * i));
        at += kChunkOverhead + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!fuzz::StartsWith(data, size, fuzz::kPngSignature)) return -1;
    std::vector<std::uint8_t> file(data, data + size);
    RecomputeChecksums(file);
    fuzz::LoadAndReadImage(file.data(), file.size());
    return 0;
}
