/*
 * Encodes 8-bit RGB or RGBA rows as a PNG in memory with libpng, then hands the bytes to
 * WriteBytes. libpng's output goes through AppendToVector into the vector registered as its io
 * pointer. Errors inside libpng jump back to the setjmp point, where the structs are freed and a
 * runtime_error naming the path is thrown.
 */
#include <png.h>

#include <stdexcept>

#include "assets/writers.h"

namespace assets {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the encoded vector that WritePng registers with png_set_write_fn.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Everything stays in memory until the end, so a flush has nothing to do.
void NoFlush(png_structp) {}

}  // namespace

void WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    // Rows must be tightly packed: for example, 4 x 2 RGBA needs exactly 32 bytes.
    if ((channels != 3 && channels != 4) || pixels.size() != static_cast<size_t>(width) * height * channels)
        throw std::runtime_error("bad picture for " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng cannot start for " + path);
    }
    std::vector<std::uint8_t> encoded;
    // libpng longjmps back here on any error after this point; encoded is declared before it so it
    // is in scope on both paths.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed on " + path);
    }
    png_set_write_fn(png, &encoded, AppendToVector, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 asks zlib for its strongest compression.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * channels;
    // png_write_row takes a non-const pointer; row y starts stride * y bytes into the pixels.
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels.data() + stride * y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    WriteBytes(path, encoded);
}

}  // namespace assets
