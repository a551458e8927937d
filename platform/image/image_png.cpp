// PNG through libpng. libpng reports errors by longjmp, so the reading happens in a C-style
// function that keeps no C++ object alive across the jump; C++ code runs only inside the
// allocation callback, which has returned before any jump can happen.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "image_decode.h"
#include "platform/file_stream.h"

namespace platform {

namespace {

struct PngReader {
    std::FILE* file;
    std::uint64_t size;
    std::uint64_t offset;
    char error[160];
    // Called once the size is known; sets pixels to a buffer of height * width * 4 bytes
    // (RGBA), or returns the reason there is none.
    const char* (*allocate)(void* context, int width, int height, bool hasAlpha, std::uint8_t** pixels);
    void* context;
};

void ReadFromFile(png_structp png, png_bytep into, png_size_t length)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset || std::fread(into, 1, length, reader->file) != length) {
        png_error(png, "truncated file");
    }
    reader->offset += length;
}

void OnError(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Returns nullptr on success, else the reason (in reader->error or a constant).
const char* ReadPng(PngReader* reader)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader, OnError, OnWarning);
    if (!png) return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "out of memory";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return reader->error;
    }
    png_set_read_fn(png, reader, ReadFromFile);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Only the critical chunks and transparency change the pixels. libpng allocates a chunk's
    // whole declared length before reading it, so every other chunk is skipped unread: a few
    // corrupt bytes could otherwise claim gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    // Inflating makes at most 1032 bytes of a byte, so data too short for the rows the header
    // claims is refused before the pixels are allocated.
    constexpr std::uint64_t kLargestInflation = 1032;
    std::uint64_t leastImageBytes =
        std::uint64_t(width) * height * png_get_channels(png, info) * png_get_bit_depth(png, info) / 8;
    if ((reader->size - reader->offset) * kLargestInflation < leastImageBytes) png_error(png, "truncated file");
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);

    // Everything becomes 8-bit RGBA.
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected row layout");

    std::uint8_t* pixels = nullptr;
    if (const char* failure = reader->allocate(reader->context, int(width), int(height), hasAlpha, &pixels)) {
        png_error(png, failure);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + std::size_t(y) * width * 4, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
}

// The decoded image itself receives the rows: each pixel's four bytes (R, G, B, A) are
// turned into its ARGB word in place afterwards.
struct Target {
    const PixelAllowance* allowance;
    DecodedImage* out;
    std::string reason;  // why there is no buffer
};

const char* AllocatePixels(void* context, int width, int height, bool hasAlpha, std::uint8_t** pixels)
{
    auto* target = static_cast<Target*>(context);
    if (!MakePixelBuffer(std::uint64_t(width), std::uint64_t(height), *target->allowance, *target->out,
                         target->reason)) {
        return target->reason.c_str();
    }
    target->out->hasAlpha = hasAlpha;
    *pixels = reinterpret_cast<std::uint8_t*>(target->out->argb.data());
    return nullptr;
}

}  // namespace

bool DecodePng(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    Target target{&allowance, &out, {}};
    PngReader reader{file, StreamLength(file), 0, {}, AllocatePixels, &target};
    if (const char* failure = ReadPng(&reader)) {
        error = std::string("PNG: ") + failure;
        out = DecodedImage{};
        return false;
    }
    for (std::uint32_t& pixel : out.argb) {
        std::uint8_t p[4];
        std::memcpy(p, &pixel, 4);
        pixel = PackArgb(p[3], p[0], p[1], p[2]);
    }
    return true;
}

}  // namespace platform
