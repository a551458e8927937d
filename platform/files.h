// Files under the program's folder, found whatever the case of their folder and file names,
// with "\" or "/" as separators.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stream.h"

namespace platform {

// The real path of an existing file for a game path such as "UI\dialogue.png"; empty when
// no such file exists. Relative paths are taken under ProgramFolder().
std::string ResolvePath(std::string_view path);

// Opens the regular file at a game path for reading. On failure returns null and sets error to
// the path, then what was found instead: "Ui\Hud.tga: file not found", "Ui\Hud.tga: not a
// regular file (a folder)", or the system's reason; the caller says what failed before it.
Stream OpenGameFile(std::string_view path, std::string& error);

// Reads the whole file; on failure returns false and sets error as OpenGameFile does.
bool ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace platform
