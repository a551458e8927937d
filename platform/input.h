// Keyboard and application state. Every query first processes pending window events.
#pragma once

namespace platform {

// Windows virtual-key codes the game uses.
namespace vk {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int A = 65, D = 68, P = 80, S = 83, W = 87;
constexpr int LeftControl = 162, RightControl = 163;
}  // namespace vk

// Whether the key with this virtual-key code is held down.
bool KeyDown(int virtualKey);

// The next typed character, 0 when none is waiting.
int NextTypedChar();

// Clears the key state, then waits for the next key press; returns its virtual-key code
// (0 when a close request ends the wait; the request stays for TerminateRequested).
int WaitKeyPress();

// Forgets every held key and typed character.
void FlushKeys();

// Whether the application is minimised or has lost the focus.
bool AppSuspended();

// Whether the application was asked to close (the window was closed); reading clears it.
bool TerminateRequested();

}  // namespace platform
