// Small files that claim huge images ("decompression bombs"), made in the test: a 1-bit PNG
// whose rows of zeros compress a thousandfold, an arithmetic-coded JPEG of a hundred bytes
// that is all header, and a run-length TGA of a few bytes per 128 pixels. Each is complete
// enough to get past its format's checks of the data's length, so that only a limit on the
// pixels stops it.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace bombs {

using Bytes = std::vector<std::uint8_t>;

inline void PutBigEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

inline void PutPngChunk(Bytes& out, const char* type, const Bytes& body)
{
    PutBigEndian32(out, std::uint32_t(body.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian32(out, std::uint32_t(crc32(0, &out[start], uInt(out.size() - start))));
}

// The PNG signature and an IHDR chunk of the size (no interlacing).
inline Bytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    PutPngChunk(file, "IHDR", header);
    return file;
}

// A black 1-bit grey PNG of the size, every row present (about 2 bytes a row at 16384 wide).
inline Bytes Png(std::uint32_t width, std::uint32_t height)
{
    Bytes file = PngStart(width, height, 1, 0);

    Bytes row(1 + (width + 7) / 8, 0);  // filter type 0, then the row's bits
    Bytes packed;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::uint8_t buffer[1 << 16];
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            packed.insert(packed.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    PutPngChunk(file, "IDAT", packed);
    PutPngChunk(file, "IEND", {});
    return file;
}

// A greyscale arithmetic-coded JPEG of the size: quantisation table, frame header, scan
// header and a few bytes of entropy-coded data (that end long before the image does).
inline Bytes Jpeg(std::uint16_t width, std::uint16_t height)
{
    Bytes file = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    file.insert(file.end(), 64, 1);
    file.insert(file.end(), {0xFF, 0xC9, 0x00, 0x0B, 8, std::uint8_t(height >> 8), std::uint8_t(height),
                             std::uint8_t(width >> 8), std::uint8_t(width), 1, 1, 0x11, 0});
    file.insert(file.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0x00, 0x3F, 0x00});
    file.insert(file.end(), 16, 0);
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// A run-length grey TGA of the size, top row first: one packet of 128 black pixels after
// another (2 bytes for 128 pixels).
inline Bytes Tga(std::uint16_t width, std::uint16_t height)
{
    Bytes file = {0,
                  0,
                  11,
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
                  8,
                  0x20};
    const std::uint64_t packets = (std::uint64_t(width) * height + 127) / 128;
    file.reserve(file.size() + 2 * packets);
    for (std::uint64_t i = 0; i < packets; ++i) file.insert(file.end(), {0xFF, 0x00});
    return file;
}

}  // namespace bombs
