// The PNG, JPEG and TGA decoders on small files made here: every supported layout gives the
// file's pixels; truncated, corrupt and unsupported files fail with a reason.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "platform/image.h"
#include "platform/image/image_decode.h"
#include "tests/platform/jpeg_fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::DecodedImage;

// --- writers -------------------------------------------------------------------------------

struct PngSpec {
    int width, height, colorType, bitDepth;
    Bytes samples;  // rows of packed samples, as the PNG holds them (big-endian for 16 bits)
    std::vector<png_color> palette = {};
    Bytes transparency = {};              // tRNS for palettes: one alpha per entry
    png_color_16 transparentColour = {};  // tRNS for grey and RGB
    bool hasTransparentColour = false;
    bool interlaced = false;
};

void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes EncodePng(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back here; both structs are freed and an empty file
    // is returned, so the case using it fails instead of the test crashing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    // Output goes through AppendToBytes into out rather than to a FILE, so the fixture never
    // touches the disk.
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS are set on info before png_write_info, which writes every header chunk, so
    // they land ahead of the image data.
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty()) {
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    }
    // The colour-key form of tRNS applies to grey and RGB images: grey uses
    // transparentColour.gray, RGB uses its red, green and blue.
    if (spec.hasTransparentColour) png_set_tRNS(png, info, nullptr, 0, &spec.transparentColour);
    png_write_info(png, info);
    // Each row is taken as an equal share of samples, so samples must hold exactly height rows.
    // For example, 5 x 5 RGB 8-bit is 75 bytes, giving 15 per row; a 3-pixel 1-bit row is one
    // byte.
    std::size_t rowBytes = spec.samples.size() / spec.height;
    std::vector<png_bytep> rows;
    // libpng's row type is non-const, hence the cast. png_write_image takes the whole image, so it
    // also runs the Adam7 passes when interlaced is set.
    for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(&spec.samples[y * rowBytes]));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples)
{
    // Quality 100 with 1 x 1 sampling on every component keeps both the luma and chroma blocks of
    // a flat area flat, which the tolerance of 4 in the JPEG test depends on.
    return fixtures::EncodeJpeg(width, height, components, space, samples, [](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 100, TRUE);
        for (int i = 0; i < info.num_components; ++i) {  // no chroma subsampling: flat blocks stay flat
            info.comp_info[i].h_samp_factor = 1;
            info.comp_info[i].v_samp_factor = 1;
        }
    });
}

// Builds the 18-byte TGA header with no image ID and no colour map. Byte 2 is the type, bytes 12
// to 15 are width and height little-endian, byte 16 is bits per pixel and byte 17 the descriptor.
// Width 20000 becomes 0x20, 0x4E.
Bytes TgaHeader(int type, int width, int height, int bits, int descriptor)
{
    return Bytes{0,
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
                 std::uint8_t(width),
                 std::uint8_t(width >> 8),
                 std::uint8_t(height),
                 std::uint8_t(height >> 8),
                 std::uint8_t(bits),
                 std::uint8_t(descriptor)};
}

// a is taken by value, so callers may pass a temporary header and get back header plus pixels.
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- decoding that works ---------------------------------------------------------------------

struct GoodCase {
    const char* name;
    Bytes file;
    int width, height;
    bool hasAlpha;
    // Expected pixels as 0xAARRGGBB, row by row from the top row, whatever order the file stores
    // them in.
    std::vector<std::uint32_t> argb;
};

