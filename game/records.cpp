#include "game/records.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::int64_t nextRecordId = 1;

// Ships removed from shipList that may still be referred to.
std::vector<TShip*> detachedShips;

LiveRecordCounts live;

// The removed ships sorted by address, for telling one from a list member without reading the
// ship (a cache miss for every target); kept between reclaims so that it allocates nothing once
// it has grown.
std::vector<const TShip*> detachedByAddress;

bool IsDetached(const TShip* ship)
{
    return std::binary_search(detachedByAddress.begin(), detachedByAddress.end(), ship, std::less<>());
}

void MarkReachable(TShip* ship)
{
    // Follow target chains through removed ships; stop at a list member (whose own target is
    // followed from the list) and at anything already marked. Only removed ships are marked.
    while (ship && IsDetached(ship) && !ship->marked) {
        ship->marked = true;
        ship = ship->target;
    }
}

}  // namespace

TShip* NewShip()
{
    auto* ship = new TShip;
    ++live.ships;
    ship->id = nextRecordId++;
    return ship;
}

TLaser* NewLaser()
{
    auto* laser = new TLaser;
    ++live.lasers;
    laser->id = nextRecordId++;
    return laser;
}

TExplosion* NewExplosion()
{
    auto* particle = new TExplosion;
    ++live.explosions;
    particle->id = nextRecordId++;
    return particle;
}

void AppendShip(TShip* ship)
{
    ship->inList = true;
    shipList.Append(ship);
}

void RemoveShip(TShip* ship)
{
    if (!ship || !ship->inList) return;
    shipList.Remove(ship);
    ship->inList = false;
    detachedShips.push_back(ship);
}

void RemoveLaser(TLaser* laser)
{
    if (!laserList.Remove(laser)) return;
    delete laser;
    --live.lasers;
}

void RemoveExplosion(TExplosion* particle)
{
    if (!explosionList.Remove(particle)) return;
    delete particle;
    --live.explosions;
}

void ReclaimShips()
{
    if (detachedShips.empty()) return;
    for (TShip* ship : detachedShips) ship->marked = false;
    detachedByAddress.assign(detachedShips.begin(), detachedShips.end());
    std::sort(detachedByAddress.begin(), detachedByAddress.end(), std::less<>());

    shipList.ForEach([](TShip& ship) { MarkReachable(ship.target); });
    laserList.ForEach([](TLaser& laser) { MarkReachable(laser.owner); });
    MarkReachable(nextPlayerShip);

    std::erase_if(detachedShips, [](TShip* ship) {
        if (ship->marked) return false;
        delete ship;
        --live.ships;
        return true;
    });
}

std::size_t DetachedShipCount() { return detachedShips.size(); }

std::int64_t RecordsCreated() { return nextRecordId - 1; }

void RestartRecordIds() { nextRecordId = 1; }

LiveRecordCounts CountLiveRecords() { return live; }
