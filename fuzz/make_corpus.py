#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus: tiny valid files of every layout each decoder reads.

    fuzz/make_corpus.py [corpus folder]     (default: fuzz/corpus beside this file)

PNG, TGA and WAV files are written here byte by byte; JPEG files are made with ImageMagick's
convert (metadata stripped), but for one of more scans than the decoder takes, which no encoder
writes. The script seeds (corpus/script/*.lua) are written by hand. The
files are committed, so this only needs running to change them.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIDE = 5  # odd, so that interlace passes and RLE runs do not line up with the edges


def pixel(x, y):
    """A small gradient with a hole of black, as RGBA."""
    if (x, y) == (2, 2):
        return (0, 0, 0, 0)
    return (x * 60 % 256, y * 60 % 256, (x + y) * 30 % 256, 128 + x * 20)


# PNG ---------------------------------------------------------------------------------------

def png_chunk(kind, body):
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def pack_bits(samples, depth):
    """Packs samples of `depth` bits (1, 2, 4, 8 or 16) into the bytes of one PNG row."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc, bits = acc << depth | s, bits + depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(colour_type, depth, samples_at, interlaced=False, extra_chunks=b"", filter_type=0):
    """A SIDE x SIDE PNG; samples_at(x, y) gives the pixel's samples at `depth` bits."""
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        xs = range(x0, SIDE, dx)
        for y in range(y0, SIDE, dy):
            if not xs:
                continue
            row = pack_bits([s for x in xs for s in samples_at(x, y)], depth)
            raw += bytes([filter_type]) + filter_row(row, filter_type)
    header = struct.pack(">IIBBBBB", SIDE, SIDE, depth, colour_type, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra_chunks +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def filter_row(row, filter_type):
    """Filter 1 (Sub) with a one-byte step; the others are left unfiltered."""
    if filter_type != 1:
        return row
    return bytes((row[i] - (row[i - 1] if i else 0)) % 256 for i in range(len(row)))


def png_files():
    grey = lambda depth: lambda x, y: [(x + y * SIDE) % (1 << depth)]
    rgb = lambda x, y: list(pixel(x, y)[:3])
    rgba = lambda x, y: list(pixel(x, y))
    palette = png_chunk(b"PLTE", bytes(c for i in range(4) for c in (i * 80, 255 - i * 80, i * 40)))
    yield "grey1.png", png(0, 1, grey(1))
    yield "grey4.png", png(0, 4, grey(4))
    yield "grey16.png", png(0, 16, lambda x, y: [x * 13000 + y])
    yield "grey8-trns.png", png(0, 8, grey(8), extra_chunks=png_chunk(b"tRNS", struct.pack(">H", 7)))
    yield "rgb8.png", png(2, 8, rgb)
    yield "rgb16.png", png(2, 16, lambda x, y: [c * 257 for c in pixel(x, y)[:3]])
    yield "rgb8-sub-filter.png", png(2, 8, rgb, filter_type=1)
    yield "palette2-trns.png", png(3, 2, lambda x, y: [(x + y) % 4],
                                   extra_chunks=palette + png_chunk(b"tRNS", b"\x00\x80"))
    yield "grey-alpha8.png", png(4, 8, lambda x, y: [x * 50, y * 50])
    yield "rgba8.png", png(6, 8, rgba)
    yield "rgba8-interlaced.png", png(6, 8, rgba, interlaced=True)


# TGA ---------------------------------------------------------------------------------------

def tga(image_type, bits, pixels, descriptor, id_field=b"", colour_map=b""):
    """pixels: the stored pixel bytes (or RLE packets); colour_map: entries of 24 bits."""
    header = struct.pack("<BBBHHBHHHHBB", len(id_field), 1 if colour_map else 0, image_type,
                         0, len(colour_map) // 3, 24 if colour_map else 0, 0, 0, SIDE, SIDE, bits, descriptor)
    return header + id_field + colour_map + pixels


def stored(bytes_per_pixel, x, y):
    r, g, b, a = pixel(x, y)
    return bytes([r] if bytes_per_pixel == 1 else [b, g, r, a][:bytes_per_pixel])


def rows(bytes_per_pixel):
    return b"".join(stored(bytes_per_pixel, x, y) for y in range(SIDE) for x in range(SIDE))


def rle(bytes_per_pixel):
    """Each row as a run of its first pixel repeated and a raw packet of the rest."""
    out = bytearray()
    for y in range(SIDE):
        out += bytes([0x80 | 1]) + stored(bytes_per_pixel, 0, y)  # the first two pixels alike
        out += bytes([SIDE - 3]) + b"".join(stored(bytes_per_pixel, x, y) for x in range(2, SIDE))
    return bytes(out)


def tga_files():
    yield "rgb24-bottom-left.tga", tga(2, 24, rows(3), 0x00)
    yield "rgba32-top-left.tga", tga(2, 32, rows(4), 0x28)
    yield "rgba32-top-right.tga", tga(2, 32, rows(4), 0x38)
    yield "rgb32-no-alpha.tga", tga(2, 32, rows(4), 0x00)
    yield "grey8.tga", tga(3, 8, rows(1), 0x20, id_field=b"seed")
    yield "rgb24-colour-map.tga", tga(2, 24, rows(3), 0x00, colour_map=bytes(range(6)))
    yield "rle-rgb24.tga", tga(10, 24, rle(3), 0x20)
    yield "rle-rgba32.tga", tga(10, 32, rle(4), 0x08)
    yield "rle-grey8.tga", tga(11, 8, rle(1), 0x00)


# WAV ---------------------------------------------------------------------------------------

def riff(*chunks):
    body = b""
    for kind, data in chunks:
        body += kind + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body


def fmt(channels, rate, bits, tag=1, extensible=False):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * align, align, bits)
    if extensible:
        body += struct.pack("<HHI", 22, bits, 0) + struct.pack("<H", tag) + bytes(14)
    return (b"fmt ", body)


def claiming(channels, bits, claimed, body):
    """A file cut short: its data chunk, and the RIFF header with it, claim `claimed` bytes."""
    kind, fmt_body = fmt(channels, 22050, bits)
    return (b"RIFF" + struct.pack("<I", 36 + claimed) + b"WAVE" + kind + struct.pack("<I", len(fmt_body)) + fmt_body
            + b"data" + struct.pack("<I", claimed) + body)


SOUND_BUDGET = 16 << 20  # samples, platform/audio/wav.h


def wav_files():
    tone8 = bytes(128 + (i * 37) % 100 - 50 for i in range(15))  # odd: the chunk is padded
    tone16 = b"".join(struct.pack("<h", (i * 4099) % 60000 - 30000) for i in range(16))
    yield "mono8.wav", riff(fmt(1, 8000, 8), (b"data", tone8))
    yield "stereo16.wav", riff(fmt(2, 44100, 16), (b"data", tone16))
    yield "mono16-extensible.wav", riff(fmt(1, 22050, 16, extensible=True), (b"data", tone16))
    yield "stereo8-list-chunk.wav", riff(fmt(2, 11025, 8), (b"LIST", b"INFOISFT\x03\x00\x00\x00me\x00"),
                                         (b"data", tone8 + b"\x80"))
    # Claims of the whole budget for one sound (loads what is there) and of one sample more.
    yield "mono16-claims-the-budget.wav", claiming(1, 16, 2 * SOUND_BUDGET, tone16)
    yield "stereo8-claims-past-the-budget.wav", claiming(2, 8, SOUND_BUDGET + 2, tone8 + b"\x80")


# JPEG --------------------------------------------------------------------------------------

JPEG_VARIANTS = {
    "baseline-420.jpg": ["-sampling-factor", "2x2"],
    "baseline-444.jpg": ["-sampling-factor", "1x1"],
    "grey.jpg": ["-colorspace", "Gray"],
    "progressive.jpg": ["-interlace", "JPEG"],
    "restart-markers.jpg": ["-define", "jpeg:restart-interval=1"],
    "cmyk.jpg": ["-colorspace", "CMYK"],
}


MOST_JPEG_SCANS = 100  # kMaxJpegScans in platform/image/image_decode.h


def many_scan_jpeg(scans):
    """A progressive grey SIDE x SIDE JPEG, mid-grey: its DC scan, then the scan of every AC
    coefficient again and again, each coding the one block in one bit."""
    header = b"\xff\xdb\x00\x43\x00" + bytes([1] * 64)
    header += b"\xff\xc2" + struct.pack(">HBHHBBBB", 11, 8, SIDE, SIDE, 1, 1, 0x11, 0)
    for table_class in (0x00, 0x10):  # one code, "0": no change of DC, and the end of the block
        header += b"\xff\xc4" + struct.pack(">HB", 20, table_class) + bytes([1] + [0] * 15) + b"\x00"
    body = b""
    for scan in range(scans):
        first, last = (0, 0) if scan == 0 else (1, 63)
        body += b"\xff\xda" + struct.pack(">HBBBBBB", 8, 1, 1, 0, first, last, 0) + b"\x7f"
    return b"\xff\xd8" + header + body + b"\xff\xd9"


def jpeg_files():
    yield "too-many-scans.jpg", many_scan_jpeg(MOST_JPEG_SCANS + 1)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.png")
        with open(source, "wb") as f:
            f.write(png(2, 8, lambda x, y: list(pixel(x * 3 % SIDE, y)[:3])))
        for name, options in JPEG_VARIANTS.items():
            target = os.path.join(tmp, name)
            subprocess.run(["convert", source, "-scale", "300%", "-strip", "-quality", "60", *options, target],
                           check=True)
            with open(target, "rb") as f:
                yield name, f.read()


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for target, files in [("png", png_files()), ("tga", tga_files()), ("wav", wav_files()), ("jpeg", jpeg_files())]:
        folder = os.path.join(corpus, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
