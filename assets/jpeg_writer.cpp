/*
 * Encodes tightly packed 8-bit RGB as JPEG in memory with libjpeg at a given quality, then saves
 * the bytes through WriteBytes.
 */
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <stdexcept>

#include "assets/writers.h"

namespace assets {

void WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, int quality)
{
    // Rejects buffers that are not exactly width × height × 3 bytes, since rows are read at fixed
    // strides.
    if (rgb.size() != static_cast<size_t>(width) * height * 3) throw std::runtime_error("bad picture for " + path);
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer; it is copied and freed once compression finishes.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Defaults depend on in_color_space, so they must be set after it and before the quality.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + stride * compressor.next_scanline);
        // One scanline per call; next_scanline advances after each one.
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<std::uint8_t> encoded(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    WriteBytes(path, encoded);
}

}  // namespace assets
