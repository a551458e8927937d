/*
 * Writes a byte buffer to a file, creating any missing parent folders first, and throws
 * runtime_error when the stream fails.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/writers.h"

namespace assets {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream bad, so this one check covers opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
