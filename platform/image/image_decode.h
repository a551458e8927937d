// Decoders: bytes in, 32-bit ARGB pixels out (straight alpha, as the file holds them).
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;            // the file carries alpha (or a transparent colour)
    std::vector<std::uint32_t> argb;  // row-major, top row first; alpha 255 without alpha
};

// Images larger than this on either side are refused: the rasteriser's 16.16 texel
// coordinates must not overflow.
inline constexpr int kMaxImageSide = 16384;

// Images of more pixels than this are refused before any pixel buffer is allocated: far more
// than the game's largest (1280 x 1024), far less than would exhaust the memory (its pixels
// take 256 MB). A decoder writes the pixels into the final buffer itself, keeping no second
// copy of them.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(8192) * 8192;

// All loaded images together may have no more pixels than this (twice the budget for one), so
// that what they keep, some 12 bytes a pixel with the drawing copies, stays bounded however many
// files claim large images. The game's own images, every file loaded at once as a long session
// may, take less than a third of it (34 million pixels), leaving room beside them for one image
// of the whole budget above.
inline constexpr std::uint64_t kMaxLoadedPixels = kMaxImagePixels * 2;

// JPEG files of more scans than this are refused: each scan walks every block of the image
// however few bytes it holds, so the scans, not the pixels, would size the work. Encoders write
// a few dozen at most (libjpeg's own progression 10 for colour, 6 for grey).
inline constexpr int kMaxJpegScans = 100;

// The pixels a decoder may make, given by its caller: the budget for one image, and what the
// images already loaded leave of the budget for all.
struct PixelAllowance {
    std::uint64_t oneImage = kMaxImagePixels;
    std::uint64_t allImages = kMaxLoadedPixels;
    std::uint64_t loaded = 0;  // the pixels of the images already loaded
};

// Makes out's buffer for the pixels of an image of the size (width * height words, out's size
// set) when the allowance has room for it. Else, or when memory runs out, returns false with
// the reason ("image too large (...)") and leaves out empty. Throws nothing: the decoders'
// callbacks from C call it.
bool MakePixelBuffer(std::uint64_t width, std::uint64_t height, const PixelAllowance& allowance, DecodedImage& out,
                     std::string& reason) noexcept;

// Each reads the stream from its start as far as the format needs, and returns false with a
// reason in error; out is then left empty.
bool DecodePng(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error);
bool DecodeJpeg(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error);
bool DecodeTga(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error);

// Chooses the decoder by the file's signature (TGA, having none, is the fallback).
bool DecodeImage(std::FILE* file, const PixelAllowance& allowance, DecodedImage& out, std::string& error);
bool DecodeImage(std::span<const std::uint8_t> bytes, const PixelAllowance& allowance, DecodedImage& out,
                 std::string& error);

inline std::uint32_t PackArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace platform
