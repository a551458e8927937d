// JPEG through libjpeg. libjpeg reports errors by longjmp, so the reading happens in a C-style
// function that keeps no C++ object alive across the jump (see image_png.cpp). Warnings, such
// as a file that ends early, count as failures: a half-grey picture is not a loaded image.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "image_decode.h"

namespace platform {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer is also ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);  // a warning: corrupt or truncated data
}

struct JpegReader {
    const std::uint8_t* data;
    std::size_t size;
    // Called once the size is known; returns a buffer of height * width * 3 bytes (RGB).
    std::uint8_t* (*allocate)(void* context, int width, int height);
    void* context;
};

// Returns nullptr on success, else the reason (valid while errors lives).
const char* ReadJpeg(const JpegReader* reader, JpegErrors* errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = OnError;
    errors->manager.emit_message = OnMessage;
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return errors->message;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reader->data, static_cast<unsigned long>(reader->size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return "unsupported colour space (only RGB and greyscale)";
    }
    if (info.image_width > JDIMENSION(kMaxImageSide) || info.image_height > JDIMENSION(kMaxImageSide)) {
        jpeg_destroy_decompress(&info);
        return "image too large";
    }
    info.out_color_space = JCS_RGB;  // greyscale is expanded too
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return "unexpected output layout";
    }
    std::uint8_t* pixels = reader->allocate(reader->context, int(info.output_width), int(info.output_height));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return "out of memory";
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return nullptr;
}

struct Rgb {
    // Not cleared first: the decoder writes every byte before success, and a corrupt file that
    // claims a huge size then fails having touched no more memory than its data covers.
    std::unique_ptr<std::uint8_t[]> bytes;
    int width = 0, height = 0;
};

std::uint8_t* AllocateRgb(void* context, int width, int height) {
    auto* rgb = static_cast<Rgb*>(context);
    try {
        rgb->bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(width) * height * 3);
    } catch (...) {
        return nullptr;
    }
    rgb->width = width;
    rgb->height = height;
    return rgb->bytes.get();
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) {
    out = DecodedImage{};
    Rgb rgb;
    JpegReader reader{bytes.data(), bytes.size(), AllocateRgb, &rgb};
    JpegErrors errors{};
    if (const char* failure = ReadJpeg(&reader, &errors)) {
        error = std::string("JPEG: ") + failure;
        return false;
    }
    out.width = rgb.width;
    out.height = rgb.height;
    out.argb.resize(std::size_t(out.width) * out.height);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const std::uint8_t* p = &rgb.bytes[i * 3];
        out.argb[i] = PackArgb(255, p[0], p[1], p[2]);
    }
    return true;
}

}  // namespace platform
