// Images behind handles: loading from bytes and files, handles and their centring, pixel
// reading as the file holds the pixels without touching the drawing copies, and saving a
// picture as PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <algorithm>

#include "platform/draw.h"
#include "platform/image/image_store.h"
#include "platform/render/framebuffer.h"
#include "harness/headless.h"
#include "platform/image.h"
#include "harness/image_fixtures.h"

namespace {

using namespace platform;

// Each test begins and ends with no images loaded, default drawing state and automatic centring
// off, so handle numbers and handle positions do not carry over from one test to the next.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllImages();
        ResetDrawState();
        SetAutoMidHandle(false);
        // The folder under the test output directory takes the files that WriteFile and SavePng
        // write; create_directories leaves an existing folder as it is.
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        FreeAllImages();
        SetAutoMidHandle(false);
        ResetDrawState();
    }

    // Builds a TGA file in memory from the ARGB pixels with fixtures::Tga, rows first as the tests
    // index them, and loads it, returning the handle; withAlpha picks whether the file stores the
    // alpha byte.
    static int LoadPixels(const std::vector<std::uint32_t>& argb, int width, int height, bool withAlpha,
                          int flags = kImageDefault)
    {
        return LoadImageFromMemory(fixtures::Tga(argb, width, height, withAlpha), flags);
    }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::string path = (folder_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::filesystem::path folder_ = std::filesystem::path(TAVRENN_TEST_OUTPUT_DIR) / "image_test";
};

TEST_F(ImageTest, HandlesArePositiveDistinctAndStartAgainAfterFreeing)
{
    int first = LoadPixels({0xFFFFFFFF}, 1, 1, true);
    int second = LoadPixels({0xFF000000, 0xFF000000}, 2, 1, true);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(ImageWidth(second), 2);
    EXPECT_EQ(ImageHeight(second), 1);
    // Handle 0 and a handle never given out both report a width of 0.
    EXPECT_EQ(ImageWidth(0), 0);
    EXPECT_EQ(ImageWidth(second + 1), 0);

    FreeAllImages();
    EXPECT_EQ(ImageWidth(second), 0);
    // Once every image is freed, numbering starts again: the next load gets the first handle back.
    EXPECT_EQ(LoadPixels({0xFFFFFFFF}, 1, 1, true), first);
}

TEST_F(ImageTest, CentringAppliesToImagesLoadedWhileItIsOn)
{
    // A 2 x 2 white image drawn at (4, 4): centred it covers 3..4, else 4..5.
    int topLeft = LoadPixels(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2, true);
    SetAutoMidHandle(true);
    EXPECT_TRUE(AutoMidHandle());
    int centred = LoadPixels(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2, true);
    SetAutoMidHandle(false);
    EXPECT_FALSE(AutoMidHandle());

    struct Case {
        const char* name;
        int image;
        int expectedLeft;
    };
    // Each case draws on an 8 x 8 buffer resized for it. Because the image is square, its top row
    // lies on row expectedLeft, so that row is checked: row 4 for the top-left handle and row 3
    // for the centred one.
    for (Case c : {Case{"top-left", topLeft, 4}, Case{"centred", centred, 3}}) {
        ResizeBackBuffer(8, 8);
        DrawImage(c.image, 4, 4);
        for (int x = 0; x < 8; ++x) {
            bool lit = x == c.expectedLeft || x == c.expectedLeft + 1;
            // Back-buffer pixels carry no alpha byte, so white compares as 0xFFFFFF; only columns
            // expectedLeft and expectedLeft + 1 of that row are lit.
            EXPECT_EQ(BackBuffer().pixels[std::size_t(c.expectedLeft) * 8 + x], lit ? 0xFFFFFFu : 0u)
                << c.name << " x " << x;
        }
    }

    // A handle at (0, 2) of a 2 x 2 image puts its bottom-left corner at the draw point, so
    // drawing at (4, 4) covers x 4..5 and y 2..3.
    SetImageHandle(centred, 0, 2);  // bottom-left corner
    ResizeBackBuffer(8, 8);
    DrawImage(centred, 4, 4);
    EXPECT_EQ(BackBuffer().pixels[2 * 8 + 4], 0xFFFFFFu);
    EXPECT_EQ(BackBuffer().pixels[3 * 8 + 5], 0xFFFFFFu);
    // Row 4 lies just below the image and stays dark.
    EXPECT_EQ(BackBuffer().pixels[4 * 8 + 4], 0u);
}

