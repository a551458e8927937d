// Saving a picture as PNG through libpng (libpng reports errors by longjmp: see image_png.cpp).
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "harness/headless.h"

namespace platform::headless {

namespace {

// libpng's error callback must not return. The jump back to WritePng's setjmp makes it free the
// structs and return false.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// rgb holds height rows of width * 3 bytes. Returns whether the file was written.
bool WritePng(std::FILE* file, const std::uint8_t* rgb, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Every later libpng error resumes here through png_longjmp, with the structs still allocated.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding: row y starts at byte y * width * 3, so row 2 of a
    // 10-pixel-wide picture starts at byte 60.
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + std::size_t(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    // Fails before opening any file when a size is not positive or pixels holds fewer than width *
    // height values; extra pixels are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height) return false;
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        // Splits 0x00RRGGBB into R, G and B bytes; the top byte is dropped.
        rgb[i * 3] = std::uint8_t(pixels[i] >> 16);
        rgb[i * 3 + 1] = std::uint8_t(pixels[i] >> 8);
        rgb[i * 3 + 2] = std::uint8_t(pixels[i]);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = WritePng(file, rgb.data(), width, height);
    // The file is closed even when WritePng failed, and the save counts only if both the write and
    // the close succeeded.
    return std::fclose(file) == 0 && written;
}

}  // namespace platform::headless
