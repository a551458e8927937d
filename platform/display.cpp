/*
 * Keeps the display's open state and size, and sizes the back buffer to match. Reopening resizes
 * the buffer only for a new size, and only the first opening resets the drawing state and clears
 * it. Presenting without an open display fails, and closing one that is not open does nothing.
 */
#include "platform/display.h"

#include <algorithm>
#include <string>

#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/draw_observer.h"
#include "platform/render/framebuffer.h"
#include "platform/image.h"
#include "platform/program.h"

namespace platform {
namespace {

bool displayOpen = false;
int displayWidth = 0;
int displayHeight = 0;

}  // namespace

void OpenDisplay(int width, int height, int /*depth: always drawn in 32 bits*/, int refreshHz)
{
    // Zero or negative sizes stop here, before the buffer or the window is touched.
    if (width <= 0 || height <= 0) {
        Fail("cannot open a display of " + std::to_string(width) + " x " + std::to_string(height));
    }
    // This is read before displayOpen is set below. The buffer is resized before ClearFrame, so
    // the clear covers the new size.
    const bool firstOpening = !displayOpen;
    if (firstOpening || width != displayWidth || height != displayHeight) {
        ResizeBackBuffer(width, height);
    }
    if (firstOpening) {
        ResetDrawState();
        SetAutoMidHandle(false);
        ClearFrame();
    }
    CurrentBackend().OpenWindow(width, height, refreshHz);
    displayOpen = true;
    displayWidth = width;
    displayHeight = height;
}

int DisplayWidth() { return displayWidth; }
int DisplayHeight() { return displayHeight; }

void PresentFrame(PresentSync sync)
{
    if (!displayOpen) Fail("no display is open");
    DrawCallScope noted(DrawCall::Present);
    CurrentBackend().Present(sync);
}

void ClearFrame()
{
    DrawCallScope noted(DrawCall::Clear);
    // The call is noted before this check, so DrawCallsEmptied can skip only the fill.
    if (DrawCallsEmptied()) return;
    std::vector<std::uint32_t>& pixels = BackBuffer().pixels;
    std::fill(pixels.begin(), pixels.end(), 0u);
}

void SetAppTitle(std::string_view title) { CurrentBackend().SetTitle(title); }

void HidePointer() { CurrentBackend().HidePointer(); }

void CloseDisplay()
{
    if (!displayOpen) return;
    CurrentBackend().CloseWindow();
    displayOpen = false;
    displayWidth = 0;
    displayHeight = 0;
}

}  // namespace platform
