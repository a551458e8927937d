// JPEG through libjpeg. libjpeg reports errors by longjmp, so the reading happens in a C-style
// function that keeps no C++ object alive across the jump (see image_png.cpp). Warnings, such
// as a file that ends early, count as failures: a half-grey picture is not a loaded image.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "image_decode.h"

namespace platform {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer is also ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Ends the reading with the reason (at most JMSG_LENGTH_MAX bytes) written by write.
template <class Write>
[[noreturn]] void Fail(j_common_ptr info, Write write)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    write(errors->message);
    std::longjmp(errors->jump, 1);
}

void OnError(j_common_ptr info)
{
    Fail(info, [info](char* message) {
        if (info->err->msg_code == JERR_NO_BACKING_STORE) {
            std::snprintf(message, JMSG_LENGTH_MAX,
                          "needs more memory to decode than its pixels take (too many scans kept)");
        } else {
            info->err->format_message(info, message);
        }
    });
}

void OnMessage(j_common_ptr info, int level)
{
    if (level < 0) OnError(info);  // a warning: corrupt or truncated data
}

// Called at the start of every scan (and of every row of blocks in it) while a file of many
// scans is read.
void OnProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans) return;
    Fail(info, [](char* message) {
        std::snprintf(message, JMSG_LENGTH_MAX, "too many scans (more than %d)", kMaxJpegScans);
    });
}

struct JpegReader {
    std::FILE* file;
    // Called with the size the header claims, before libjpeg allocates for it; sets pixels to
    // the image's buffer of height * width ARGB words, or returns the reason there is none.
    const char* (*allocate)(void* context, std::uint64_t width, std::uint64_t height, std::uint32_t** pixels);
    void* context;
};

// libjpeg's own memory for one image (for a progressive or multi-scan file it keeps every
// coefficient) may be as much as the pixels' buffer and a little more; past that it fails.
constexpr std::size_t kDecoderMemorySlack = std::size_t(16) << 20;

// Returns nullptr on success, else the reason (valid while errors lives).
const char* ReadJpeg(const JpegReader* reader, JpegErrors* errors)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = OnError;
    errors->manager.emit_message = OnMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return errors->message;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_stdio_src(&info, reader->file);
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
    std::uint32_t* pixels = nullptr;
    if (const char* failure = reader->allocate(reader->context, info.image_width, info.image_height, &pixels)) {
        jpeg_destroy_decompress(&info);
        return failure;
    }
    info.out_color_space = JCS_RGB;  // greyscale is expanded too
    info.mem->max_memory_to_use =
        long(std::size_t(info.image_width) * info.image_height * sizeof(std::uint32_t) + kDecoderMemorySlack);
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        jpeg_destroy_decompress(&info);
        return "unexpected output layout";
    }
    // One scanline in RGB, freed with the decompressor.
    JSAMPROW rgb =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1)[0];
    while (info.output_scanline < info.output_height) {
        std::uint32_t* to = pixels + std::size_t(info.output_scanline) * info.output_width;
        jpeg_read_scanlines(&info, &rgb, 1);
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            to[x] = PackArgb(255, rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return nullptr;
}

struct Target {
    const PixelAllowance* allowance;
    DecodedImage* out;
    std::string reason;  // why there is no buffer
};

const char* AllocatePixels(void* context, std::uint64_t width, std::uint64_t height, std::uint32_t** pixels)
{
    auto* target = static_cast<Target*>(context);
    if (!MakePixelBuffer(width, height, *target->allowance, *target->out, target->reason)) {
        return target->reason.c_str();
    }
    *pixels = target->out->argb.data();
    return nullptr;
}

}  // namespace

bool DecodeJpeg(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    Target target{&allowance, &out, {}};
    JpegReader reader{file, AllocatePixels, &target};
    JpegErrors errors{};
    if (const char* failure = ReadJpeg(&reader, &errors)) {
        error = std::string("JPEG: ") + failure;
        out = DecodedImage{};
        return false;
    }
    return true;
}

}  // namespace platform
