// Where SDL finds no display it falls back to a video driver that shows nothing, and the game
// would run unseen. Internal to the platform layer.
#pragma once

namespace platform {

// Whether the video driver in use shows nothing although `requested` (SDL_VIDEODRIVER's value,
// a comma-separated list of driver names, or null) does not name it.
bool InvisibleDriverUnasked(const char* driver, const char* requested);

}  // namespace platform
