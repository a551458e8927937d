// Words on the pictures, in a small bitmap font of our own (5 × 7 cells, two more below the
// line) drawn as round strokes through the lit cells, so it stays smooth at any size.
#pragma once
#include <string_view>
#include <vector>

#include "assets/canvas.h"

namespace assets {

// The text as strokes, laid out from (x, y) = its top-left corner; cell is the size of one
// font cell in pixels and weight the stroke's half width in cells.
class TextShape {
public:
    TextShape(std::string_view text, float x, float y, float cell, float weight = 0.42f);

    // Signed distance in pixels from (px, py) to the strokes (negative inside).
    float Distance(float px, float py) const;
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Right() const { return right_; }
    float Bottom() const { return bottom_; }

private:
    struct Point2 {
        float x, y;
    };
    struct Segment {
        float ax, ay, bx, by;
    };
    struct Glyph {
        float left, top, right, bottom;
        size_t first, count;  // range in segments_
    };
    std::vector<Segment> segments_;
    std::vector<Glyph> glyphs_;
    float radius_;
    float left_, top_, right_, bottom_;
};

// Width in pixels of a line of text at the given cell size.
float TextWidth(std::string_view text, float cell);
// Height of the capitals (7 cells).
inline float CapHeight(float cell) { return 7 * cell; }

void DrawText(Canvas& canvas, std::string_view text, float x, float y, float cell, Color colour);
void DrawTextCentred(Canvas& canvas, std::string_view text, float centreX, float y, float cell, Color colour);

}  // namespace assets