std::vector<GoodCase> PngCases()
{
    std::vector<GoodCase> cases;
    // The second pixel has alpha 0 yet keeps its colour 01 02 03, so the decoder must not clear or
    // premultiply transparent pixels.
    cases.push_back({"PNG RGBA 8",
                     EncodePng({2, 1, PNG_COLOR_TYPE_RGBA, 8, {255, 128, 64, 128, 1, 2, 3, 0}}),
                     2,
                     1,
                     true,
                     {0x80FF8040, 0x00010203}});
    // With no alpha in the file, every pixel comes out with alpha FF and hasAlpha is false.
    cases.push_back({"PNG RGB 8",
                     EncodePng({2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 128, 64, 0, 0, 0}}),
                     2,
                     1,
                     false,
                     {0xFFFF8040, 0xFF000000}});
    cases.push_back(
        {"PNG grey 8", EncodePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x40, 0xFF}}), 2, 1, false, {0xFF404040, 0xFFFFFFFF}});
    // 1-bit samples are read from the high bit down: 1, 0, 1 gives white, black, white. The low
    // five bits are padding.
    cases.push_back({"PNG grey 1",
                     EncodePng({3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}}),
                     3,
                     1,
                     false,
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}});
    // 16-bit samples keep their high byte: 0xABCD becomes 0xAB.
    cases.push_back(
        {"PNG grey 16", EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 16, {0xAB, 0xCD}}), 1, 1, false, {0xFFABABAB}});
    cases.push_back({"PNG grey and alpha",
                     EncodePng({1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x80, 0x40}}),
                     1,
                     1,
                     true,
                     {0x40808080}});
    // 0x1234, 0x5678 and 0x9ABC become 0x12, 0x56 and 0x9A.
    cases.push_back({"PNG RGB 16",
                     EncodePng({1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}),
                     1,
                     1,
                     false,
                     {0xFF12569A}});
    // Alpha 0x7FFF becomes 0x7F, the high byte. Rounding would give 0x80, so this case tells the
    // two apart.
    cases.push_back({"PNG RGBA 16",
                     EncodePng({1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x7F, 0xFF}}),
                     1,
                     1,
                     true,
                     {0x7F12569A}});
    PngSpec palette{3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}};
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Entry 0 is opaque and entry 1 transparent. Entry 2 has no tRNS value, so it stays opaque and
    // comes out as 0xFF0000FF.
    palette.transparency = {255, 0};
    cases.push_back({"PNG palette with tRNS", EncodePng(palette), 3, 1, true, {0xFFFF0000, 0x0000FF00, 0xFF0000FF}});
    // 0b00011011 holds the 2-bit indices 0, 1, 2, 3 from the high bits down.
    PngSpec palette2{4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011}};
    palette2.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    cases.push_back(
        {"PNG palette 2-bit", EncodePng(palette2), 4, 1, false, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}});
    // The pixel equal to the key 10, 20, 30 gets alpha 0 and the other stays opaque; hasAlpha is
    // true although the file has no alpha channel.
    PngSpec keyedRgb{2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}};
    keyedRgb.transparentColour.red = 10, keyedRgb.transparentColour.green = 20, keyedRgb.transparentColour.blue = 30;
    keyedRgb.hasTransparentColour = true;
    cases.push_back({"PNG RGB with tRNS", EncodePng(keyedRgb), 2, 1, true, {0x000A141E, 0xFF28323C}});
    PngSpec keyedGrey{2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 9}};
    keyedGrey.transparentColour.gray = 9;
    keyedGrey.hasTransparentColour = true;
    cases.push_back({"PNG grey with tRNS", EncodePng(keyedGrey), 2, 1, true, {0xFF070707, 0x00090909}});

    // Adam7 spreads a 5 x 5 picture over seven passes.
    PngSpec interlaced{5, 5, PNG_COLOR_TYPE_RGB, 8, {}};
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 25; ++i) {
        // Pixel i is (i*10, 255-i, 7), so each value is distinct. For example, i = 24 is
        // 0xFFF0E707, and any pixel placed by the wrong pass shows up.
        interlaced.samples.insert(interlaced.samples.end(), {std::uint8_t(i * 10), std::uint8_t(255 - i), 7});
        expected.push_back(0xFF000000u | std::uint32_t(i * 10) << 16 | std::uint32_t(255 - i) << 8 | 7);
    }
    interlaced.interlaced = true;
    cases.push_back({"PNG interlaced", EncodePng(interlaced), 5, 5, false, expected});
    return cases;
}

