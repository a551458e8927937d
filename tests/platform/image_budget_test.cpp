// The pixel budget and the memory a load takes. Small files that claim huge images are refused
// by their size before any pixel buffer is allocated; an image within the budget is decoded
// into its final buffer, so that loading it never holds much more than the loaded image keeps;
// and a failed allocation anywhere on the way fails the load with a reason naming the file.
// Memory is followed by the counting allocator (operator new) and, in a process of its own, by
// a limit on the address space (which sees the C libraries' own allocations too).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/allocation_counter.h"
#include "platform/image.h"
#include "platform/image/image_decode.h"
#include "platform/sound.h"
#include "tests/platform/address_sanitizer.h"
#include "tests/platform/image_bombs.h"
#include "harness/image_fixtures.h"
#include "tests/platform/jpeg_fixtures.h"
#include "harness/wav_fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr long long kMegabyte = 1 << 20;

struct Bomb {
    const char* name;
    Bytes file;
    const char* error;  // the start of the reason
};

std::vector<Bomb> Bombs()
{
    return {
        {"PNG 16384 x 16384", bombs::Png(16384, 16384), "PNG: image too large (16384 x 16384 pixels"},
        {"PNG 9000 x 9000", bombs::Png(9000, 9000), "PNG: image too large (9000 x 9000 pixels"},
        {"JPEG 16384 x 16384", bombs::Jpeg(16384, 16384), "JPEG: image too large (16384 x 16384 pixels"},
        {"JPEG 8193 x 8192", bombs::Jpeg(8193, 8192), "JPEG: image too large (8193 x 8192 pixels"},
        {"TGA 12000 x 12000", bombs::Tga(12000, 12000), "TGA: image too large (12000 x 12000 pixels"},
    };
}

class ImageBudget : public ::testing::Test {
protected:
    void TearDown() override
    {
        allocation_counter::failFromBytes = 0;
        platform::FreeAllImages();
        platform::FreeAllSounds();
    }
};

// Each bomb is a small file: the budget, not a check of the data's length, refuses it.
TEST_F(ImageBudget, BombsAreSmallFiles)
{
    for (const Bomb& bomb : Bombs()) EXPECT_LT(bomb.file.size(), std::size_t(3 * kMegabyte)) << bomb.name;
    EXPECT_LT(bombs::Jpeg(16384, 16384).size(), 128u);
}

TEST_F(ImageBudget, BombsAreRefusedBeforeAnyPixelBufferIsAllocated)
{
    for (const Bomb& bomb : Bombs()) {
        const long long before = allocation_counter::heldBytes;
        allocation_counter::ResetPeak();
        EXPECT_EQ(platform::LoadImageFromMemory(bomb.file), 0) << bomb.name;
        EXPECT_EQ(platform::LastImageError().rfind(bomb.error, 0), 0u)
            << bomb.name << ": " << platform::LastImageError();
        EXPECT_LT(allocation_counter::peakBytes - before, kMegabyte) << bomb.name;
    }
}

