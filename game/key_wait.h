// Waiting for keys to be released (title menu, closing prompt, pause).
#pragma once
#include <initializer_list>

// Returns once none of the keys (virtual-key codes) is held; the window's events keep being
// processed. A closed window sends no release, so a close request ends the program here, as
// it does on the menu and in the battle.
void WaitForKeyRelease(std::initializer_list<int> keys);
