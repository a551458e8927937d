#include "game/enemy_grid.h"

#include <algorithm>
#include <vector>

#include "game/grid_cell.h"
#include "game/observer.h"

namespace {

// Cells of 128 units over the battlefield and a margin; a ship further out counts in the edge
// cell on its side. Its place in that cell is then its nearest point of the grid, which is no
// further from the (likewise clamped) probe point than the ship is from the probe, so the
// rings' bounds below hold for it too.
constexpr double kCellSize = 128;
constexpr double kOriginX = -512, kOriginY = -512;
constexpr int kColumns = 28, kRows = 24;
constexpr int kCells = kColumns * kRows;
// Ships and probe points beyond this on either axis, or not finite, are left to the exact test
// (a whole distance that does not fit an int is the walk's to judge).
constexpr double kFarOut = 1e7;
// A ring is searched while its nearest point could give a whole distance up to the best one,
// with room for the rounding of the exact test.
constexpr double kSlack = 2;
// With fewer ships than this on the field the walk costs no more than building the grid does,
// and it is left to answer.
constexpr std::size_t kFewestShips = 192;

struct Entry {
    float x, y;
    int team;
    int order;  // in shipList at the build
};

bool active = false;
bool built = false;

// The storage lives on between frames, so that building the grid allocates nothing once it
// has grown to the largest battle.
std::vector<TShip*> ships;   // by order
std::vector<int> cellStart;  // first index into cellEntries of each cell, and the end
std::vector<int> cellFill;
struct Staged {
    Entry entry;
    int cell;
};
std::vector<Staged> staged;      // the placed ships in list order, with their cells
std::vector<Entry> cellEntries;  // by cell, in list order within each cell
std::vector<Entry> unplaced;     // ships left to the exact test

bool Placeable(double x, double y) { return std::fabs(x) <= kFarOut && std::fabs(y) <= kFarOut; }

int CellIndex(double at, double origin, int count) { return ClampedCell(at, origin, kCellSize, count); }

void Build()
{
    // One pass over the ships: each is read once, its entry kept in list order with its cell;
    // the entries are then put in cell order.
    ships.clear();
    staged.clear();
    cellStart.assign(kCells + 1, 0);
    unplaced.clear();
    shipList.ForEach([](TShip& ship) {
        const int order = static_cast<int>(ships.size());
        ships.push_back(&ship);
        const Entry entry{ship.x, ship.y, ship.team, order};
        if (!Placeable(ship.x, ship.y)) {  // false for NaN too
            unplaced.push_back(entry);
            return;
        }
        const int cell = CellIndex(ship.y, kOriginY, kRows) * kColumns + CellIndex(ship.x, kOriginX, kColumns);
        staged.push_back({entry, cell});
        ++cellStart[static_cast<std::size_t>(cell) + 1];
    });
    for (int cell = 0; cell < kCells; ++cell) {
        cellStart[static_cast<std::size_t>(cell) + 1] += cellStart[static_cast<std::size_t>(cell)];
    }

    cellFill.assign(cellStart.begin(), cellStart.end() - 1);
    cellEntries.resize(static_cast<std::size_t>(cellStart[kCells]));
    for (const Staged& s : staged) {
        cellEntries[static_cast<std::size_t>(cellFill[static_cast<std::size_t>(s.cell)]++)] = s.entry;
    }
    built = true;
}

// The best so far: the least whole distance, then the least order; order -1 (no ship) at the
// limit, which no ship at the limit displaces, as in the walk's strict test.
struct Best {
    int distance;
    int order;
};

// A ship at whole distance d beats the best when nearer, or as near and earlier in the list.
inline void Take(int d, int order, Best& best)
{
    if (d < best.distance || (d == best.distance && order < best.order)) best = {d, order};
}

inline void Consider(const Entry& entry, float x, float y, int team, Best& best)
{
    if (entry.team == team) return;
    const int d = WholeDistance(x, y, entry.x, entry.y);
    Take(d, entry.order, best);
}

// Consider for a ship of the grid, seen from a probe point the grid covers: the same choice,
// without the square root where the square already shows the whole distance to be past the
// best. The root is correctly rounded, so a square of at least (best + 1)^2 (exact in double for
// a best below 2^26) has a root of at least best + 1, and its whole distance (which fits an int,
// both points being placeable) can neither beat nor tie the best.
inline void ConsiderPlaced(const Entry& entry, float x, float y, int team, Best& best)
{
    if (entry.team == team) return;
    const double dx = double(entry.x) - double(x);
    const double dy = double(entry.y) - double(y);
    const double square = dx * dx + dy * dy;
    if (best.distance >= 0 && best.distance < (1 << 26)) {
        const double next = double(best.distance) + 1;
        if (square >= next * next) return;
    }
    const int d = static_cast<int>(std::sqrt(square));  // WholeDistance(x, y, entry.x, entry.y)
    Take(d, entry.order, best);
}

// One search: the probe point as the exact test takes it, and clamped to the grid.
struct Search {
    float x, y;
    double px, py;
    int team;
    Best best;
};

// The ships of a cell, unless the whole cell lies too far from the probe point to hold one as
// near as the best so far.
inline void ConsiderCell(int column, int row, Search& search)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    const double left = kOriginX + column * kCellSize, top = kOriginY + row * kCellSize;
    const double dx = std::max({0.0, left - search.px, search.px - (left + kCellSize)});
    const double dy = std::max({0.0, top - search.py, search.py - (top + kCellSize)});
    const double reach = search.best.distance + kSlack;
    if (dx * dx + dy * dy > reach * reach) return;
    const std::size_t cell = static_cast<std::size_t>(row * kColumns + column);
    const int end = cellStart[cell + 1];
    for (int i = cellStart[cell]; i < end; ++i) {
        ConsiderPlaced(cellEntries[static_cast<std::size_t>(i)], search.x, search.y, search.team, search.best);
    }
}

}  // namespace

