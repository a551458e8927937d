// A grid of the ships' positions for the control pass, so that the computer's search for the
// nearest enemy (SearchTarget in game/ai.cpp) looks at the ships around its probe point ring
// by ring and stops where no further ship can be as near. It gives the very ship the plain walk
// of shipList gives: the least whole distance (WholeDistance, below) under the walk's limit,
// and of equally near ships the earlier in list order; the caller draws its random numbers as
// before.
//
// While an EnemyGridScope lives, ships must not move, change team or join or leave shipList.
#pragma once
#include <cmath>

#include "game/state.h"

// The whole distance between two points, as the search measures it.
inline int WholeDistance(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Makes the grid available (when EnemyGridEnabled, game/observer.h) for the lifetime of the
// scope; it is built from shipList at the first search.
class EnemyGridScope {
public:
    EnemyGridScope();
    ~EnemyGridScope();
    EnemyGridScope(const EnemyGridScope&) = delete;
    EnemyGridScope& operator=(const EnemyGridScope&) = delete;
};

struct NearestEnemy {
    TShip* ship;   // null when no enemy is nearer than the limit
    int distance;  // its whole distance, or the limit
};

// Whether the grid can answer for a search from (x, y): a scope is alive, the field holds
// enough ships for the grid to pay and the point is a finite one not far out. Otherwise the
// caller walks shipList.
bool EnemyGridCovers(float x, float y);

// The ship of a team other than `team` nearest to (x, y) among those whose whole distance is
// below `limit`, the earliest in list order of equally near ones.
NearestEnemy NearestEnemyInGrid(float x, float y, int team, int limit);
