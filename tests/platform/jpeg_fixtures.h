// JPEG files made in the tests: with libjpeg's encoder, or written byte by byte where the
// encoder would refuse to write them.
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

// A progressive grey JPEG of the size, every sample mid-grey, in `scans` scans: the DC scan,
// then the scan of every AC coefficient again and again (which decoders take, and no encoder
// writes). Each scan codes each block in one bit, so a small image costs a few bytes a scan.
inline std::vector<std::uint8_t> ManyScanJpeg(std::uint16_t width, std::uint16_t height, int scans)
{
    std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    file.insert(file.end(), 64, 1);
    file.insert(file.end(), {0xFF, 0xC2, 0x00, 0x0B, 8, std::uint8_t(height >> 8), std::uint8_t(height),
                             std::uint8_t(width >> 8), std::uint8_t(width), 1, 1, 0x11, 0});
    // A DC and an AC table of one code each, "0": no change of DC, and the end of the block.
    for (std::uint8_t tableClass : {0x00, 0x10}) {
        file.insert(file.end(), {0xFF, 0xC4, 0x00, 0x14, tableClass, 1});
        file.insert(file.end(), 15, 0);
        file.push_back(0);
    }
    const std::size_t blocks = std::size_t((width + 7) / 8) * ((height + 7) / 8);
    for (int scan = 0; scan < scans; ++scan) {
        const std::uint8_t firstCoefficient = scan == 0 ? 0 : 1, lastCoefficient = scan == 0 ? 0 : 63;
        file.insert(file.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, firstCoefficient, lastCoefficient, 0x00});
        file.insert(file.end(), blocks / 8, 0x00);
        if (blocks % 8 != 0) file.push_back(std::uint8_t(0xFF >> (blocks % 8)));  // padded with 1 bits
    }
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

}  // namespace fixtures
