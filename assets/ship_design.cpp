/*
 * Builds procedural ship hulls from a design number as lists of parts (polygons, capsules and
 * ellipses), each with a tone and a surface kind, and answers point and bounding-box queries on
 * them. DesignShip seeds an Rng from the number, so a number always gives the same ship. It sends
 * numbers up to 30 to fighters, up to 60 to frigates and the rest to capital ships, each with a
 * factor k that rises through its range. Parts are given for the right half only: InsidePart folds
 * x with fabs and PartBounds mirrors maxX into minX, so every part is symmetric about x = 0. Noses
 * point toward y = -1.
 */
#include "assets/ship_design.h"

#include <algorithm>
#include <cmath>

#include "assets/rng.h"

namespace assets {
namespace {

// Polygon does not set shape; it relies on the HullPart default, while Capsule and Ellipse set
// theirs explicitly.
HullPart Polygon(std::vector<Point> points, float tone, Surface surface = Surface::Plating)
{
    HullPart part;
    part.points = std::move(points);
    part.tone = tone;
    part.surface = surface;
    return part;
}

// The capsule is the segment a to b swollen by radius; InsidePart measures distance to that
// segment.
HullPart Capsule(Point a, Point b, float radius, float tone, Surface surface = Surface::Plating)
{
    HullPart part;
    part.shape = PartShape::Capsule;
    part.points = {a, b};
    part.radius = radius;
    part.tone = tone;
    part.surface = surface;
    return part;
}

// The centre is stored as the single point, and rx and ry are the semi-axes.
HullPart Ellipse(Point centre, float rx, float ry, float tone, Surface surface = Surface::Plating)
{
    HullPart part;
    part.shape = PartShape::Ellipse;
    part.points = {centre};
    part.rx = rx;
    part.ry = ry;
    part.tone = tone;
    part.surface = surface;
    return part;
}

// Marks the part as a cut; HullBounds leaves cut parts out of the bounds.
HullPart Cut(HullPart part)
{
    part.cut = true;
    return part;
}

// An engine: a housing with its glowing exhaust at the rear end.
void AddEngine(HullDesign& hull, float x, float top, float bottom, float radius)
{
    hull.parts.push_back(Capsule({x, top}, {x, bottom}, radius, 0.62f));
    // The exhaust is centred 0.2 radius beyond the housing's bottom end at full tone, so it shows
    // past the housing's rounded tip.
    hull.parts.push_back(Ellipse({x, bottom + radius * 0.2f}, radius * 0.72f, radius * 0.55f, 1, Surface::Engine));
}

void AddTurret(HullDesign& hull, float x, float y, float radius)
{
    hull.parts.push_back(Ellipse({x, y}, radius, radius, 0.72f));
    // The brighter inner disc at half radius sits on top of the outer ring because it is pushed
    // later.
    hull.parts.push_back(Ellipse({x, y}, radius * 0.5f, radius * 0.5f, 0.98f));
}

void DesignFighter(Rng& rng, float k, HullDesign& hull)
{
    // k runs from 0 for design 1 to 1 for design 30; w is the fuselage half width, and k widens it
    // by up to 0.04.
    const float w = rng.RangeF(0.07f, 0.11f) + 0.04f * k;
    const float tail = rng.RangeF(0.62f, 0.85f);
    const float shoulder = rng.RangeF(-0.45f, -0.25f);
    // The fuselage runs from the nose at (0, -1) down the right flank to the tail and back to the
    // centre line.
    hull.parts.push_back(
        Polygon({{0, -1}, {w * 0.45f, -0.72f}, {w, shoulder}, {w, tail - 0.2f}, {w * 0.75f, tail}, {0, tail}}, 0.9f));

    const float root = rng.RangeF(-0.2f, 0.2f);
    const float span = rng.RangeF(0.6f, 0.92f);
    const float chord = rng.RangeF(0.26f, 0.42f);
    const float tipChord = rng.RangeF(0.08f, 0.15f);
    const float sweep = rng.RangeF(0.2f, 0.5f);
    const float rootX = w * 0.7f;
    // Int is inclusive, so this picks one of five wing layouts; every random draw is consumed in a
    // fixed order, so changing or adding a draw changes all later parts of the design.
    switch (rng.Int(0, 4)) {
    case 0:  // delta
        hull.parts.push_back(Polygon({{rootX, root - 0.3f},
                                      {span, root + chord},
                                      {span * 0.92f, root + chord + 0.12f},
                                      {rootX, root + chord + 0.12f}},
                                     0.82f));
        break;
    case 1:  // swept back
        hull.parts.push_back(Polygon(
            {{rootX, root}, {span, root + sweep}, {span, root + sweep + tipChord}, {rootX, root + chord}}, 0.82f));
        break;
    case 2:  // swept forward
        hull.parts.push_back(Polygon({{rootX, root + 0.1f},
                                      {span, root - sweep * 0.5f},
                                      {span, root - sweep * 0.5f + tipChord},
                                      {rootX, root + chord + 0.1f}},
                                     0.82f));
        break;
    case 3:  // straight wings with pods at the tips
        hull.parts.push_back(Polygon(
            {{rootX, root}, {span, root + 0.06f}, {span, root + 0.06f + chord * 0.6f}, {rootX, root + chord * 0.8f}},
            0.82f));
        hull.parts.push_back(Capsule({span, root - 0.25f}, {span, root + chord * 0.7f}, 0.06f, 0.92f));
        break;
    default:  // split wings, a forward pair and a rear pair
        hull.parts.push_back(Polygon(
            {{rootX, root - 0.3f}, {span * 0.8f, root - 0.12f}, {span * 0.8f, root - 0.02f}, {rootX, root - 0.05f}},
            0.82f));
        hull.parts.push_back(
            Polygon({{rootX, root + 0.15f}, {span, root + 0.45f}, {span, root + 0.55f}, {rootX, root + 0.45f}}, 0.82f));
        break;
    }
    if (rng.Chance(0.55)) {  // tail fins
        const float finX = w + rng.RangeF(0.12f, 0.28f);
        hull.parts.push_back(Polygon(
            {{w * 0.6f, tail - 0.38f}, {finX, tail - 0.05f}, {finX, tail + 0.06f}, {w * 0.6f, tail - 0.02f}}, 0.78f));
    }
    // The canard chance rises from 0.2 at k = 0 to 0.8 at k = 1.
    if (rng.Chance(0.2 + 0.6 * k)) {  // canards
        hull.parts.push_back(Polygon(
            {{w * 0.8f, -0.62f}, {w + rng.RangeF(0.12f, 0.25f), -0.5f}, {w + 0.1f, -0.42f}, {w * 0.8f, -0.45f}}, 0.8f));
    }
    if (rng.Chance(0.3 + 0.4 * k)) {  // gun pods beside the fuselage
        const float podX = w + rng.RangeF(0.04f, 0.14f);
        hull.parts.push_back(Capsule({podX, -0.55f}, {podX, 0.05f}, 0.05f, 0.95f));
    }
    // A centred engine stays single, while an offset one becomes a pair through the mirror
    // symmetry.
    if (rng.Chance(0.5)) {
        AddEngine(hull, 0, tail - 0.3f, tail + 0.02f, w * 0.62f);
    } else {
        AddEngine(hull, w * 0.65f, tail - 0.3f, tail + 0.02f, w * 0.5f);
    }
    hull.parts.push_back(
        Ellipse({0, rng.RangeF(-0.55f, -0.35f)}, w * 0.5f, rng.RangeF(0.12f, 0.2f), 1, Surface::Glass));
}

void DesignFrigate(Rng& rng, float k, HullDesign& hull)
{
    // w is the forward half width, and step multiplies it for the wider rear section that begins
    // near stepY.
    const float w = rng.RangeF(0.1f, 0.15f) + 0.04f * k;
    const float step = rng.RangeF(1.05f, 1.35f);
    const float stepY = rng.RangeF(-0.15f, 0.15f);
    const bool bluntProw = rng.Chance(0.4);
    const float prowX = bluntProw ? w * 0.7f : w * 0.35f;
    hull.parts.push_back(Polygon({{0, -1},
                                  {prowX, -0.97f},
                                  {w * 0.9f, -0.6f},
                                  {w * 0.9f, stepY},
                                  {w * step, stepY + 0.1f},
                                  {w * step, 0.72f},
                                  {w * 0.85f, 0.9f},
                                  {0, 0.9f}},
                                 0.86f));
    // Seven times in ten the frigate gets engine nacelles on pylons; otherwise it gets side
    // sponsons with a dark hangar strip along their outer edge.
    if (rng.Chance(0.7)) {  // nacelles on pylons
        const float nx = rng.RangeF(0.36f, 0.55f);
        const float nr = rng.RangeF(0.07f, 0.1f);
        const float front = rng.RangeF(-0.55f, -0.1f);
        hull.parts.push_back(Polygon({{w, 0.2f}, {nx, 0.3f}, {nx, 0.5f}, {w, 0.55f}}, 0.76f));
        AddEngine(hull, nx, front, 0.82f, nr);
    } else {  // side sponsons
        const float sx = w * step + rng.RangeF(0.1f, 0.2f);
        hull.parts.push_back(Polygon({{w, -0.3f}, {sx, -0.1f}, {sx, 0.55f}, {w, 0.75f}}, 0.8f));
        hull.parts.push_back(
            Polygon({{sx - 0.05f, 0.0f}, {sx, 0.0f}, {sx, 0.45f}, {sx - 0.05f, 0.45f}}, 0.3f, Surface::Hangar));
    }
    if (rng.Chance(0.5)) {  // swept fins
        const float fx = rng.RangeF(0.55f, 0.8f);
        hull.parts.push_back(Polygon({{w * step, 0.35f}, {fx, 0.72f}, {fx, 0.84f}, {w * step, 0.76f}}, 0.78f));
    }
    hull.parts.push_back(Polygon({{0, -0.78f}, {w * 0.55f, -0.55f}, {w * 0.6f, 0.5f}, {0, 0.62f}}, 0.95f));
    hull.parts.push_back(
        Polygon({{w * 0.62f, -0.4f}, {w * 0.84f, -0.4f}, {w * 0.84f, stepY - 0.05f}, {w * 0.62f, stepY - 0.05f}}, 0.88f,
                Surface::Windows));
    // With k = 1 this is Int(1, 3); below k = 2/3 it is Int(1, 2). The turrets sit in a column on
    // the centre line, 0.22 apart.
    const int turrets = rng.Int(1, 2 + static_cast<int>(k * 1.5f));
    for (int i = 0; i < turrets; ++i) AddTurret(hull, 0, -0.55f + i * 0.22f, w * 0.42f);
    hull.parts.push_back(Polygon({{0, 0.22f}, {w * 0.6f, 0.28f}, {w * 0.6f, 0.6f}, {0, 0.66f}}, 1.0f));
    hull.parts.push_back(Ellipse({0, 0.3f}, w * 0.38f, 0.045f, 1, Surface::Glass));
    // The side engine is always added and mirrors into a pair; a third, centred engine is added
    // only when 3 is drawn.
    const int engines = rng.Int(2, 3);
    if (engines == 3) AddEngine(hull, 0, 0.72f, 0.92f, w * 0.32f);
    AddEngine(hull, w * 0.55f, 0.72f, 0.92f, w * 0.28f);
}

// The shape of a capital ship's main hull; returns its widest half width and sets the half
// width of the spine that carries the superstructure.
enum class CapitalHull { Wedge, Block, Twin, Carrier, Hammerhead };

// Each kind pushes its base parts, writes the spine half width into inner and returns the widest
// half width, which DesignCapital uses as W.
float AddCapitalHull(Rng& rng, CapitalHull kind, HullDesign& hull, float& inner)
{
    switch (kind) {
    case CapitalHull::Wedge: {
        const float W = rng.RangeF(0.34f, 0.46f);
        inner = W * 0.45f;
        hull.parts.push_back(Polygon({{0, -1}, {W * 0.25f, -0.7f}, {W, 0.55f}, {W * 0.93f, 0.88f}, {0, 0.88f}}, 0.84f));
        hull.parts.push_back(Polygon({{0, -0.62f}, {W * 0.52f, 0.3f}, {W * 0.5f, 0.74f}, {0, 0.74f}}, 0.93f));
        return W;
    }
    case CapitalHull::Block: {
        const float W = rng.RangeF(0.24f, 0.31f);
        inner = W * 0.6f;
        hull.parts.push_back(
            Polygon({{0, -1}, {W * 0.55f, -0.86f}, {W, -0.45f}, {W, 0.78f}, {W * 0.8f, 0.93f}, {0, 0.93f}}, 0.84f));
        hull.parts.push_back(Polygon({{0, -0.75f}, {W * 0.6f, -0.45f}, {W * 0.6f, 0.7f}, {0, 0.75f}}, 0.93f));
        const float bayX = W - 0.05f;
        hull.parts.push_back(Polygon({{bayX - 0.06f, -0.3f}, {bayX, -0.3f}, {bayX, 0.35f}, {bayX - 0.06f, 0.35f}}, 0.3f,
                                     Surface::Hangar));
        return W;
    }
    case CapitalHull::Twin: {  // two hulls joined amidships
        const float c = rng.RangeF(0.2f, 0.26f);
        const float hw = rng.RangeF(0.07f, 0.1f);
        inner = c * 0.55f;
        hull.parts.push_back(
            Polygon({{c - hw, -0.88f}, {c, -1}, {c + hw, -0.85f}, {c + hw, 0.8f}, {c, 0.92f}, {c - hw, 0.8f}}, 0.84f));
        hull.parts.push_back(Polygon({{0, -0.35f}, {c, -0.3f}, {c, 0.85f}, {0, 0.85f}}, 0.88f));
        hull.parts.push_back(Polygon({{0, -0.15f}, {inner, -0.05f}, {inner, 0.72f}, {0, 0.78f}}, 0.95f));
        hull.parts.push_back(
            Polygon({{c - hw * 0.45f, -0.7f}, {c + hw * 0.45f, -0.7f}, {c + hw * 0.45f, 0.5f}, {c - hw * 0.45f, 0.5f}},
                    0.9f, Surface::Windows));
        // For the twin, the widest point is the outer edge of the side hull, c + hw.
        return c + hw;
    }
    case CapitalHull::Carrier: {  // a flat deck with a dark landing strip down its middle
        const float W = rng.RangeF(0.26f, 0.32f);
        inner = W * 0.55f;
        hull.parts.push_back(
            Polygon({{0, -0.94f}, {W * 0.7f, -1}, {W, -0.72f}, {W, 0.84f}, {W * 0.85f, 0.95f}, {0, 0.95f}}, 0.84f));
        hull.parts.push_back(Polygon({{W * 0.8f, -0.6f}, {W * 0.94f, -0.6f}, {W * 0.94f, 0.7f}, {W * 0.8f, 0.7f}},
                                     0.92f, Surface::Windows));
        hull.parts.push_back(
            Polygon({{0, -0.9f}, {W * 0.24f, -0.9f}, {W * 0.24f, 0.3f}, {0, 0.3f}}, 0.3f, Surface::Hangar));
        return W;
    }
    case CapitalHull::Hammerhead: {  // a spine with a broad bow and engine pods astern
        const float spine = rng.RangeF(0.11f, 0.15f);
        const float bow = rng.RangeF(0.38f, 0.48f);
        inner = spine;
        hull.parts.push_back(
            Polygon({{0, -0.8f}, {spine, -0.7f}, {spine * 1.2f, 0.82f}, {spine * 0.9f, 0.93f}, {0, 0.93f}}, 0.86f));
        hull.parts.push_back(Polygon(
            {{0, -1}, {bow * 0.85f, -0.96f}, {bow, -0.8f}, {bow * 0.9f, -0.68f}, {spine, -0.55f}, {0, -0.55f}}, 0.82f));
        hull.parts.push_back(
            Polygon({{bow * 0.55f, -0.92f}, {bow * 0.85f, -0.88f}, {bow * 0.85f, -0.8f}, {bow * 0.55f, -0.78f}}, 0.3f,
                    Surface::Hangar));
        const float podX = rng.RangeF(0.26f, 0.34f);
        hull.parts.push_back(Polygon({{spine, 0.25f}, {podX, 0.3f}, {podX, 0.45f}, {spine, 0.5f}}, 0.76f));
        AddEngine(hull, podX, 0.05f, 0.82f, 0.065f);
        return bow;
    }
    }
    // Not reached for any of the five enumerators; it only satisfies the compiler.
    return 0;
}

void DesignCapital(Rng& rng, float k, HullDesign& hull)
{
    // Int(0, 4) maps onto the five enumerators in their declared order.
    const auto kind = static_cast<CapitalHull>(rng.Int(0, 4));
    float inner = 0;
    const float W = AddCapitalHull(rng, kind, hull, inner);
    const bool sharpProw = kind == CapitalHull::Wedge || kind == CapitalHull::Block;
    if (sharpProw && rng.Chance(0.4)) {  // forked prow
        // A triangle that reaches past the nose to y = -1.1 and is marked as a cut, so it notches
        // the prow without widening the bounds.
        hull.parts.push_back(Cut(Polygon({{0, -1.1f}, {W * 0.12f, -1.1f}, {0, -0.72f}}, 0)));
    }
    if (sharpProw) {
        hull.parts.push_back(
            Polygon({{inner * 0.6f, -0.35f}, {inner * 0.95f, -0.35f}, {inner * 0.95f, 0.35f}, {inner * 0.6f, 0.35f}},
                    0.9f, Surface::Windows));
    }
    if (kind != CapitalHull::Hammerhead && rng.Chance(0.5)) {  // sponsons along the flanks
        const float sy = rng.RangeF(-0.1f, 0.25f);
        const float sx = W + rng.RangeF(0.06f, 0.14f);
        hull.parts.push_back(
            Polygon({{W - 0.08f, sy}, {sx, sy + 0.08f}, {sx, sy + 0.4f}, {W - 0.08f, sy + 0.5f}}, 0.78f));
    }
    // Each turret is mirrored, hence pairs; k = 1 allows up to five, in a column spaced 0.22.
    const int turretPairs = rng.Int(1, 2 + static_cast<int>(k * 3));
    const float turretRadius = rng.RangeF(0.04f, 0.055f);
    // On the carrier, turrets move out to the deck edge, clear of the landing strip down the
    // middle.
    const float turretX = kind == CapitalHull::Carrier ? W * 0.62f : inner * 0.55f + 0.05f;
    for (int i = 0; i < turretPairs; ++i) AddTurret(hull, turretX, -0.35f + i * 0.22f, turretRadius);
    hull.parts.push_back(Polygon({{0, 0.3f}, {inner * 0.7f, 0.36f}, {inner * 0.7f, 0.72f}, {0, 0.76f}}, 1.0f));
    hull.parts.push_back(Ellipse({0, 0.38f}, inner * 0.45f, 0.04f, 1, Surface::Glass));
    // The hammerhead's engines were already added on its pods in AddCapitalHull.
    if (kind == CapitalHull::Hammerhead) return;  // its pods carry the engines
    const int engines = rng.Int(2, 3);
    const float engineRadius = W * rng.RangeF(0.14f, 0.2f);
    const bool twin = kind == CapitalHull::Twin;
    const float bottom = twin ? 0.9f : 0.95f;
    for (int i = 0; i < engines; ++i) {
        // Non-twin engines are spread evenly across 0.75 W; for W = 0.3 and two engines, x =
        // 0.05625 and 0.16875, each then mirrored. Twin engines fan outward from half of W - 0.11.
        const float x = twin ? (W - 0.11f) * (0.5f + 0.5f * static_cast<float>(i) / engines)
                             : W * 0.75f * (static_cast<float>(i) + 0.5f) / engines;
        AddEngine(hull, x, bottom - 0.2f, bottom, engineRadius);
    }
}

// Even-odd rule: a ray from the point toward +x toggles inside at each edge it crosses. Edges that
// don't straddle y are skipped, so horizontal edges never divide by zero.
bool InsidePolygon(const std::vector<Point>& points, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

HullDesign DesignShip(int design)
{
    // Multiplying by a prime and adding an offset keeps the seeds of neighbouring design numbers
    // apart; the paint multipliers stay close to 1 for a slight tint.
    Rng rng(static_cast<std::uint64_t>(design) * 7919u + 17u);
    HullDesign hull;
    hull.paintRed = rng.RangeF(0.94f, 1.0f);
    hull.paintGreen = rng.RangeF(0.95f, 1.0f);
    hull.paintBlue = rng.RangeF(0.96f, 1.0f);
    // Fighters get k = (design - 1) / 29 and frigates k = (design - 31) / 29, both spanning 0 to
    // 1; capital ships get k = (design - 61) / 30, so design 91 has k = 1.
    if (design <= 30) {
        DesignFighter(rng, static_cast<float>(design - 1) / 29, hull);
    } else if (design <= 60) {
        DesignFrigate(rng, static_cast<float>(design - 31) / 29, hull);
    } else {
        DesignCapital(rng, static_cast<float>(design - 61) / 30, hull);
    }
    return hull;
}

bool InsidePart(const HullPart& part, float x, float y)
{
    // Folding x onto the right half makes every part mirror-symmetric.
    x = std::fabs(x);
    switch (part.shape) {
    case PartShape::Polygon: return InsidePolygon(part.points, x, y);
    case PartShape::Capsule: {
        const Point a = part.points[0], b = part.points[1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        // t is the projection of the point onto the segment as a fraction of its length, clamped
        // to the segment; a zero-length capsule becomes a circle around a.
        float t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
        t = std::min(1.0f, std::max(0.0f, t));
        const float ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
        return ex * ex + ey * ey <= part.radius * part.radius;
    }
    case PartShape::Ellipse: {
        const float ex = (x - part.points[0].x) / part.rx, ey = (y - part.points[0].y) / part.ry;
        // Scaling by the semi-axes turns the ellipse into the unit circle.
        return ex * ex + ey * ey <= 1;
    }
    }
    return false;
}

Box PartBounds(const HullPart& part)
{
    // The box starts inverted, so the first point sets every edge.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    // Capsules are padded by their radius on both axes, and other parts by rx and ry.
    const float padX = part.shape == PartShape::Capsule ? part.radius : part.rx;
    const float padY = part.shape == PartShape::Capsule ? part.radius : part.ry;
    for (const Point& p : part.points) {
        box.maxX = std::max(box.maxX, p.x + padX);
        box.minY = std::min(box.minY, p.y - padY);
        box.maxY = std::max(box.maxY, p.y + padY);
    }
    // Parts are symmetric, so the left edge mirrors the right.
    box.minX = -box.maxX;
    return box;
}

Box HullBounds(const HullDesign& hull)
{
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const HullPart& part : hull.parts) {
        // Cut parts remove material, so they never enlarge the hull's bounds.
        if (part.cut) continue;
        const Box b = PartBounds(part);
        box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
               std::max(box.maxY, b.maxY)};
    }
    return box;
}

}  // namespace assets
