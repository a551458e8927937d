// The title menu's items, for the menu and its tests.
#pragma once

constexpr int kMenuItemCount = 6;

// The text item 1..6 shows for the current settings.
const char* MenuItemText(int item);
// Carries out item 1..6: sets leave for "SKIRMISH", steps a setting, or ends the program.
void ActivateMenuItem(int item, bool& leave);
// The menu's scale for a display width (2.5 at 800).
float MenuScale(int displayWidth);