std::vector<GoodCase> TgaCases()
{
    std::vector<GoodCase> cases;
    // 2 x 2, bottom row first: blue, green / red, white on top.
    Bytes bottomLeft = Join(TgaHeader(2, 2, 2, 24, 0), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    cases.push_back(
        {"TGA 24-bit bottom-left", bottomLeft, 2, 2, false, {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}});
    // 0x28 is top-to-bottom with 8 alpha bits, so the fourth byte is alpha: 1, 2, 3, 128 gives
    // 0x80030201.
    Bytes topLeft32 = Join(TgaHeader(2, 2, 1, 32, 0x28), {1, 2, 3, 128, 4, 5, 6, 0});
    cases.push_back({"TGA 32-bit top-left", topLeft32, 2, 1, true, {0x80030201, 0x00060504}});
    // 0x20 declares no alpha bits, so the fourth byte is ignored and the pixel is opaque.
    Bytes noAlphaBits = Join(TgaHeader(2, 1, 1, 32, 0x20), {1, 2, 3, 0});
    cases.push_back({"TGA 32-bit without alpha bits", noAlphaBits, 1, 1, false, {0xFF030201}});
    // 0x30 adds right-to-left, so the first stored pixel is the rightmost one.
    Bytes rightToLeft = Join(TgaHeader(2, 2, 1, 24, 0x30), {1, 1, 1, 2, 2, 2});
    cases.push_back({"TGA right-to-left", rightToLeft, 2, 1, false, {0xFF020202, 0xFF010101}});
    Bytes grey = Join(TgaHeader(3, 3, 1, 8, 0x20), {0, 128, 255});
    cases.push_back({"TGA grey", grey, 3, 1, false, {0xFF000000, 0xFF808080, 0xFFFFFFFF}});
    // A run of 3 crossing from the first row into the second, then 1 raw pixel.
    Bytes rle = Join(TgaHeader(10, 2, 2, 24, 0x20), {0x82, 10, 20, 30, 0x00, 1, 2, 3});
    cases.push_back({"TGA RLE 24-bit", rle, 2, 2, false, {0xFF1E140A, 0xFF1E140A, 0xFF1E140A, 0xFF030201}});
    // 0x01 is a raw packet of 2 pixels, each 4 bytes with alpha.
    Bytes rle32 = Join(TgaHeader(10, 2, 1, 32, 0x28), {0x01, 1, 2, 3, 4, 5, 6, 7, 8});
    cases.push_back({"TGA RLE 32-bit raw packet", rle32, 2, 1, true, {0x04030201, 0x08070605}});
    // 0x83 is a run of 4 greys of 77, that is 0x4D.
    Bytes rleGrey = Join(TgaHeader(11, 4, 1, 8, 0x20), {0x83, 77});
    cases.push_back({"TGA RLE grey", rleGrey, 4, 1, false, {0xFF4D4D4D, 0xFF4D4D4D, 0xFF4D4D4D, 0xFF4D4D4D}});
    // An image ID of 3 bytes and a colour map of 2 entries of 24 bits come before the pixels.
    Bytes extras = TgaHeader(2, 1, 1, 24, 0x20);
    // Byte 0 is the ID length (3), byte 1 the colour map type, bytes 5 and 6 the map length (2)
    // and byte 7 the entry size (24). The decoder must skip 3 + 2 * 3 = 9 bytes and read the pixel
    // 50, 60, 70 as B, G, R.
    extras[0] = 3, extras[1] = 1, extras[5] = 2, extras[7] = 24;
    extras = Join(extras, {'i', 'd', '!', 9, 9, 9, 9, 9, 9, 50, 60, 70});
    cases.push_back({"TGA with ID and colour map", extras, 1, 1, false, {0xFF463C32}});
    return cases;
}

void ExpectDecodes(const GoodCase& c)
{
    DecodedImage image;
    std::string error;
    // An ASSERT failing here returns from this helper only, so the calling loop goes on to the
    // next case.
    ASSERT_TRUE(platform::DecodeImage(c.file, platform::PixelAllowance{}, image, error)) << c.name << ": " << error;
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.name;
    EXPECT_EQ(image.argb, c.argb) << c.name;
}

TEST(ImageDecode, PngOfEveryColourTypeGivesTheFilesPixels)
{
    for (const GoodCase& c : PngCases()) ExpectDecodes(c);
}

TEST(ImageDecode, TgaOfEveryLayoutGivesTheFilesPixels)
{
    for (const GoodCase& c : TgaCases()) ExpectDecodes(c);
}

TEST(ImageDecode, JpegInColourAndGreyComesCloseToTheOriginal)
{
    // Four flat quadrants survive the compression almost unchanged at the highest quality.
    Bytes rgb, grey;
    // Maps each pixel to its 8 x 8 quadrant, 0 to 3; x = 9, y = 3 gives 1. Each quadrant is one
    // whole JPEG block.
    auto quadrant = [](int x, int y) { return (x / 8) + 2 * (y / 8); };
    const std::uint8_t colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t* c = colours[quadrant(x, y)];
            rgb.insert(rgb.end(), c, c + 3);
            // Grey quadrants are 50, 110, 170 and 230.
            grey.push_back(std::uint8_t(50 + 60 * quadrant(x, y)));
        }
    }
    struct Case {
        const char* name;
        Bytes file;
        bool colour;
    };
    for (const Case& c : {Case{"colour", EncodeJpeg(16, 16, 3, JCS_RGB, rgb), true},
                          Case{"grey", EncodeJpeg(16, 16, 1, JCS_GRAYSCALE, grey), false}}) {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(platform::DecodeImage(c.file, platform::PixelAllowance{}, image, error)) << c.name << ": " << error;
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 16);
        EXPECT_FALSE(image.hasAlpha);
        for (int i = 0; i < 256; ++i) {
            std::uint32_t p = image.argb[i];
            ASSERT_EQ(p >> 24, 0xFFu) << c.name;
            for (int channel = 0; channel < 3; ++channel) {
                // Channel 0 is red at bit 16, 1 is green at bit 8 and 2 is blue at bit 0. For the
                // grey file all three are compared with the one grey value.
                int got = int(p >> (16 - 8 * channel) & 0xFF);
                int want = c.colour ? rgb[i * 3 + channel] : grey[i];
                EXPECT_NEAR(got, want, 4) << c.name << " pixel " << i << " channel " << channel;
            }
        }
    }
}

