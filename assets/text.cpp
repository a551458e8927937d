/*
 * Turns text into round-ended strokes through the lit cells of the bitmap font and draws it by
 * signed distance. TextShape stores each glyph's segments in one shared list, together with the
 * glyph's box widened by the stroke radius. Distance finds the nearest stroke and skips any glyph
 * whose box is already farther away than the best distance found so far. DrawText fills the
 * shape's box with coverage taken from that distance.
 */
#include "assets/text.h"

#include <cmath>

#include "assets/font.h"

namespace assets {
namespace {

bool Lit(const char* const* rows, int column, int row)
{
    // Cells outside the grid count as unlit, so neighbour lookups at the glyph's edges need no
    // separate bounds check.
    return column >= 0 && row >= 0 && column < kGlyphColumns && row < kGlyphRows && rows[row][column] == '#';
}

}  // namespace

TextShape::TextShape(std::string_view text, float x, float y, float cell, float weight)
    : radius_(weight * cell), left_(x), top_(y), right_(x), bottom_(y)
{
    float penX = x;
    for (char c : text) {
        const char* const* rows = GlyphRows(c);
        // A character for which GlyphRows returns no rows is skipped and does not move the pen.
        if (!rows) continue;
        Glyph glyph{penX - radius_,
                    y - radius_,
                    penX + (kGlyphColumns - 1) * cell + radius_,
                    y + (kGlyphRows - 1) * cell + radius_,
                    segments_.size(),
                    0};
        auto centre = [&](int column, int row) {
            return Point2{penX + (column + 0.5f) * cell, y + (row + 0.5f) * cell};
        };
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < kGlyphColumns; ++column) {
                if (!Lit(rows, column, row)) continue;
                const Point2 a = centre(column, row);
                // Every lit cell gets a zero-length segment, so a lone cell still draws as a round
                // dot of the stroke radius.
                segments_.push_back({a.x, a.y, a.x, a.y});
                // Join each lit cell to its lit neighbours; diagonals only where no corner joins them.
                const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
                for (const auto& step : steps) {
                    const int nc = column + step[0], nr = row + step[1];
                    if (!Lit(rows, nc, nr)) continue;
                    const bool diagonal = step[0] != 0 && step[1] != 0;
                    if (diagonal && (Lit(rows, nc, row) || Lit(rows, column, nr))) continue;
                    const Point2 b = centre(nc, nr);
                    segments_.push_back({a.x, a.y, b.x, b.y});
                }
            }
        glyph.count = segments_.size() - glyph.first;
        // A glyph with no lit cells, such as a space, adds no entry and leaves the bounds alone,
        // but the pen still advances.
        if (glyph.count > 0) {
            glyphs_.push_back(glyph);
            right_ = std::max(right_, glyph.right);
            bottom_ = std::max(bottom_, glyph.bottom);
            left_ = std::min(left_, glyph.left);
            top_ = std::min(top_, glyph.top);
        }
        penX += kGlyphAdvance * cell;
    }
}

float TextShape::Distance(float px, float py) const
{
    float best = 1e9f;
    for (const Glyph& glyph : glyphs_) {
        const float outside = std::max({glyph.left - px, px - glyph.right, glyph.top - py, py - glyph.bottom, 0.0f});
        // The distance to the glyph's widened box can never exceed the distance to any of its
        // strokes, so a glyph whose box is already at least as far away as the best distance
        // cannot improve it.
        if (outside >= best) continue;
        for (size_t i = glyph.first; i < glyph.first + glyph.count; ++i) {
            const Segment& s = segments_[i];
            // Subtracting the radius turns each segment into a capsule of half-width radius_,
            // which is negative inside the stroke.
            best = std::min(best, SegmentDistance(px, py, s.ax, s.ay, s.bx, s.by) - radius_);
        }
    }
    return best;
}

float TextWidth(std::string_view text, float cell)
{
    // The last glyph's one-cell gap to the next character is dropped. The count is taken from
    // text.size(), which includes characters that draw nothing.
    return text.empty() ? 0 : (static_cast<float>(text.size()) * kGlyphAdvance - 1) * cell;
}

void DrawText(Canvas& canvas, std::string_view text, float x, float y, float cell, Color colour)
{
    const TextShape shape(text, x, y, cell);
    // The box is widened by 1 pixel on the left and top and by 2 on the right and bottom, covering
    // the anti-aliased rim and the truncation of the edges to whole pixels.
    FillShape(canvas, static_cast<int>(shape.Left()) - 1, static_cast<int>(shape.Top()) - 1,
              static_cast<int>(shape.Right()) + 2, static_cast<int>(shape.Bottom()) + 2, colour,
              [&](float px, float py) { return EdgeCoverage(shape.Distance(px, py)); });
}

void DrawTextCentred(Canvas& canvas, std::string_view text, float centreX, float y, float cell, Color colour)
{
    DrawText(canvas, text, centreX - TextWidth(text, cell) / 2, y, cell, colour);
}

}  // namespace assets