EnemyGridScope::EnemyGridScope()
{
    if (!EnemyGridEnabled()) return;
    active = true;
    built = false;
}

EnemyGridScope::~EnemyGridScope()
{
    active = false;
    built = false;
    ships.clear();
}

bool EnemyGridCovers(float x, float y)
{
    return active && (shipList.Count() >= kFewestShips || EnemyGridForEveryField()) && Placeable(x, y);
}

NearestEnemy NearestEnemyInGrid(float x, float y, int team, int limit)
{
    if (!built) Build();
    Search search{x, y, 0, 0, team, {limit, -1}};
    for (const Entry& entry : unplaced) Consider(entry, x, y, team, search.best);
    // A whole distance below 0 (one that did not fit an int) only comes from those.
    if (search.best.distance < 0) return {ships[static_cast<std::size_t>(search.best.order)], search.best.distance};

    // The probe point, clamped to the grid, its cell and its least distance to that cell's sides.
    search.px = std::clamp(double(x), kOriginX, kOriginX + kColumns * kCellSize);
    search.py = std::clamp(double(y), kOriginY, kOriginY + kRows * kCellSize);
    const int column = CellIndex(search.px, kOriginX, kColumns);
    const int row = CellIndex(search.py, kOriginY, kRows);
    const double left = kOriginX + column * kCellSize, top = kOriginY + row * kCellSize;
    const double gap = std::max(
        0.0, std::min({search.px - left, left + kCellSize - search.px, search.py - top, top + kCellSize - search.py}));
    const int rings = std::max({column, kColumns - 1 - column, row, kRows - 1 - row});

    ConsiderCell(column, row, search);
    for (int k = 1; k <= rings; ++k) {
        // Every point of ring k is at least this far from the probe point on one axis.
        if ((k - 1) * kCellSize + gap > search.best.distance + kSlack) break;
        for (int i = -k; i <= k; ++i) {
            ConsiderCell(column + i, row - k, search);
            ConsiderCell(column + i, row + k, search);
        }
        for (int j = -k + 1; j <= k - 1; ++j) {
            ConsiderCell(column - k, row + j, search);
            ConsiderCell(column + k, row + j, search);
        }
    }
    const Best& best = search.best;
    return {best.order >= 0 ? ships[static_cast<std::size_t>(best.order)] : nullptr, best.distance};
}
