/*
 * Draws images and text into the back buffer, using a snapshot of the global draw state for
 * colour, alpha, blend, rotation and scale. Each call first notes itself to the draw observer
 * through a scope that lasts the whole call, and returns early when drawing calls are emptied.
 * Text is drawn by laying the font's glyphs side by side into a reused texture strip with a
 * one-texel border, then drawing it as one quad with its handle at the top-left corner. TextWidth
 * counts only the characters the font draws, so it agrees with the strip's width.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cstring>

#include "platform/draw_observer.h"
#include "platform/font.h"
#include "platform/render/framebuffer.h"
#include "platform/image/image_decode.h"
#include "platform/image/image_store.h"

namespace platform {

namespace {

render::Paint CurrentPaint(const DrawState& state)
{
    return render::Paint{state.red, state.green, state.blue, state.alpha, state.blend};
}

render::Placement CurrentPlacement(const DrawState& state, float x, float y, float handleX, float handleY)
{
    return render::Placement{x, y, handleX, handleY, state.rotation, state.scaleX, state.scaleY};
}

// The eight texels (white or transparent) of every possible glyph row.
struct GlyphRowTexels {
    // Indexed by a glyph row byte, giving the eight texels of that row.
    std::uint32_t texels[256][kGlyphWidth];
    GlyphRowTexels()
    {
        for (int bits = 0; bits < 256; ++bits) {
            // For bits 0xA0, x = 0 tests 0x80 and is white, x = 1 tests 0x40 and is transparent,
            // and x = 2 tests 0x20 and is white.
            for (int x = 0; x < kGlyphWidth; ++x) texels[bits][x] = (bits & (0x80 >> x)) ? 0xFFFFFFFFu : 0u;
        }
    }
};

// Textures are at most kMaxImageSide wide; characters past that many pixels are not drawn
// (no screen shows them at any sensible scale).
constexpr int kMaxTextCharacters = kMaxImageSide / kGlyphWidth;

// Lays the drawable characters of text side by side into a texture; false when none is.
bool BuildTextStrip(std::string_view text, std::vector<std::uint32_t>& storage, render::Texture& texture)
{
    // Built on the first call only, then shared by every later call.
    static const GlyphRowTexels rowTexels;
    // With 16384 / 8 = 2048 as the limit, a text of 2500 drawable characters gives 2048.
    int count = std::min(TextWidth(text) / kGlyphWidth, kMaxTextCharacters);
    if (count == 0) return false;
    // The extra two columns and two rows leave a one-texel border around the glyphs, which
    // FillTextureBorder fills.
    int width = count * kGlyphWidth, stride = width + 2;
    storage.resize(std::size_t(stride) * (kGlyphHeight + 2));
    int column = 1;
    for (char c : text) {
        const std::uint8_t* rows = GlyphRows(static_cast<unsigned char>(c));
        if (!rows) continue;
        // Stops once count characters are laid. For example, with width 16, column is 17 after two
        // glyphs.
        if (column > width) break;
        for (int y = 0; y < kGlyphHeight; ++y) {
            // Row y + 1 skips the top border row.
            std::memcpy(&storage[std::size_t(y + 1) * stride + column], rowTexels.texels[rows[y]],
                        sizeof rowTexels.texels[0]);
        }
        column += kGlyphWidth;
    }
    render::FillTextureBorder(storage.data(), width, kGlyphHeight);
    // The texture starts at the first texel inside the border and keeps the full stride.
    texture = render::Texture{storage.data() + stride + 1, stride, width, kGlyphHeight};
    return true;
}

}  // namespace

void DrawImage(int handle, float x, float y)
{
    DrawCallScope noted(DrawCall::Image);
    if (DrawCallsEmptied()) return;
    Image* image = FindImage(handle);
    if (!image) return;
    DrawState state = CurrentDrawState();
    render::DrawQuad(BackBuffer(), image->source, CurrentPlacement(state, x, y, image->handleX, image->handleY),
                     CurrentPaint(state));
}

void DrawText(std::string_view text, float x, float y)
{
    DrawCallScope noted(DrawCall::Text);
    if (DrawCallsEmptied()) return;
    // Reused across calls, so the strip's memory grows to the largest text drawn and is not freed.
    static std::vector<std::uint32_t> storage;
    render::Source source;
    // Text with no drawable characters draws nothing.
    if (!BuildTextStrip(text, storage, source.straight)) return;
    source.premultiplied = source.straight;  // white or transparent: premultiplied already
    DrawState state = CurrentDrawState();
    render::DrawQuad(BackBuffer(), source, CurrentPlacement(state, x, y, 0, 0), CurrentPaint(state));
}

int TextWidth(std::string_view text)
{
    int count = 0;
    for (char c : text) count += GlyphRows(static_cast<unsigned char>(c)) != nullptr;
    return count * kGlyphWidth;
}

int TextHeight(std::string_view) { return kGlyphHeight; }

}  // namespace platform