// Each scan of a progressive JPEG walks every block of the image, however few bytes it holds,
// so a file of more scans than encoders write is refused; up to that many it loads.
TEST(ImageDecode, AJpegOfMoreScansThanEncodersWriteIsRefused)
{
    const std::string tooMany = "JPEG: too many scans (more than " + std::to_string(platform::kMaxJpegScans) + ")";
    struct Case {
        int scans;
        std::string error;  // empty: it loads
    };
    for (const Case& c :
         {Case{platform::kMaxJpegScans, ""}, Case{platform::kMaxJpegScans + 1, tooMany}, Case{20000, tooMany}}) {
        DecodedImage image;
        std::string error;
        const bool decoded =
            platform::DecodeImage(fixtures::ManyScanJpeg(20, 12, c.scans), platform::PixelAllowance{}, image, error);
        // The error is compared in full, so a file that loads must leave it empty.
        EXPECT_EQ(error, c.error) << c.scans << " scans";
        if (!c.error.empty()) {
            EXPECT_FALSE(decoded) << c.scans << " scans";
            continue;
        }
        ASSERT_TRUE(decoded) << c.scans << " scans";
        EXPECT_EQ(image.width, 20);
        // The decoded image must be flat grey 0xFF808080 over all 20 x 12 pixels.
        EXPECT_EQ(image.argb, std::vector<std::uint32_t>(20 * 12, 0xFF808080u));
    }
}

// --- decoding that fails -----------------------------------------------------------------------

