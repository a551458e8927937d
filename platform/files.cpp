#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/program.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The entry of folder whose name matches name without regard to case: the exact spelling
// when it exists, else the first match in name order (so the choice does not depend on the
// order in which the file system lists the folder). Empty when none matches.
fs::path FindEntry(const fs::path& folder, std::string_view name)
{
    std::error_code error;
    fs::path exact = folder / name;
    if (fs::exists(exact, error)) return exact;

    fs::path found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        const std::string entryName = entry.filename().string();
        if (SameIgnoringCase(entryName, name) && (found.empty() || entry < found)) found = entry;
    }
    return found;
}

}  // namespace

std::string ResolvePath(std::string_view path)
{
    std::string gamePath(path);
    for (char& c : gamePath) {
        if (c == '\\') c = '/';
    }
    if (gamePath.empty()) return {};

    fs::path current = gamePath.front() == '/'   ? fs::path("/")
                       : ProgramFolder().empty() ? fs::path(".")
                                                 : fs::path(ProgramFolder());
    std::string_view rest = gamePath;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            current /= "..";
            continue;
        }
        current = FindEntry(current, name);
        if (current.empty()) return {};
    }

    std::error_code error;
    if (!fs::is_regular_file(current, error)) return {};
    return current.lexically_normal().string();
}

bool ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    const std::string realPath = ResolvePath(path);
    if (realPath.empty()) {
        error = "file not found: " + std::string(path);
        return false;
    }
    std::ifstream file(realPath, std::ios::binary);
    if (!file) {
        error = "cannot open " + std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "cannot read " + std::string(path);
        return false;
    }
    return true;
}

}  // namespace platform
