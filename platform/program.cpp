#include "platform/program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"

namespace platform {
namespace {

constexpr int kErrorStatus = 255;
std::string programFolder;

void ShutDownDevices()
{
    CloseDisplay();
    CurrentBackend().StopAudio();
}

}  // namespace

void SetProgramFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error) std::filesystem::current_path(absolute, error);
    if (error) Fail("cannot enter the program's folder " + folder + ": " + error.message());
    programFolder = absolute.lexically_normal().string();
}

const std::string& ProgramFolder() { return programFolder; }

void EndProgram(int status) { throw ProgramExit{status}; }

void Fail(const std::string& message) { throw PlatformError(message); }

void FailAtOnce(const char* message)
{
    static bool failing = false;
    if (failing) std::_Exit(kErrorStatus);  // failed again while stopping
    failing = true;
    std::fprintf(stderr, "%s\n", message);
    CurrentBackend().StopAudio();
    // No destructors run: the program may be anywhere, in the middle of a library's call.
    std::fflush(nullptr);
    std::_Exit(kErrorStatus);
}

int RunProgram(void (*body)())
{
    // The error stream may be a pipe nobody reads any more: a line written there is lost, and
    // must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    int status = 0;
    try {
        body();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = kErrorStatus;
    } catch (...) {
        std::fprintf(stderr, "unknown error\n");
        status = kErrorStatus;
    }
    ShutDownDevices();
    return status;
}

}  // namespace platform