Bytes SmallPng() { return EncodePng({4, 4, PNG_COLOR_TYPE_RGBA, 8, Bytes(64, 0x5A)}); }

Bytes SmallJpeg() { return EncodeJpeg(16, 16, 3, JCS_RGB, Bytes(16 * 16 * 3, 0x80)); }

// A PNG's chunk at offset, its CRC made right again after changing its data.
void FixChunkCrc(Bytes& png, std::size_t offset)
{
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data, then a CRC over type and
    // data. This reads the length.
    std::uint32_t length =
        std::uint32_t(png[offset]) << 24 | png[offset + 1] << 16 | png[offset + 2] << 8 | png[offset + 3];
    // The CRC covers length + 4 bytes starting at the type; it is stored big-endian right after
    // the data.
    std::uint32_t crc = std::uint32_t(crc32(0, &png[offset + 4], length + 4));
    for (int i = 0; i < 4; ++i) png[offset + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
}

Bytes PngWithSize(std::uint32_t width, std::uint32_t height)
{
    Bytes png = SmallPng();
    for (int i = 0; i < 4; ++i) {
        // The size bytes are rewritten and the CRC is fixed afterwards, so only the size is wrong
        // and the decoder cannot stop at a CRC error first.
        png[16 + i] = std::uint8_t(width >> (24 - 8 * i));  // IHDR data starts at 8 + 8
        png[20 + i] = std::uint8_t(height >> (24 - 8 * i));
    }
    FixChunkCrc(png, 8);
    return png;
}

std::size_t FindMarker(const Bytes& jpeg, std::uint8_t marker)
{
    // The search starts at 2 to skip the start-of-image marker and returns the offset of the 0xFF
    // byte. Returning 0 when nothing is found also marks the test as failed.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
    }
    ADD_FAILURE() << "marker not found";
    return 0;
}

struct BadCase {
    const char* name;
    Bytes file;
    const char* reason;  // part of the error text
};