std::string WriteTemporaryFile(const std::string& name, const Bytes& bytes)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The largest image within the budget still loads (as a PNG: the cheapest to make); beside it,
// what is left of the budget for all images together, and no more.
TEST_F(ImageBudget, AnImageOfTheWholeBudgetLoadsAndLeavesTheRestForAllImagesTogether)
{
    if (kAddressSanitizer) GTEST_SKIP() << "a gigabyte of images under AddressSanitizer is slow";
    const int handle = platform::LoadImageFromMemory(bombs::Png(8192, 8192), platform::kImagePlain);
    ASSERT_NE(handle, 0) << platform::LastImageError();
    EXPECT_EQ(platform::ImageWidth(handle), 8192);
    EXPECT_EQ(platform::ReadPixel(handle, 8191, 8191), 0xFF000000u);

    // With 8192 x 4096 more, what is left for all images together is 8192 x 4096 pixels.
    ASSERT_NE(platform::LoadImageFromMemory(bombs::Png(8192, 4096), platform::kImagePlain), 0)
        << platform::LastImageError();
    const std::string path =
        WriteTemporaryFile("tavrenn-total-budget-" + std::to_string(getpid()) + ".png", bombs::Png(8193, 4096));
    const long long before = allocation_counter::heldBytes;
    allocation_counter::ResetPeak();
    EXPECT_EQ(platform::LoadImage(path, platform::kImagePlain), 0);
    EXPECT_LT(allocation_counter::peakBytes - before, kMegabyte);
    EXPECT_EQ(platform::LastImageError(), path +
                                              ": PNG: image too large beside the images loaded (8193 x 4096 pixels, "
                                              "more than the 33554432 left of 134217728 for all images together)");
    std::filesystem::remove(path);
    EXPECT_NE(platform::LoadImageFromMemory(bombs::Png(64, 64), platform::kImagePlain), 0)
        << platform::LastImageError();
}

// What the process may take: what it has plus 64 MB, a quarter of the pixels of the budget.
// Ends the process successfully when the load fails with the expected reason.
void LoadWithinLimitedAddressSpace(const Bytes& file, const std::string& expected)
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    if (platform::LoadImageFromMemory(file) != 0) {
        std::fprintf(stderr, "loaded\n");
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", platform::LastImageError().c_str());
    std::_Exit(platform::LastImageError().rfind(expected, 0) == 0 ? 0 : 1);
}

TEST_F(ImageBudget, BombsAreRefusedWithinALimitedAddressSpace)
{
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Bomb& bomb : Bombs()) {
        EXPECT_EXIT(LoadWithinLimitedAddressSpace(bomb.file, bomb.error), ::testing::ExitedWithCode(0),
                    "image too large")
            << bomb.name;
    }
}

Bytes EncodeJpeg(int width, int height, bool progressive)
{
    Bytes rgb;
    rgb.reserve(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
    }
    return fixtures::EncodeJpeg(width, height, 3, JCS_RGB, rgb, [progressive](jpeg_compress_struct& info) {
        if (progressive) jpeg_simple_progression(&info);
    });
}

Bytes GradientTga(int width, int height, bool withAlpha, bool bottomOrigin)
{
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) argb.push_back(std::uint32_t(x * 7 + y) << 24 | std::uint32_t(x ^ y));
    }
    Bytes file = fixtures::Tga(argb, width, height, withAlpha);
    if (bottomOrigin) file[17] &= ~0x20;  // the same bytes, now read bottom row first
    return file;
}

struct Sized {
    const char* name;
    Bytes file;
    int flags;
};

// Decoding writes the pixels into the final buffer: the decoder holds little besides.
TEST_F(ImageBudget, DecodingHoldsLittleMoreThanTheDecodedPixels)
{
    constexpr int kSide = 1024;
    const std::vector<Sized> files = {
        {"PNG", bombs::Png(kSide, kSide), 0},
        {"JPEG", EncodeJpeg(kSide, kSide, false), 0},
        {"TGA", GradientTga(kSide, kSide, true, true), 0},
        {"RLE TGA", bombs::Tga(kSide, kSide), 0},
    };
    for (const Sized& c : files) {
        platform::DecodedImage decoded;
        std::string error;
        const long long before = allocation_counter::heldBytes;
        allocation_counter::ResetPeak();
        ASSERT_TRUE(platform::DecodeImage(c.file, platform::PixelAllowance{}, decoded, error))
            << c.name << ": " << error;
        const long long pixels = static_cast<long long>(decoded.argb.size() * sizeof(std::uint32_t));
        EXPECT_EQ(decoded.width, kSide);
        EXPECT_LE(allocation_counter::peakBytes - before, pixels + pixels / 16) << c.name;
    }
}

