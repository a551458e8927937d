// Xlib's own answers to a lost connection and to a protocol error end the program with exit
// (status 1) from inside the library, wherever the program is. These route both to the
// program's failure instead (FailAtOnce: the audio stopped first, status 255, one line).
// Internal to the platform layer.
#pragma once

namespace platform {

// Installs the handlers in the Xlib that SDL loaded; does nothing where SDL uses no Xlib.
// Called once the video is started (SDL installs its own handler as it starts).
void RouteX11Errors();

}  // namespace platform
