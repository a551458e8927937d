// Images that the menu and every battle load again (title, heads-up image, backdrops). The
// platform cannot release an image, so each file is decoded once and its handle reused: the
// same file gives the same picture, and memory no longer grows with every battle.
#pragma once
#include <string>

// Like platform::LoadImage (0 when the file does not load), for images loaded again and again
// with the same flags and handle centring.
int LoadKeptImage(const std::string& path, int flags);
// The same, ending the program with a message that names the file when it does not load.
int LoadKeptImageOrFail(const std::string& path, int flags);
// Forgets the kept handles (when the platform's images are freed, in tests).
void ForgetKeptImages();
