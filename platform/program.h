// Program start, program end and errors.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// Thrown by EndProgram; the program's main (or a test) catches it and returns its status.
struct ProgramExit {
    int status;
};

// An error that ends the program: main prints what() to stderr and exits with status 255.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the program's own folder the working directory and the root of asset paths.
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();

// Ends the program at once with the given status (unwinds to main or to the test harness).
[[noreturn]] void EndProgram(int status);

// Ends the program with an error message (status 255).
[[noreturn]] void Fail(const std::string& message);

// Ends the program at once with an error message (status 255) from where the stack cannot be
// unwound, such as a C library's callback: prints the message as one line, stops the audio
// device and ends the process without running any destructor (_Exit).
[[noreturn]] void FailAtOnce(const char* message);

// Runs body as the whole program: returns its exit status (0 when body returns,
// the status of EndProgram, or 255 after printing an uncaught error to stderr).
// Shuts the display and audio down on the way out. A write to a closed pipe (stderr's reader
// gone) fails from then on instead of ending the process.
int RunProgram(void (*body)());

}  // namespace platform
