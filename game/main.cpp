// The shipped program: the game on a real window, reading its assets from beside itself.
#include <filesystem>

#include "game/game.h"
#include "platform/program.h"

int main()
{
    platform::SetProgramFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    return platform::RunProgram(RunGame);
}
