// JPEG files made in the tests with libjpeg's encoder.
#pragma once
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fixtures {

// Compresses rows of packed samples (`components` a pixel, in `space`) to a JPEG in memory.
// `tune` adjusts the encoder after its defaults are set.
template <typename Tune>
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                     const std::vector<std::uint8_t>& samples, Tune tune)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    tune(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[std::size_t(info.next_scanline) * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace fixtures
