// Files and blocks of memory read through one kind of stream, so that each decoder has a single
// way of reading: a file is read as far as its format needs and never has to be held whole.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// A stream over the bytes, which must outlive it; null when none could be made.
inline Stream OpenBytes(std::span<const std::uint8_t> bytes)
{
    // Opened for reading only: the bytes are never written.
    return Stream(fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
}

// Runs decode on a stream over the bytes: what a decoder of streams gives for a file of them.
template <class Decode>
bool DecodeBytes(std::span<const std::uint8_t> bytes, std::string& error, Decode decode)
{
    const Stream stream = OpenBytes(bytes);
    if (!stream) {
        error = "out of memory";
        return false;
    }
    return decode(stream.get());
}

// The stream's length in bytes (0 when it cannot be told); the position stays where it was.
inline std::uint64_t StreamLength(std::FILE* stream)
{
    const off_t at = ftello(stream);
    if (at < 0 || fseeko(stream, 0, SEEK_END) != 0) return 0;
    const off_t end = ftello(stream);
    fseeko(stream, at, SEEK_SET);
    return end > 0 ? std::uint64_t(end) : 0;
}

}  // namespace platform
