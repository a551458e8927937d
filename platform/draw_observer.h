// The platform's seam to whoever watches its drawing. Which side answers is chosen when a
// program is linked: the shipped program links platform/draw_observer_none.cpp (nobody
// listens, every call draws), tests and benchmarks the harness's hooks (harness/draw_hooks.h).
#pragma once

namespace platform {

enum class DrawCall { Image, Text, Present, Clear };

// On entering and on leaving every DrawImage, DrawText, PresentFrame and ClearFrame.
void NoteDrawCall(DrawCall call, bool entering);

// Whether the drawing calls are emptied for benchmarks of the pure logic: DrawImage, DrawText
// and ClearFrame then return at once, and PresentFrame only lets the backend's clock take its
// frame step (the headless backend keeps no picture, the SDL one shows the back buffer as it
// stands). The calls are still noted. Nothing the game reads changes.
bool DrawCallsEmptied();

// Notes entering on construction and leaving on destruction.
class DrawCallScope {
public:
    explicit DrawCallScope(DrawCall call) : call_(call) { NoteDrawCall(call_, true); }
    ~DrawCallScope() { NoteDrawCall(call_, false); }
    DrawCallScope(const DrawCallScope&) = delete;
    DrawCallScope& operator=(const DrawCallScope&) = delete;

private:
    DrawCall call_;
};

}  // namespace platform
