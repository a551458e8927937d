// Long play: consecutive battles in turbo mode, each fought to victory and left through the
// closing prompt, the last one with Escape held so that the program ends. Every frame the
// records and counters are checked; after every battle, that its records are freed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "game/records.h"
#include "tests/program/battle_frames.h"
#include "tests/program/program_harness.h"

namespace {

using namespace program;
namespace vk = platform::vk;

// Five minutes of game time in turbo mode (32.9 ms a frame) without a ship destroyed: the
// battle has come to a standstill. A badly damaged large ship's smoke pushes every ship within
// hundreds of pixels away, itself towards the bottom edge; the last two teams can end pinned to
// opposite edges, out of each other's reach, and only Escape ends such a battle.
constexpr int kStandstillFrames = 9120;

// What the soak found wrong: the first occurrence of each kind of fault and how often it came.
class Faults {
public:
    // detail() tells where; it is asked only when the check fails.
    template <class Detail>
    void Check(bool holds, const char* kind, Detail&& detail)
    {
        if (holds) return;
        Fault& fault = faults_[kind];
        if (fault.count++ == 0) fault.first = detail();
    }

    void Report() const
    {
        for (const auto& [kind, fault] : faults_) {
            ADD_FAILURE() << kind << ": " << fault.count << " times, first " << fault.first;
        }
    }

private:
    struct Fault {
        int count = 0;
        std::string first;
    };
    std::map<std::string, Fault> faults_;
};

bool Finite(float value) { return std::isfinite(value); }

std::string Where(int battle, int frame)
{
    return "battle " + std::to_string(battle) + " frame " + std::to_string(frame);
}

// Removed ships that something still refers to once the lists are empty: those that
// nextPlayerShip reaches through targets.
std::size_t ShipsStillReferredTo()
{
    std::set<const TShip*> reached;
    for (const TShip* ship = nextPlayerShip; ship && reached.insert(ship).second; ship = ship->target) {}
    return reached.size();
}

struct SoakCase {
    int sizeSteps;     // presses on the menu's squadron item: 4 gives squadrons of 50
    int reserveSteps;  // presses on its reserve item: 4 gives 100 squadrons in reserve
    int battles;
};

// The soak itself; the tests below choose how large.
void Soak(const SoakCase& soak)
{
    AssetCopy assets;
    // Nothing of the battle depends on these images, and drawing them is most of a frame's time.
    PlainBackdrops(assets);
    PlainExplosions(assets);
    Script script;
    ChooseAndFight(script, SkipSplashes(script), soak.sizeSteps, soak.reserveSteps);

    Faults faults;
    int battle = 0, frame = 0, won = 0, stoodStill = 0, left = 0;
    int destroyedBefore = 0, lastDestroyedAt = 0;
    bool turboAsked = false, orderSeen = false, standstill = false;
    int reserveBefore[5] = {};
    auto battleStarted = std::chrono::steady_clock::now();

    WholeProgram run;
    run.realSecondsLimit = 3600;
    run.onFrame = [&] {
        if (shipList.Empty() && battleState == kBattleRuns) {
            // The menu after a battle: everything of that battle is gone but what nextPlayerShip
            // still reaches; then the next battle.
            if (left == battle && battle > 0 && battle < soak.battles && frame != 0) {
                const LiveRecordCounts live = CountLiveRecords();
                faults.Check(laserList.Empty() && explosionList.Empty(), "lists not cleared",
                             [&] { return Where(battle, frame); });
                faults.Check(live.lasers == 0 && live.explosions == 0, "lasers or particles not freed",
                             [&] { return Where(battle, frame); });
                faults.Check(live.ships == DetachedShipCount() && live.ships == ShipsStillReferredTo(),
                             "ships not freed",
                             [&] { return Where(battle, frame) + ": " + std::to_string(live.ships) + " live"; });
                frame = 0;
                platform::headless::AddScriptEvent({NowMs() + 200, EventKind::KeyDown, vk::Enter});  // "SKIRMISH"
                platform::headless::AddScriptEvent({NowMs() + 250, EventKind::KeyUp, vk::Enter});
            }
            return;
        }
        if (frame == 0) {
            ++battle;
            turboAsked = orderSeen = standstill = false;
            destroyedBefore = lastDestroyedAt = 0;
            for (int t = 1; t <= 4; ++t) reserveBefore[t] = teamReserve[t];
            battleStarted = std::chrono::steady_clock::now();
        }
        ++frame;
        auto where = [&] { return Where(battle, frame); };
        if (!turboAsked) {
            turboAsked = true;
            PressNow(vk::Backspace);
        }

        shipList.ForEach([&](TShip& s) {
            faults.Check(Finite(s.x) && Finite(s.y) && Finite(s.angle) && Finite(s.accel) && Finite(s.speed) &&
                             Finite(s.maxSpeed) && Finite(s.turnAccel) && Finite(s.turnSpeed) &&
                             Finite(s.maxTurnSpeed) && Finite(s.evadeTimer) && Finite(s.pushVX) && Finite(s.pushVY) &&
                             Finite(s.fireDelay) && Finite(s.fireCooldown) && Finite(s.radius) && Finite(s.fadeIn),
                         "ship field not finite", [&] { return where() + " ship " + std::to_string(s.id); });
            faults.Check(s.x >= arenaMinX && s.x <= arenaMaxX && s.y >= arenaMinY && s.y <= arenaMaxY,
                         "ship outside the arena", [&] {
                             return where() + " ship " + std::to_string(s.id) + " at " + std::to_string(s.x) + ", " +
                                    std::to_string(s.y);
                         });
            faults.Check(s.inList && s.hitPoints >= 1, "dead ship in the list",
                         [&] { return where() + " ship " + std::to_string(s.id); });
        });
        laserList.ForEach([&](TLaser& l) {
            faults.Check(Finite(l.x) && Finite(l.y) && Finite(l.angle) && Finite(l.life), "laser field not finite",
                         where);
        });
        explosionList.ForEach([&](TExplosion& p) {
            faults.Check(Finite(p.x) && Finite(p.y) && Finite(p.scale), "particle field not finite", where);
        });
        bool globalsFinite =
            Finite(frameTime) && Finite(cameraX) && Finite(cameraY) && Finite(messageTimer) && Finite(rankingTimer);
        for (float sample : frameSamples) globalsFinite = globalsFinite && Finite(sample);
        for (int t = 1; t <= 4; ++t) globalsFinite = globalsFinite && Finite(teamStrength[t]);
        faults.Check(globalsFinite, "global not finite", where);

        int kills = 0, deaths = 0, tonsKilled = 0, tonsLost = 0;
        for (int t = 1; t <= 4; ++t) {
            faults.Check(teamReserve[t] <= reserveBefore[t] && teamReserve[t] >= 0, "reserve rose",
                         [&] { return where() + " team " + std::to_string(t); });
            reserveBefore[t] = teamReserve[t];
            kills += teamKills[t];
            deaths += teamDeaths[t];
            tonsKilled += teamTonsKilled[t];
            tonsLost += teamTonsLost[t];
        }
        faults.Check(kills == deaths, "kills and deaths differ", where);
        faults.Check(tonsKilled == tonsLost, "tonnes killed and lost differ", where);

        // Every record is in its list or, for a removed ship, kept for what refers to it.
        const LiveRecordCounts live = CountLiveRecords();
        faults.Check(live.ships == shipList.Count() + DetachedShipCount(), "ship record lost track of", where);
        faults.Check(live.lasers == laserList.Count() && live.explosions == explosionList.Count(),
                     "laser or particle record lost track of", where);

        if (kills != destroyedBefore) {
            destroyedBefore = kills;
            lastDestroyedAt = frame;
        }
        if (battleState == kBattleRuns && !standstill && frame - lastDestroyedAt > kStandstillFrames) {
            standstill = true;
            ++stoodStill;
            std::printf("battle %d stands still from frame %d: %zu ships, reserves %d %d %d %d\n", battle,
                        lastDestroyedAt, shipList.Count(), teamReserve[1], teamReserve[2], teamReserve[3],
                        teamReserve[4]);
            PressNow(vk::Escape);
        }

        // Fought to victory (or declared over at a standstill); the closing ranking comes only
        // after the battle is over.
        if (!orderSeen && messageLines[1] == "Battle Order:") {
            orderSeen = true;
            won += standstill ? 0 : 1;
            faults.Check(battleState == kBattleOver, "ranking before victory", where);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - battleStarted;
            std::printf("battle %d: %d frames, %.1f s, %d ships destroyed\n", battle, frame, took.count(), kills);
            left = battle;
            if (battle == soak.battles) PressNow(vk::Escape, 1000);  // held while Enter leaves: the end
            PressNow(vk::Enter);
        }
    };
    const Ending ending = run.Run(script, assets.Folder());

    EXPECT_EQ(ending.status, 0) << ending.errorText;
    EXPECT_EQ(won + stoodStill, soak.battles);
    ::testing::Test::RecordProperty("battles_at_a_standstill", stoodStill);
    EXPECT_EQ(battle, soak.battles);
    faults.Report();

    // The program has ended after clearing the last battle: what is left is what nextPlayerShip
    // reaches, and that goes once nothing refers to it any more.
    EXPECT_TRUE(shipList.Empty() && laserList.Empty() && explosionList.Empty());
    LiveRecordCounts live = CountLiveRecords();
    EXPECT_EQ(live.lasers + live.explosions, 0u);
    EXPECT_EQ(live.ships, ShipsStillReferredTo());
    ResetGameState();
    live = CountLiveRecords();
    EXPECT_EQ(live.ships + live.lasers + live.explosions, 0u);
}

// Three battles of squadrons of 50 with 5 in reserve: quick enough for every build.
TEST(SoakTest, ThreeBattlesOfTheLargestSquadrons) { Soak({4, 0, 3}); }

// Three of the largest battles, squadrons of 50 with 100 in reserve: minutes long, so ctest runs
// it on its own as soak_three_largest_battles, labelled soak and long (see tests/CMakeLists.txt).
TEST(SoakTest, DISABLED_ThreeLargestBattles) { Soak({4, 4, 3}); }

}  // namespace
