/*
 * Gives a character's row bitmap from a table indexed from character 32, or null outside 32..127.
 */
#include "platform/font.h"

namespace platform {

namespace {
constexpr std::uint8_t kGlyphs[96][kGlyphHeight] = {
#include "platform/font_glyphs.inc"
};
}  // namespace

const std::uint8_t* GlyphRows(unsigned char character)
{
    if (character < 32 || character > 127) return nullptr;
    return kGlyphs[character - 32];
}

}  // namespace platform
