// The bitmap font's glyphs: 5 columns by 9 rows, '#' lit; rows 7 and 8 lie below the line.
#pragma once

namespace assets {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 9;
inline constexpr int kGlyphAdvance = 6;  // cells from one character to the next

// The rows of character c (32..126), or null for any other character.
const char* const* GlyphRows(char c);

}  // namespace assets
