// The game's name as artwork: two lines of metal letters with a dark rim and a glow.
#pragma once
#include "assets/canvas.h"

namespace assets {

// Draws the logo centred on centreX, its top at top; size is the font cell of the first line
// in pixels. Returns the logo's bottom edge.
float DrawLogo(Canvas& canvas, float centreX, float top, float size);

}  // namespace assets