// Each decoder makes no more pixels than the allowance its caller gives, and nothing else
// decides: the same bytes with the same allowance give the same answer whatever is loaded.
TEST_F(ImageBudget, EachDecoderHonoursTheAllowanceItIsGiven)
{
    constexpr std::uint64_t kPixels = 64 * 64;
    struct File {
        const char* name;
        const char* format;  // as the reason names it
        Bytes file;
    };
    const std::vector<File> files = {
        {"PNG", "PNG", bombs::Png(64, 64)},
        {"progressive JPEG", "JPEG", EncodeJpeg(64, 64, true)},
        {"TGA", "TGA", GradientTga(64, 64, true, true)},
        {"RLE TGA", "TGA", bombs::Tga(64, 64)},
    };
    struct Allowed {
        const char* name;
        platform::PixelAllowance allowance;
        std::string refusal;  // after the format's name; empty: it decodes
    };
    const std::vector<Allowed> allowances = {
        {"just enough", {.oneImage = kPixels, .allImages = 3 * kPixels, .loaded = 2 * kPixels}, ""},
        {"a pixel short for one image", {.oneImage = kPixels - 1}, "image too large (64 x 64 pixels, more than 4095)"},
        {"a pixel short beside those loaded",
         {.oneImage = kPixels, .allImages = 3 * kPixels, .loaded = 2 * kPixels + 1},
         "image too large beside the images loaded (64 x 64 pixels, more than the 4095 left of 12288 for all "
         "images together)"},
        {"none left", {.allImages = kPixels, .loaded = 2 * kPixels}, "image too large beside the images loaded"},
    };
    // Something loaded, which the decoders must not count.
    ASSERT_NE(platform::LoadImageFromMemory(bombs::Png(64, 64)), 0) << platform::LastImageError();
    for (const File& file : files) {
        for (const Allowed& c : allowances) {
            platform::DecodedImage decoded;
            std::string error;
            const long long before = allocation_counter::heldBytes;
            allocation_counter::ResetPeak();
            const bool ok = platform::DecodeImage(file.file, c.allowance, decoded, error);
            if (c.refusal.empty()) {
                EXPECT_TRUE(ok) << file.name << ", " << c.name << ": " << error;
                EXPECT_EQ(decoded.argb.size(), kPixels) << file.name << ", " << c.name;
                continue;
            }
            EXPECT_FALSE(ok) << file.name << ", " << c.name;
            EXPECT_EQ(error.rfind(file.format + (": " + c.refusal), 0), 0u)
                << file.name << ", " << c.name << ": " << error;
            EXPECT_TRUE(decoded.argb.empty()) << file.name << ", " << c.name;
            EXPECT_LT(allocation_counter::peakBytes - before, static_cast<long long>(kPixels * sizeof(std::uint32_t)))
                << file.name << ", " << c.name;
        }
    }
}

// A whole load peaks at no more than one and a half times what the loaded image keeps (its
// pixels and its drawing copies).
TEST_F(ImageBudget, LoadingPeaksAtMostHalfAgainWhatTheImageKeeps)
{
    constexpr int kSide = 1024;
    const std::vector<Sized> files = {
        {"PNG, plain", bombs::Png(kSide, kSide), platform::kImagePlain},
        {"PNG, masked", bombs::Png(kSide, kSide), platform::kImageDefault},
        {"JPEG, masked", EncodeJpeg(kSide, kSide, false), platform::kImageDefault},
        {"progressive JPEG, masked", EncodeJpeg(kSide, kSide, true), platform::kImageDefault},
        {"TGA with alpha", GradientTga(kSide, kSide, true, true), platform::kImageDefault},
        {"TGA, masked", GradientTga(kSide, kSide, false, false), platform::kImageDefault},
    };
    for (const Sized& c : files) {
        const long long before = allocation_counter::heldBytes;
        allocation_counter::ResetPeak();
        ASSERT_NE(platform::LoadImageFromMemory(c.file, c.flags), 0) << c.name << ": " << platform::LastImageError();
        const long long kept = allocation_counter::heldBytes - before;
        const long long peak = allocation_counter::peakBytes - before;
        EXPECT_LE(peak * 2, kept * 3) << c.name << ": peak " << peak << " bytes, kept " << kept;
        platform::FreeAllImages();
    }
}

