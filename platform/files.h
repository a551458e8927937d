// Files under the program's folder, found whatever the case of their folder and file names,
// with "\" or "/" as separators.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The real path of an existing file for a game path such as "UI\dialogue.png"; empty when
// no such file exists. Relative paths are taken under ProgramFolder().
std::string ResolvePath(std::string_view path);

// Reads the whole file; on failure returns false and sets error to a text that names the path
// and the reason ("file not found: Ui\Hud.tga").
bool ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace platform
