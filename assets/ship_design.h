// The hull of each ship design, as a list of parts in a unit frame: nose towards -y, the
// right half only (x >= 0); the hull is the mirror image of itself about x = 0.
#pragma once
#include <vector>

namespace assets {

struct Point {
    float x, y;
};

enum class PartShape { Polygon, Capsule, Ellipse };
enum class Surface { Plating, Glass, Engine, Hangar, Windows };

struct HullPart {
    PartShape shape = PartShape::Polygon;
    std::vector<Point> points;  // polygon outline, or the two ends of a capsule, or an ellipse's centre
    float radius = 0;           // capsule
    float rx = 0, ry = 0;       // ellipse
    Surface surface = Surface::Plating;
    float tone = 0.85f;  // brightness of the plating
    bool cut = false;    // clears the parts below it instead of adding
};

struct HullDesign {
    std::vector<HullPart> parts;  // bottom first; later parts lie on top
    float paintRed = 1, paintGreen = 1, paintBlue = 1;
};

// The hull of design 1..91: fighters first, frigates in the middle, capital ships last.
HullDesign DesignShip(int design);

// Whether the point lies inside the part (the point's x is taken as |x|).
bool InsidePart(const HullPart& part, float x, float y);

// The box that holds every part that is not a cut, in the unit frame (both halves).
struct Box {
    float minX, minY, maxX, maxY;
};
Box HullBounds(const HullDesign& hull);
Box PartBounds(const HullPart& part);

}  // namespace assets
