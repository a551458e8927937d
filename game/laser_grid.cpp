#include "game/laser_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Cells of 64 units over the battlefield and a margin that lasers fly into; a laser further
// out counts in the edge cell on its side, so every box that can reach it still finds it.
constexpr double kCellSize = 64;
constexpr double kOriginX = -512, kOriginY = -512;
constexpr int kColumns = 48, kRows = 40;
constexpr int kCells = kColumns * kRows;
// Widens every query a little, so that rounding in the caller's exact test never matters.
constexpr double kSlack = 1;

bool enabled = true;
bool active = false;

// The grid's storage lives on between frames, so that building it allocates nothing once it
// has grown to the largest battle.
std::vector<TLaser*> lasers;   // by slot: the list order at the build; null once dropped
std::vector<int> cellStart;    // first index into cellSlots of each cell, and the end
std::vector<int> cellFill;
std::vector<int> cellOfSlot;   // -1 for a laser at a position that is not finite
std::vector<int> cellSlots;    // slots by cell, in list order within each cell
std::vector<int> unplaced;     // slots of lasers at positions that are not finite
std::vector<int> nearby;

int CellIndex(double at, double origin, int count)
{
    const double cell = std::floor((at - origin) / kCellSize);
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
            unplaced.push_back(slot);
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
    cellSlots.resize(static_cast<std::size_t>(cellStart[kCells]));
    for (int slot = 0; slot < count; ++slot) {
        const int cell = cellOfSlot[static_cast<std::size_t>(slot)];
        if (cell >= 0) cellSlots[static_cast<std::size_t>(cellFill[static_cast<std::size_t>(cell)]++)] = slot;
    }
}

}  // namespace

void SetLaserGridEnabled(bool on) { enabled = on; }
bool LaserGridEnabled() { return enabled; }

LaserGridScope::LaserGridScope()
{
    if (!enabled) return;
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
        for (int column = column0; column <= column1; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row * kColumns + column);
            nearby.insert(nearby.end(), cellSlots.begin() + cellStart[cell], cellSlots.begin() + cellStart[cell + 1]);
        }
    }
    nearby.insert(nearby.end(), unplaced.begin(), unplaced.end());
    std::sort(nearby.begin(), nearby.end());
    return nearby;
}

TLaser* LaserInSlot(int slot) { return lasers[static_cast<std::size_t>(slot)]; }

void DropLaserSlot(int slot) { lasers[static_cast<std::size_t>(slot)] = nullptr; }
