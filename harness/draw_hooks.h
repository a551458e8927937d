// What benchmarks and tests watch of the platform's drawing: the harness's side of its seam
// (platform/draw_observer.h). No hook is set and the calls draw by default.
#pragma once
#include "platform/draw_observer.h"

namespace platform {

// Benchmarks measure the time spent drawing and showing frames: the hook is called on entering
// and on leaving every DrawImage, DrawText, PresentFrame and ClearFrame.
using DrawHook = void (*)(DrawCall call, bool entering);
void SetDrawHook(DrawHook hook);

// See DrawCallsEmptied. Off by default.
void SetDrawCallsEmptied(bool emptied);

}  // namespace platform
