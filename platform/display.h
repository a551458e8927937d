// The display: opening, presenting the back buffer, window title and pointer.
#pragma once
#include <string_view>

namespace platform {

enum class PresentSync {
    Refresh,        // paced to the refresh rate
    VerticalBlank,  // at the display's next vertical blank
    Immediate,      // at once
};

// Opens the display (a window scaled to the desktop on the SDL backend). The first opening
// clears the screen and resets the drawing state (blend mask, colour white, alpha 1,
// rotation 0, scale 1, handle centring off).
void OpenDisplay(int width, int height, int depth, int refreshHz);
int DisplayWidth();
int DisplayHeight();

// Shows the back buffer.
void PresentFrame(PresentSync sync = PresentSync::Refresh);
// Clears the back buffer to black.
void ClearFrame();

void SetAppTitle(std::string_view title);
void HidePointer();

}  // namespace platform
