// The cell of a coordinate on one axis of a uniform grid, shared by the grids of ships and lasers.
#pragma once

// floor((at - origin) / cellSize), clamped to 0 .. count - 1; NaN gives 0. cellSize must be a
// power of two, so that multiplying by its inverse is exact; at or above 0 the conversion's
// truncation is the floor, and below 0 the cell is 0 either way.
inline int ClampedCell(double at, double origin, double cellSize, int count)
{
    const double cell = (at - origin) * (1 / cellSize);
    if (!(cell >= 0)) return 0;
    if (cell >= count) return count - 1;
    return static_cast<int>(cell);
}