std::vector<BadCase> BadCases()
{
    std::vector<BadCase> cases;
    cases.push_back({"empty", {}, "empty file"});
    const char text[] = "hello, this is not an image";
    // sizeof includes the terminating zero byte.
    cases.push_back({"text", Bytes(text, text + sizeof text), "not an image file of a known format"});

    Bytes png = SmallPng();
    cases.push_back({"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2), "PNG: truncated file"});
    cases.push_back({"PNG signature only", Bytes(png.begin(), png.begin() + 8), "PNG: truncated file"});
    Bytes badCrc = png;
    badCrc[30] ^= 0xFF;  // inside IHDR's data
    cases.push_back({"PNG with a bad CRC", badCrc, "CRC"});
    // Width 0 and width 20000 are checked only by the "PNG: " prefix of the error.
    cases.push_back({"PNG of width 0", PngWithSize(0, 4), "PNG: "});
    cases.push_back({"PNG too large", PngWithSize(20000, 4), "PNG: "});

    Bytes jpeg = SmallJpeg();
    cases.push_back({"JPEG cut short", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3), "JPEG: "});
    // The file is cut just before the start-of-scan marker 0xDA, leaving tables and frame header
    // but no scan.
    cases.push_back({"JPEG header only", Bytes(jpeg.begin(), jpeg.begin() + FindMarker(jpeg, 0xDA)), "JPEG: "});
    Bytes badLength = jpeg;
    std::size_t table = FindMarker(jpeg, 0xDB);
    // The quantisation table's length field is set to 1, less than the two bytes the field itself
    // takes.
    badLength[table + 2] = 0, badLength[table + 3] = 1;
    cases.push_back({"JPEG with a bogus marker length", badLength, "JPEG: "});
    Bytes cmykSamples(8 * 8 * 4, 0x40);
    cases.push_back({"JPEG in CMYK", EncodeJpeg(8, 8, 4, JCS_CMYK, cmykSamples), "unsupported colour space"});

    Bytes colourMapped = Join(TgaHeader(1, 1, 1, 8, 0x20), {0});
    // Type 1 with the colour map type byte set to 1 and a map length of 0.
    colourMapped[1] = 1;
    cases.push_back({"TGA colour-mapped", colourMapped, "colour-mapped images are not supported"});
    cases.push_back({"TGA 16-bit", Join(TgaHeader(2, 1, 1, 16, 0x20), {0, 0}), "unsupported pixel depth"});
    cases.push_back({"TGA 16-bit grey", Join(TgaHeader(3, 1, 1, 16, 0x20), {0, 0}), "unsupported pixel depth"});
    cases.push_back({"TGA header only", TgaHeader(2, 2, 2, 24, 0x20), "TGA: truncated file"});
    // A 2 x 2 24-bit image needs 12 pixel bytes; here it gets 11.
    cases.push_back({"TGA pixels cut short", Join(TgaHeader(2, 2, 2, 24, 0x20), Bytes(11, 1)), "TGA: truncated file"});
    // A run of 4 needs one 3-byte pixel but only 2 bytes follow.
    cases.push_back({"TGA RLE cut short", Join(TgaHeader(10, 4, 1, 24, 0x20), {0x83, 1, 2}), "TGA: truncated file"});
    // The run covers 2 of the 4 pixels and then the data ends.
    cases.push_back(
        {"TGA RLE missing packets", Join(TgaHeader(10, 4, 1, 24, 0x20), {0x81, 1, 2, 3}), "TGA: truncated file"});
    Bytes longId = TgaHeader(2, 1, 1, 24, 0x20);
    // An ID length of 200 runs past the 3 bytes that follow the header.
    longId[0] = 200;
    cases.push_back({"TGA ID longer than the file", Join(longId, {1, 2, 3}), "TGA: truncated file"});
    // The 60000 bytes fill the whole row, so only the size can make this fail.
    cases.push_back({"TGA too large", Join(TgaHeader(2, 20000, 1, 24, 0x20), Bytes(60000, 0)), "image too large"});
    cases.push_back({"TGA without pixels", TgaHeader(2, 0, 5, 24, 0x20), "image has no pixels"});
    // An unknown TGA type gives the same message as a file of plain text.
    cases.push_back({"TGA of unknown type", TgaHeader(7, 1, 1, 24, 0x20), "not an image file of a known format"});
    return cases;
}

TEST(ImageDecode, BrokenAndUnsupportedFilesFailWithAReasonAndHandleZero)
{
    for (const BadCase& c : BadCases()) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(platform::DecodeImage(c.file, platform::PixelAllowance{}, image, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": \"" << error << "\"";
        // A failed decode must leave argb empty.
        EXPECT_TRUE(image.argb.empty()) << c.name;

        // LoadImageFromMemory must return 0 and leave, as LastImageError, the same text
        // DecodeImage gave.
        EXPECT_EQ(platform::LoadImageFromMemory(c.file), 0) << c.name;
        EXPECT_EQ(platform::LastImageError(), error) << c.name;
    }
}

// Every prefix of a good file is a truncated file: it must fail cleanly, never read past its
// end (the sanitizer build checks that) and never crash.
TEST(ImageDecode, EveryTruncationOfAGoodFileFails)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> files = {
        {"PNG", SmallPng()}, {"JPEG", SmallJpeg()}, {"TGA", TgaCases()[5].file}, {"TGA 32-bit", TgaCases()[1].file}};
    for (const Case& c : files) {
        // Lengths run from 0, the empty file, up to one byte short; the whole file is never tried.
        for (std::size_t length = 0; length < c.file.size(); ++length) {
            Bytes prefix(c.file.begin(), c.file.begin() + length);
            DecodedImage image;
            std::string error;
            EXPECT_FALSE(platform::DecodeImage(prefix, platform::PixelAllowance{}, image, error))
                << c.name << " cut to " << length;
            EXPECT_FALSE(error.empty()) << c.name << " cut to " << length;
        }
    }
}

}  // namespace
