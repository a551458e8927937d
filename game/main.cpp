// The shipped program: the game on a real window, reading its assets from beside itself.
#include <filesystem>
#include <system_error>

#include "game/game.h"
#include "platform/program.h"
#include "platform/sdl/sdl_backend.h"

int main()
{
    platform::SetBackend(platform::SdlBackend());
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    platform::SetProgramFolder(error ? std::string(".") : self.parent_path().string());
    const int status = platform::RunProgram(RunGame);
    ClearBattle();  // a battle ended by a close request or a signal still holds its records
    return status;
}
