// The SDL2 backend, which the shipped program sets at start (SetBackend).
#pragma once
#include "platform/backend.h"

namespace platform {

Backend& SdlBackend();

// The Windows virtual-key code for an SDL scancode (0 when none).
int VirtualKeyFromScancode(int sdlScancode);

}  // namespace platform
