// Creating and removing records. A record stays readable after it leaves its list while a
// ship's target, a laser's owner or nextPlayerShip refers to it.
//
// Lasers and particles are referred to by nothing but their list, so removing one frees it.
// Ships can refer to one another in cycles (two ships that target each other), so a removed
// ship is kept until ReclaimShips finds that nothing reachable refers to it.
#pragma once
#include "game/state.h"

TShip* NewShip();  // zeroed, with a fresh id, not yet in any list
TLaser* NewLaser();
TExplosion* NewExplosion();

void AppendShip(TShip* ship);     // to the end of shipList
void RemoveShip(TShip* ship);     // from shipList; kept while referred to
void RemoveLaser(TLaser* laser);  // from laserList, and freed
void RemoveExplosion(TExplosion* particle);

// Frees the removed ships that no list member, laser or nextPlayerShip reaches.
void ReclaimShips();
// Ships removed from shipList but not yet reclaimed.
std::size_t DetachedShipCount();
// Records created since program start (or since RestartRecordIds).
std::int64_t RecordsCreated();
// The next record created gets id 1 again, as at program start (ResetGameState).
void RestartRecordIds();

// Records created and not yet freed, by kind (to see that every record is freed in the end).
struct LiveRecordCounts {
    std::size_t ships = 0;
    std::size_t lasers = 0;
    std::size_t explosions = 0;
};
LiveRecordCounts CountLiveRecords();
