// A grid of the laser shots' positions for the ship pass, so that each ship tests only the
// lasers near it instead of every laser. Of the lasers the plain walk of laserList would offer,
// it gives, in the same (list) order, those that pass the hit test's box test: all that the hit
// test can accept. The hit test itself stays the caller's.
//
// While a LaserGridScope lives, lasers must not move and none may be appended; the only
// removals are those reported by the visit of ForEachNearbyLaser.
#pragma once
#include <span>

#include "game/state.h"

// Builds the grid from laserList (when LaserGridEnabled, game/observer.h) for the lifetime of
// the scope.
class LaserGridScope {
public:
    LaserGridScope();
    ~LaserGridScope();
    LaserGridScope(const LaserGridScope&) = delete;
    LaserGridScope& operator=(const LaserGridScope&) = delete;
};

// Whether the grid can answer for the box of half-width reach around (x, y): a scope is alive
// and the numbers are finite. Otherwise the caller walks laserList.
bool LaserGridCovers(double x, double y, double reach);

// Slots of the lasers within reach of (x, y) on both axes, in list order: every laser but those
// where |laser.x - x| or |laser.y - y|, in double, is known to exceed the reach (the box test of
// UpdateLaserHits, which therefore skips none of the others).
std::span<const int> NearbyLaserSlots(double x, double y, double reach);
// The laser in a slot; null once dropped.
TLaser* LaserInSlot(int slot);
void DropLaserSlot(int slot);

// Calls visit(laser) for every laser within reach of (x, y), in list order; visit returns true
// when it has removed the laser, which then leaves the grid.
template <class Visit>
void ForEachNearbyLaser(double x, double y, double reach, Visit&& visit)
{
    for (int slot : NearbyLaserSlots(x, y, reach)) {
        TLaser* laser = LaserInSlot(slot);
        if (laser && visit(*laser)) DropLaserSlot(slot);
    }
}
