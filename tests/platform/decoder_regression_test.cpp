// Corrupt files the fuzzers found costly: a few bytes whose header claims the largest image
// must fail at once, without reserving or clearing the memory such an image would take. Each
// case runs in a fresh process of its own, where the memory it takes can be limited and seen.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/image/image_decode.h"
#include "tests/platform/address_sanitizer.h"
#include "tests/platform/image_bombs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using bombs::PngStart;
using bombs::PutBigEndian32;
using bombs::PutPngChunk;
constexpr int kSide = platform::kMaxImageSide;

// A TGA header of the largest size, then `data`.
Bytes HugeTga(int type, int bits, Bytes data)
{
    Bytes header = {0,
                    0,
                    std::uint8_t(type),
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    std::uint8_t(kSide),
                    std::uint8_t(kSide >> 8),
                    std::uint8_t(kSide),
                    std::uint8_t(kSide >> 8),
                    std::uint8_t(bits),
                    0x20};
    data.insert(data.begin(), header.begin(), header.end());
    return data;
}

// An RGBA PNG of the largest size whose image data is a thousand compressed zero bytes.
Bytes HugePngWithLittleData()
{
    Bytes file = PngStart(kSide, kSide, 8, 6);
    Bytes zeros(1000, 0);
    uLongf packedSize = compressBound(uLong(zeros.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, zeros.data(), uLong(zeros.size()));
    packed.resize(packedSize);
    PutPngChunk(file, "IDAT", packed);
    PutPngChunk(file, "IEND", {});
    return file;
}

// The header of a 1 x 1 grey PNG, then that of an ancillary chunk that claims 2 GB.
Bytes PngWithHugeChunk(const char* type)
{
    Bytes file = PngStart(1, 1, 8, 0);
    PutBigEndian32(file, 0x7FFFFFFF);
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), {0xA3, 0x29, 0x00, 0xAE});
    return file;
}

Bytes ReadSourceFile(const char* relative)
{
    std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "../.." / relative;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The fuzzers' seed of a 15 x 15 baseline JPEG, its frame header changed to the largest size:
// the entropy-coded data then ends in the first rows.
Bytes HugeJpegCutShort()
{
    Bytes file = ReadSourceFile("fuzz/corpus/jpeg/baseline-444.jpg");
    for (std::size_t i = 0; i + 9 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            for (std::size_t at : {i + 5, i + 7}) {
                file[at] = std::uint8_t(kSide >> 8);
                file[at + 1] = std::uint8_t(kSide);
            }
            return file;
        }
    }
    ADD_FAILURE() << "the JPEG seed has no baseline frame header";
    return {};
}

// What the process may take: what it has plus half a gigabyte, half of what the largest image's
// pixels need.
rlim_t AddressSpaceWithRoom()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
}

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loads the file (which must fail) and writes the reason to the standard error stream.
void LoadAndReport(const Bytes& file)
{
    if (platform::LoadImageFromMemory(file) != 0) {
        std::fprintf(stderr, "loaded\n");
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", platform::LastImageError().c_str());
}

void LoadWithinLimitedAddressSpace(const Bytes& file)
{
    rlim_t room = AddressSpaceWithRoom();
    rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    LoadAndReport(file);
    std::_Exit(0);
}

// Ends the process successfully when the JPEG fails and the peak of resident memory grows by
// less than 256 MB, well below the 805 MB its pixels would take (AddressSanitizer's shadow of
// the pixels' allocation alone is an eighth of that).
void LoadMeasuringResidentMemory(const Bytes& jpeg)
{
    long before = PeakResidentKilobytes();
    LoadAndReport(jpeg);
    long grownMegabytes = (PeakResidentKilobytes() - before) / 1024;
    std::fprintf(stderr, "peak grew %ld MB\n", grownMegabytes);
    bool failedAsJpeg = platform::LastImageError().rfind("JPEG: ", 0) == 0;
    std::_Exit(failedAsJpeg && grownMegabytes < 256 ? 0 : 1);
}

struct CorruptFile {
    const char* name;
    Bytes file;
    const char* error;
};

class DecoderRegression : public ::testing::Test {
protected:
    // A fresh process for each case: the others' memory is not in the way.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Under a limit on the address space well below the image's size, these fail for what they
// are, not for want of memory for their pixels. (A huge ancillary chunk failed cleanly before,
// libpng's allocation for it being allowed to fail; the fuzzers' inputs are kept all the same.)
TEST_F(DecoderRegression, HugeClaimsFailWithinALimitedAddressSpace)
{
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    const std::vector<CorruptFile> cases = {
        {"TGA header alone", HugeTga(2, 24, {}), "TGA: truncated file"},
        {"TGA RLE with one packet", HugeTga(10, 32, {0xFF, 1, 2, 3, 4}), "TGA: truncated file"},
        {"PNG with little image data", HugePngWithLittleData(), "PNG: truncated file"},
        {"PNG sPLT of 2 GB", PngWithHugeChunk("sPLT"), "PNG: truncated file"},
        {"PNG pCAL of 2 GB", PngWithHugeChunk("pCAL"), "PNG: truncated file"},
        {"PNG iCCP of 2 GB", PngWithHugeChunk("iCCP"), "PNG: truncated file"},
    };
    for (const CorruptFile& c : cases) {
        EXPECT_EXIT(LoadWithinLimitedAddressSpace(c.file), ::testing::ExitedWithCode(0), c.error) << c.name;
    }
}

// Cut short in its first rows, a JPEG of the largest size touches little of the memory its
// pixels would take.
TEST_F(DecoderRegression, HugeJpegCutShortTouchesLittleMemory)
{
    Bytes jpeg = HugeJpegCutShort();
    EXPECT_EXIT(LoadMeasuringResidentMemory(jpeg), ::testing::ExitedWithCode(0), "peak grew");
}

}  // namespace
