// The explosion animation: a fireball that flares, grows and cools to faint smoke, on black,
// for drawing with additive light.
#pragma once
#include "assets/canvas.h"

namespace assets {

inline constexpr int kExplosionSize = 64;

// Frame 0..24 of the animation, opaque, black where there is no light.
Canvas ExplosionFrame(int frame);

}  // namespace assets