// The decoded pixels are the file's: the in-place reordering of the TGA's rows and columns and
// the conversions of the PNG and JPEG rows give what the pixels were.
TEST_F(ImageBudget, PixelsDecodedInPlaceAreTheFilesInEveryCorner)
{
    std::vector<std::uint32_t> argb;
    for (int i = 0; i < 5 * 3; ++i) argb.push_back(0xFF000000u | std::uint32_t(i * 0x0A0B0C));
    for (int descriptor : {0x00, 0x10, 0x20, 0x30}) {
        Bytes file = fixtures::Tga(argb, 5, 3, false);
        file[17] = std::uint8_t(descriptor);
        platform::DecodedImage decoded;
        std::string error;
        ASSERT_TRUE(platform::DecodeImage(file, platform::PixelAllowance{}, decoded, error)) << error;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int fileY = descriptor & 0x20 ? y : 2 - y;
                const int fileX = descriptor & 0x10 ? 4 - x : x;
                EXPECT_EQ(decoded.argb[std::size_t(y * 5 + x)], argb[std::size_t(fileY * 5 + fileX)])
                    << "descriptor " << descriptor << " at " << x << ", " << y;
            }
        }
    }
}

// A file that holds far more than its image or sound: the bytes its format needs, then (or
// between them) a hole that reads as zeros and takes no disk.
struct Padded {
    const char* name;
    Bytes before;
    Bytes after;  // after the hole
    bool sound = false;
};

constexpr std::uint64_t kHole = std::uint64_t(64) << 20;

std::string WriteWithHole(const std::string& name, const Padded& c)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::write(file, c.before.data(), c.before.size()), ssize_t(c.before.size()));
    EXPECT_EQ(::ftruncate(file, off_t(c.before.size() + kHole)), 0);
    EXPECT_EQ(::pwrite(file, c.after.data(), c.after.size(), off_t(c.before.size() + kHole)), ssize_t(c.after.size()));
    ::close(file);
    return path;
}

