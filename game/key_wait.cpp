/*
 * Polls the given keys until none is held, and ends the program if a close request arrives while
 * it waits.
 */
#include "game/key_wait.h"

#include "platform/input.h"
#include "platform/program.h"

namespace {

bool AnyHeld(std::initializer_list<int> keys)
{
    for (int key : keys) {
        if (platform::KeyDown(key)) return true;
    }
    return false;
}

}  // namespace

void WaitForKeyRelease(std::initializer_list<int> keys)
{
    while (AnyHeld(keys)) {
        if (platform::TerminateRequested()) platform::EndProgram(0);
    }
}
