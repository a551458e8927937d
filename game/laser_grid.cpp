#include "game/laser_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/observer.h"

namespace {

// Cells of 64 units over the battlefield and a margin that lasers fly into; a laser further
// out counts in the edge cell on its side, so every box that can reach it still finds it.
constexpr double kCellSize = 64;
constexpr double kOriginX = -512, kOriginY = -512;
constexpr int kColumns = 48, kRows = 40;
constexpr int kCells = kColumns * kRows;
// Widens every query a little, so that rounding in the caller's exact test never matters.
constexpr double kSlack = 1;

bool active = false;

// The grid's storage lives on between frames, so that building it allocates nothing once it
// has grown to the largest battle.
std::vector<TLaser*> lasers;  // by slot: the list order at the build; null once dropped
std::vector<int> cellStart;   // first index into cellEntries of each cell, and the end
std::vector<int> cellFill;
std::vector<int> cellOfSlot;  // -1 for a laser at a position that is not finite
// A laser's place as the grid holds it: its position (lasers stand still while the scope
// lives) beside its slot, so that a query tests the lasers of a cell without visiting them.
struct Entry {
    float x, y;
    int slot;
};
std::vector<Entry> cellEntries;  // by cell, in list order within each cell
std::vector<Entry> unplaced;     // lasers at positions that are not finite
std::vector<int> nearby;

// The box test of the caller (UpdateLaserHits in game/damage.cpp), exactly: a laser is left out
// only where a difference is known to exceed the reach, so a position that is not a number
// stays in.
inline bool WithinReach(const Entry& entry, double x, double y, double reach)
{
    return !(std::fabs(double(entry.x) - x) > reach) && !(std::fabs(double(entry.y) - y) > reach);
}

// floor((at - origin) / kCellSize), clamped to 0 .. count - 1; NaN gives 0. The cell size is a
// power of two, so multiplying by its inverse is exact; at or above 0 the conversion's
// truncation is the floor, and below 0 the cell is 0 either way.
int CellIndex(double at, double origin, int count)
{
    const double cell = (at - origin) * (1 / kCellSize);
    if (!(cell >= 0)) return 0;
    if (cell >= count) return count - 1;
    return static_cast<int>(cell);
}

void Build()
{
    lasers.clear();
    laserList.ForEach([](TLaser& laser) { lasers.push_back(&laser); });
    const int count = static_cast<int>(lasers.size());

    cellStart.assign(kCells + 1, 0);
    cellOfSlot.resize(lasers.size());
    unplaced.clear();
    for (int slot = 0; slot < count; ++slot) {
        const TLaser& laser = *lasers[static_cast<std::size_t>(slot)];
        if (!std::isfinite(laser.x) || !std::isfinite(laser.y)) {
            cellOfSlot[static_cast<std::size_t>(slot)] = -1;
            unplaced.push_back({laser.x, laser.y, slot});
            continue;
        }
        const int cell = CellIndex(laser.y, kOriginY, kRows) * kColumns + CellIndex(laser.x, kOriginX, kColumns);
        cellOfSlot[static_cast<std::size_t>(slot)] = cell;
        ++cellStart[static_cast<std::size_t>(cell) + 1];
    }
    for (int cell = 0; cell < kCells; ++cell) {
        cellStart[static_cast<std::size_t>(cell) + 1] += cellStart[static_cast<std::size_t>(cell)];
    }

    cellFill.assign(cellStart.begin(), cellStart.end() - 1);
    cellEntries.resize(static_cast<std::size_t>(cellStart[kCells]));
    for (int slot = 0; slot < count; ++slot) {
        const int cell = cellOfSlot[static_cast<std::size_t>(slot)];
        if (cell < 0) continue;
        const TLaser& laser = *lasers[static_cast<std::size_t>(slot)];
        cellEntries[static_cast<std::size_t>(cellFill[static_cast<std::size_t>(cell)]++)] = {laser.x, laser.y, slot};
    }
}

}  // namespace

LaserGridScope::LaserGridScope()
{
    if (!LaserGridEnabled()) return;
    Build();
    active = true;
}

LaserGridScope::~LaserGridScope()
{
    active = false;
    lasers.clear();
}

bool LaserGridCovers(double x, double y, double reach)
{
    return active && std::isfinite(x) && std::isfinite(y) && std::isfinite(reach);
}

std::span<const int> NearbyLaserSlots(double x, double y, double reach)
{
    nearby.clear();
    const double halfWidth = std::fabs(reach) + kSlack;
    const int column0 = CellIndex(x - halfWidth, kOriginX, kColumns);
    const int column1 = CellIndex(x + halfWidth, kOriginX, kColumns);
    const int row0 = CellIndex(y - halfWidth, kOriginY, kRows);
    const int row1 = CellIndex(y + halfWidth, kOriginY, kRows);
    for (int row = row0; row <= row1; ++row) {
        const std::size_t first = static_cast<std::size_t>(row * kColumns + column0);
        const std::size_t last = static_cast<std::size_t>(row * kColumns + column1);
        // The cells of a row lie side by side, and so do their entries.
        const int end = cellStart[last + 1];
        for (int i = cellStart[first]; i < end; ++i) {
            const Entry& entry = cellEntries[static_cast<std::size_t>(i)];
            if (WithinReach(entry, x, y, reach)) nearby.push_back(entry.slot);
        }
    }
    for (const Entry& entry : unplaced) {
        if (WithinReach(entry, x, y, reach)) nearby.push_back(entry.slot);
    }
    // Rows and the unplaced lasers come one after another; the slots are put back in list order.
    if (nearby.size() > 1) std::sort(nearby.begin(), nearby.end());
    return nearby;
}

TLaser* LaserInSlot(int slot) { return lasers[static_cast<std::size_t>(slot)]; }

void DropLaserSlot(int slot) { lasers[static_cast<std::size_t>(slot)] = nullptr; }