// A PNG with a private chunk of the hole's length (all zeros) between its header and its pixels.
Padded PngWithALongChunk(const char* name)
{
    const Bytes png = bombs::Png(64, 64);
    const std::size_t pixelsAt = 8 + 25;  // the signature and IHDR
    Padded c{name, Bytes(png.begin(), png.begin() + pixelsAt), {}};
    bombs::PutBigEndian32(c.before, std::uint32_t(kHole));
    const char type[] = "paDd";
    c.before.insert(c.before.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    const Bytes zeros(1 << 20, 0);
    for (std::uint64_t done = 0; done < kHole; done += zeros.size()) crc = crc32(crc, zeros.data(), uInt(zeros.size()));
    bombs::PutBigEndian32(c.after, std::uint32_t(crc));
    c.after.insert(c.after.end(), png.begin() + pixelsAt, png.end());
    return c;
}

// A WAV with a chunk of the hole's length between its format and its data.
Padded WavWithALongChunk(const char* name)
{
    const Bytes sound = fixtures::Wav16(std::vector<std::int16_t>(1000, 100), 1, 22050);
    const std::size_t dataAt = 12 + 8 + 16;  // the RIFF header and the format
    Padded c{name, Bytes(sound.begin(), sound.begin() + dataAt), {}, true};
    c.before.insert(c.before.end(), {'L', 'I', 'S', 'T'});
    fixtures::Put32(c.before, std::uint32_t(kHole));
    c.after.assign(sound.begin() + dataAt, sound.end());
    const std::uint32_t riffSize = std::uint32_t(sound.size() + 8 + kHole - 8);
    for (int i = 0; i < 4; ++i) c.before[4 + i] = std::uint8_t(riffSize >> (8 * i));
    return c;
}

// A file is read only as far as its format needs: whatever else it holds, after its end or in a
// chunk nothing reads, costs no memory.
TEST_F(ImageBudget, AFileIsReadNoFurtherThanItsFormatNeeds)
{
    const std::vector<Padded> files = {
        {"PNG, padded after its end", bombs::Png(64, 64), {}},
        PngWithALongChunk("PNG, a long chunk before its pixels"),
        {"JPEG, padded after its end", EncodeJpeg(64, 64, false), {}},
        {"TGA, padded after its pixels", GradientTga(64, 64, true, true), {}},
        {"RLE TGA, padded after its pixels", bombs::Tga(64, 64), {}},
        {"WAV, padded after its data", fixtures::Wav16(std::vector<std::int16_t>(1000, 100), 1, 22050), {}, true},
        WavWithALongChunk("WAV, a long chunk before its data"),
    };
    for (const Padded& c : files) {
        const std::string path = WriteWithHole("tavrenn-padded-" + std::to_string(getpid()), c);
        const long long before = allocation_counter::heldBytes;
        allocation_counter::ResetPeak();
        if (c.sound) {
            EXPECT_NE(platform::LoadSound(path), 0) << c.name << ": " << platform::LastSoundError();
        } else {
            const int image = platform::LoadImage(path, platform::kImageDefault);
            EXPECT_EQ(platform::ImageWidth(image), 64) << c.name << ": " << platform::LastImageError();
        }
        EXPECT_LT(allocation_counter::peakBytes - before, kMegabyte) << c.name;
        std::filesystem::remove(path);
    }
}

// Whatever allocation fails (the file's bytes, the pixels, the drawing copies), the load fails
// with a reason naming the file; none throws.
TEST_F(ImageBudget, AFailedAllocationFailsTheLoadNamingTheFile)
{
    const std::string path = WriteTemporaryFile("tavrenn-image-budget-" + std::to_string(getpid()) + ".tga",
                                                GradientTga(1024, 1024, false, false));
    // The file takes 3 MB, its pixels 4 MB (4194304 bytes), a drawing copy with its border more.
    for (std::size_t failFrom :
         {std::size_t(4096), std::size_t(1) << 20, std::size_t(7) << 19, std::size_t(4) << 20, std::size_t(4200000)}) {
        allocation_counter::failFromBytes = failFrom;
        int handle = -1;
        EXPECT_NO_THROW(handle = platform::LoadImage(path, platform::kImageDefault)) << failFrom;
        allocation_counter::failFromBytes = 0;
        EXPECT_EQ(handle, 0) << failFrom;
        EXPECT_EQ(platform::LastImageError().rfind(path + ": ", 0), 0u) << platform::LastImageError();
        EXPECT_NE(platform::LastImageError().find("out of memory"), std::string::npos) << platform::LastImageError();
    }
    EXPECT_NE(platform::LoadImage(path, platform::kImageDefault), 0) << platform::LastImageError();
    std::filesystem::remove(path);
}

TEST_F(ImageBudget, AFailedAllocationFailsASoundsLoadNamingTheFile)
{
    const std::string path = WriteTemporaryFile("tavrenn-sound-budget-" + std::to_string(getpid()) + ".wav",
                                                fixtures::Wav16(std::vector<std::int16_t>(400000, 100), 1, 22050));
    for (std::size_t failFrom : {std::size_t(4096), std::size_t(700000)}) {
        allocation_counter::failFromBytes = failFrom;
        int handle = -1;
        EXPECT_NO_THROW(handle = platform::LoadSound(path)) << failFrom;
        allocation_counter::failFromBytes = 0;
        EXPECT_EQ(handle, 0) << failFrom;
        EXPECT_EQ(platform::LastSoundError(), path + ": out of memory");
    }
    EXPECT_NE(platform::LoadSound(path), 0) << platform::LastSoundError();
    std::filesystem::remove(path);
}

}  // namespace