TEST_F(ImageTest, ReadPixelGivesWhatTheFileHolds)
{
    // Read rows first, the positions are (0, 0), (1, 0), (0, 1) and (1, 1); the alphas 0x80, 0x00,
    // 0xFF and 0x01 show whether reading keeps the alpha byte.
    const std::vector<std::uint32_t> argb = {0x80FF8040, 0x00FFFFFF, 0xFF000000, 0x01000000};
    int withAlpha = LoadPixels(argb, 2, 2, true);
    int withoutAlpha = LoadPixels(argb, 2, 2, false, kImageMask);  // black is keyed for drawing only

    struct Case {
        int image, x, y;
        std::uint32_t expected;
    };
    // With alpha, each pixel reads back exactly, even fully transparent ones. Without alpha, the
    // alpha reads as 0xFF and black stays black despite the mask. Positions outside the image, and
    // handle 0, read 0.
    const Case cases[] = {
        {withAlpha, 0, 0, 0x80FF8040},
        {withAlpha, 1, 0, 0x00FFFFFF},
        {withAlpha, 0, 1, 0xFF000000},
        {withAlpha, 1, 1, 0x01000000},
        {withoutAlpha, 0, 0, 0xFFFF8040},
        {withoutAlpha, 0, 1, 0xFF000000},
        {withoutAlpha, 1, 1, 0xFF000000},
        {withAlpha, 2, 0, 0},
        {withAlpha, 0, -1, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LockImage(c.image);
        EXPECT_EQ(ReadPixel(c.image, c.x, c.y), c.expected) << "image " << c.image << " at " << c.x << ", " << c.y;
        UnlockImage(c.image);
    }
}

TEST_F(ImageTest, DrawingAfterALockShowsTheSamePicture)
{
    std::vector<std::uint32_t> argb;
    for (int i = 0; i < 16; ++i)
        argb.push_back(std::uint32_t(i * 16) << 24 | (std::uint32_t(i * 1234567) & 0xFFFFFF) | 1);
    int image = LoadPixels(argb, 4, 4, true);
    SetBlend(kBlendAlpha);
    ResizeBackBuffer(6, 6);
    DrawImage(image, 1, 1);
    // The whole 6 x 6 buffer, border included, is kept to compare with the drawing made after the
    // lock.
    std::vector<std::uint32_t> before = BackBuffer().pixels;

    LockImage(image);
    int counted = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) counted += ReadPixel(image, x, y) != 0;
    }
    UnlockImage(image);
    // All 16 reads are non-zero, so every pixel was reached under the lock.
    EXPECT_EQ(counted, 16);
    ResizeBackBuffer(6, 6);
    DrawImage(image, 1, 1);
    EXPECT_EQ(BackBuffer().pixels, before);
}

// The drawing copies are made once, at load; reading the pixels does not rebuild them (a ship's
// spawn reads its design). Seen by changing the stored pixels behind the store's back: a
// rebuild would draw those.
TEST_F(ImageTest, ReadingPixelsDoesNotRebuildTheDrawingCopies)
{
    const int image = LoadPixels(std::vector<std::uint32_t>(16, 0xFF40C080), 4, 4, true);
    ResizeBackBuffer(6, 6);
    DrawImage(image, 1, 1);
    const std::vector<std::uint32_t> asLoaded = BackBuffer().pixels;

    // FindImage exposes the stored record, so filling its pixels with red changes what ReadPixel
    // sees but, as this test checks, not what DrawImage draws.
    std::vector<std::uint32_t>& stored = FindImage(image)->pixels;
    std::fill(stored.begin(), stored.end(), 0xFFFF0000u);
    LockImage(image);
    ReadPixel(image, 0, 0);
    UnlockImage(image);
    ResizeBackBuffer(6, 6);
    DrawImage(image, 1, 1);
    EXPECT_EQ(BackBuffer().pixels, asLoaded);
}

TEST_F(ImageTest, LoadsFromAFileAndNamesTheFileOnFailure)
{
    std::string good = WriteFile("good.tga", fixtures::Tga({0xFF102030}, 1, 1, false));
    int image = LoadImage(good, kImagePlain);
    // A failed load returns 0, and LastImageError is printed to explain why.
    ASSERT_NE(image, 0) << LastImageError();
    // This read is made without a lock; the file has no alpha, so the pixel reads back with alpha
    // 0xFF.
    EXPECT_EQ(ReadPixel(image, 0, 0), 0xFF102030u);

    // Four bytes are fewer than a TGA header's 18, so the load fails and the error names the full
    // path.
    std::string broken = WriteFile("broken.tga", {0, 0, 2, 0});
    EXPECT_EQ(LoadImage(broken), 0);
    EXPECT_NE(LastImageError().find(broken), std::string::npos) << LastImageError();

    // This file is never written, and the error still names it.
    std::string missing = (folder_ / "missing.png").string();
    EXPECT_EQ(LoadImage(missing), 0);
    EXPECT_NE(LastImageError().find("missing.png"), std::string::npos) << LastImageError();
}

TEST_F(ImageTest, SavedPngLoadsBackWithTheSamePixels)
{
    // The pixels are given without alpha and load back with alpha 0xFF.
    const std::vector<std::uint32_t> picture = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};
    std::string path = (folder_ / "saved.png").string();
    ASSERT_TRUE(headless::SavePng(path, picture, 3, 2));
    int image = LoadImage(path, kImagePlain);
    ASSERT_NE(image, 0) << LastImageError();
    ASSERT_EQ(ImageWidth(image), 3);
    ASSERT_EQ(ImageHeight(image), 2);
    // Index i walks rows first: i = 4 is (1, 1), which is white.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadPixel(image, i % 3, i / 3), 0xFF000000u | picture[i]) << i;

    EXPECT_FALSE(headless::SavePng(path, picture, 4, 2));  // fewer pixels than the size says
    // Saving fails when the folder does not exist.
    EXPECT_FALSE(headless::SavePng((folder_ / "no-such-folder" / "x.png").string(), picture, 3, 2));
}

}  // namespace
