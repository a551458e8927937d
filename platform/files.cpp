#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
// when it exists (of any kind, also a link that leads nowhere), else the first match in name
// order (so the choice does not depend on the order in which the file system lists the
// folder). Empty with error ENOENT when none matches, or with the reason the folder could
// not be searched.
fs::path FindEntry(const fs::path& folder, std::string_view name, int& error)
{
    fs::path exact = folder / name;
    struct stat entry;
    if (::lstat(exact.c_str(), &entry) == 0) return exact;
    error = errno;
    if (error != ENOENT) return {};

    std::error_code listing;
    fs::path found;
    for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
        const fs::path& path = it->path();
        if (SameIgnoringCase(path.filename().string(), name) && (found.empty() || path < found)) found = path;
    }
    if (listing) error = listing.value();
    return found;
}

// The real path of the entry a game path names, of whatever kind; empty with the reason
// (ENOENT when some name along the way matches nothing).
fs::path FindGamePath(std::string_view path, int& error)
{
    error = ENOENT;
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
        current = FindEntry(current, name, error);
        if (current.empty()) return {};
    }
    error = 0;
    return current.lexically_normal();
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

}  // namespace

std::string ResolvePath(std::string_view path)
{
    int error = 0;
    const fs::path found = FindGamePath(path, error);
    struct stat file;
    if (found.empty() || ::stat(found.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return {};
    return found.string();
}

Stream OpenGameFile(std::string_view path, std::string& error)
{
    // The path once, then the reason: the caller says what failed before it.
    const auto fail = [&](std::string_view reason) {
        error = std::string(path) + ": " + std::string(reason);
        return nullptr;
    };
    int reason = 0;
    const fs::path found = FindGamePath(path, reason);
    struct stat file;
    if (!found.empty() && ::stat(found.c_str(), &file) != 0) reason = errno;
    if (reason != 0) return fail(reason == ENOENT ? "file not found" : std::strerror(reason));
    // Only a regular file is opened: opening a FIFO would wait for a writer, and opening a
    // device may set it going.
    if (!S_ISREG(file.st_mode)) return fail("not a regular file (" + std::string(KindOf(file.st_mode)) + ")");
    // Without waiting, should the file have become a FIFO since.
    const int descriptor = ::open(found.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return fail(std::strerror(errno));
    if (::fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(descriptor);
        return fail("not a regular file");
    }
    Stream stream(::fdopen(descriptor, "rb"));
    if (!stream) {
        const int fdopenError = errno;
        ::close(descriptor);
        return fail(std::strerror(fdopenError));
    }
    return stream;
}

bool ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    const Stream file = OpenGameFile(path, error);
    if (!file) return false;
    bytes.resize(StreamLength(file.get()));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = std::string(path) + ": cannot be read to its end";
        return false;
    }
    return true;
}

}  // namespace platform
