// The built-in 8 x 16 font. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// The 16 rows of a character's glyph, most significant bit leftmost; nullptr for characters
// outside 32..127, which the font does not draw.
const std::uint8_t* GlyphRows(unsigned char character);

}  // namespace platform
