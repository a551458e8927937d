// ReclaimShips frees exactly the removed ships that nothing reachable refers to: a list
// member's target, a laser's owner or nextPlayerShip, directly or through a chain of removed
// ships' targets (cycles included); whatever refers to a list member reaches on through it
// only by the list member's own target.
#include <set>
#include <string>
#include <vector>

#include "tests/game/game_test.h"

namespace {

class RecordsTest : public GameTest {};

struct Case {
    const char* name;
    int ships;                                 // ships 0..ships-1, all appended
    std::vector<std::pair<int, int>> targets;  // ship -> target (-1: none)
    std::vector<int> removed;                  // removed from the list, in this order
    std::vector<int> laserOwners;              // a laser for each
    int nextPlayer;                            // -1: none
    std::set<int> kept;                        // removed ships still alive afterwards
};

TEST_F(RecordsTest, ReclaimFreesExactlyTheUnreachableRemovedShips)
{
    const Case cases[] = {
        {"nothing refers", 3, {}, {0, 1}, {}, -1, {}},
        {"targeted by a member", 3, {{2, 0}}, {0, 1}, {}, -1, {0}},
        {"chain through removed ships", 5, {{4, 0}, {0, 1}, {1, 2}}, {0, 1, 2, 3}, {}, -1, {0, 1, 2}},
        {"cycle of removed ships, unreachable", 4, {{0, 1}, {1, 0}}, {0, 1}, {}, -1, {}},
        {"cycle of removed ships, reached", 4, {{0, 1}, {1, 0}, {3, 1}}, {0, 1}, {}, -1, {0, 1}},
        {"laser owner and its chain", 4, {{0, 1}}, {0, 1, 2}, {0}, -1, {0, 1}},
        {"next player ship", 3, {{1, 1}}, {0, 1}, {}, 1, {1}},
        {"self-targeting removed ship", 2, {{0, 0}}, {0}, {}, -1, {}},
        {"through a member to a removed ship", 5, {{0, 3}, {3, 1}}, {0, 1}, {}, -1, {1}},
        {"removed ship refers to a member that refers back", 4, {{0, 2}, {2, 0}}, {0}, {}, -1, {0}},
        {"long chain reached at its middle",
         7,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {6, 2}},
         {0, 1, 2, 3, 4},
         {},
         -1,
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        std::vector<TShip*> ships;
        for (int i = 0; i < c.ships; ++i) ships.push_back(AddShip(1 + i % 4, float(i), 0));
        for (const auto& [from, to] : c.targets)
            ships[std::size_t(from)]->target = to < 0 ? nullptr : ships[std::size_t(to)];
        for (int owner : c.laserOwners) {
            TLaser* laser = NewLaser();
            laser->owner = ships[std::size_t(owner)];
            laserList.Append(laser);
        }
        nextPlayerShip = c.nextPlayer < 0 ? nullptr : ships[std::size_t(c.nextPlayer)];
        std::vector<std::int64_t> removedIds;
        for (int r : c.removed) {
            RemoveShip(ships[std::size_t(r)]);
            removedIds.push_back(ships[std::size_t(r)]->id);
        }
        const std::size_t liveBefore = CountLiveRecords().ships;
        ReclaimShips();
        EXPECT_EQ(DetachedShipCount(), c.kept.size());
        EXPECT_EQ(CountLiveRecords().ships, liveBefore - (c.removed.size() - c.kept.size()));
        // The kept ones are still readable (the sanitizer build would catch a freed one).
        for (int k : c.kept) EXPECT_FALSE(ships[std::size_t(k)]->inList);
        // A second reclaim with nothing changed frees nothing more.
        ReclaimShips();
        EXPECT_EQ(DetachedShipCount(), c.kept.size());
        nextPlayerShip = nullptr;
    }
}

// Many removed ships at once (the table of removed ships grows past its first size), reached
// from members, lasers and one another.
TEST_F(RecordsTest, ReclaimWithManyRemovedShips)
{
    std::vector<TShip*> ships;
    for (int i = 0; i < 400; ++i) ships.push_back(AddShip(1 + i % 4, float(i), 0));
    // Every third ship i targets ship (i * 7 + 3) % 400; lasers owned by every 50th ship.
    for (int i = 0; i < 400; i += 3) ships[std::size_t(i)]->target = ships[std::size_t((i * 7 + 3) % 400)];
    for (int i = 0; i < 400; i += 50) {
        TLaser* laser = NewLaser();
        laser->owner = ships[std::size_t(i)];
        laserList.Append(laser);
    }
    // Remove the ships at odd places; work out the expected survivors by a plain search.
    std::set<const TShip*> removed;
    for (int i = 1; i < 400; i += 2) {
        RemoveShip(ships[std::size_t(i)]);
        removed.insert(ships[std::size_t(i)]);
    }
    std::set<const TShip*> reached;
    auto follow = [&](const TShip* ship) {
        while (ship && removed.count(ship) && !reached.count(ship)) {
            reached.insert(ship);
            ship = ship->target;
        }
    };
    shipList.ForEach([&](TShip& ship) { follow(ship.target); });
    laserList.ForEach([&](TLaser& laser) { follow(laser.owner); });
    ASSERT_GT(reached.size(), 30u);
    ASSERT_LT(reached.size(), removed.size());
    ReclaimShips();
    EXPECT_EQ(DetachedShipCount(), reached.size());
}

}  // namespace
