// Damage smoke, laser hits and the destruction of a ship with its statistics and milestones.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/laser_grid.h"
#include "game/records.h"
#include "game/observer.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace {

constexpr float kSmokeScaleStep = 0.02f;
constexpr int kSmokeIntervalMs = 5000;
constexpr double kMaxEvasionPerHit = 1750;
constexpr float kHitScaleLow = 0.15f, kHitScaleHigh = 0.3f;
constexpr float kHitSpreadFactor = 0.25f;
constexpr float kStrengthBase = 10.0f;
constexpr float kBurstScaleLow = 0.05f, kBurstScaleHigh = 0.1f;
constexpr float kBangRateHitPoints = 15.0f;

constexpr std::array<int, 16> kMilestones = {10,   25,    50,    100,   250,    500,    1000,   2500,
                                             5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000};

// Kept between messages, so that posting one allocates nothing once they have grown.
std::string postedFirstLine;
std::string postedSecondLine;

void PostForTeam(int team, std::string_view before, int milestone, std::string_view after, bool milestoneOnFirstLine)
{
    SetTeamName(team);
    char digits[12];
    const std::string_view number(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, milestone).ptr - digits));
    postedFirstLine.assign(teamNameText).append(before);
    postedSecondLine.clear();
    std::string& numberLine = milestoneOnFirstLine ? postedFirstLine : postedSecondLine;
    numberLine.append(number).append(after);
    ShowMessage(postedFirstLine, postedSecondLine);
}

// Counters that grow by one: each milestone is met exactly once.
void AnnounceKills(int team)
{
    for (int m : kMilestones) {
        if (teamKills[team] == m) PostForTeam(team, " team achieves ", m, " kills.", true);
    }
}

void AnnounceDeaths(int team)
{
    for (int m : kMilestones) {
        if (teamDeaths[team] == m) PostForTeam(team, " has suffered", m, " casualties.", false);
    }
}

// Tonnage grows in jumps: the mark remembers the highest milestone passed so far.
void AnnounceTonnage(int team, int tons, int& mark, const char* firstLine, const char* secondLine)
{
    for (int m : kMilestones) {
        if (m > mark && tons >= m) {
            mark = m;
            PostForTeam(team, firstLine, m, secondLine, false);
        }
    }
}

int AddTonnage(int tons, float radius) { return static_cast<int>(tons + double(radius)); }

void DestroyShip(TShip& victim, const TShip& firer, float hitX, float hitY)
{
    const int killerTeam = firer.team;
    const int victimTeam = victim.team;
    const bool playerKill = firer.controller == kSteeredByPlayer;
    const bool playerDeath = victim.controller == kSteeredByPlayer;

    teamStrength[killerTeam] =
        static_cast<float>(teamStrength[killerTeam] + (double(victim.radius) - double(kStrengthBase)));

    if (playerKill) ++playerKills;
    ++teamKills[killerTeam];
    AnnounceKills(killerTeam);

    if (playerDeath) ++playerDeaths;
    ++teamDeaths[victimTeam];
    AnnounceDeaths(victimTeam);

    if (playerKill) playerTonsKilled = AddTonnage(playerTonsKilled, victim.radius);
    teamTonsKilled[killerTeam] = AddTonnage(teamTonsKilled[killerTeam], victim.radius);
    AnnounceTonnage(killerTeam, teamTonsKilled[killerTeam], teamTonsKilledMark[killerTeam], " has destroyed over",
                    " tonnes of enemy ships.");

    if (playerDeath) playerTonsLost = AddTonnage(playerTonsLost, victim.radius);
    teamTonsLost[victimTeam] = AddTonnage(teamTonsLost[victimTeam], victim.radius);
    AnnounceTonnage(victimTeam, teamTonsLost[victimTeam], teamTonsLostMark[victimTeam], " has lost over",
                    " tonnes of shipping.");

    const int burst = static_cast<int>(victim.radius / double(2.0f));
    for (int i = 0; i < burst; ++i) {
        const double scale = platform::RandomReal(double(victim.radius) * double(kBurstScaleLow),
                                                  double(victim.radius) * double(kBurstScaleHigh));
        SpawnExplosion(hitX, hitY, static_cast<float>(scale), victim.radius);
    }

    RemoveShip(&victim);

    const int channel = PlayLoudSoundAt(static_cast<int>(hitX), static_cast<int>(hitY), bangSound);
    if (channel != 0) {
        // Ships with more hit points sound deeper.
        const float rate = static_cast<float>(double(kBangRateHitPoints) / victim.maxHitPoints);
        platform::SetChannelRate(channel, rate);
        NoteChannelRate({channel, rate});
    }
}

}  // namespace

void UpdateDamageSmoke(TShip& ship)
{
    if (ship.hitPoints >= ship.maxHitPoints || ship.hitPoints <= 0) return;
    ship.smokeTimer = static_cast<int>(ship.smokeTimer - double(frameTime));
    if (ship.smokeTimer >= 0) return;

    // Bigger puffs, more often, as the hit points fall.
    const float scale = static_cast<float>((ship.maxHitPoints / ship.hitPoints) * double(kSmokeScaleStep));
    SpawnExplosion(ship.x, ship.y, scale, 0.0f);
    ship.smokeTimer = static_cast<int>(std::int64_t{ship.hitPoints} * kSmokeIntervalMs / ship.maxHitPoints);
}

void UpdateLaserHits(TShip& ship)
{
    const double radius = ship.radius;
    bool destroyed = false;
    // True when the laser hit the ship and was removed.
    auto hit = [&](TLaser& laser) {
        if (destroyed) return false;
        // Both tests only skip, so the cheap one goes first. The box test has a margin, so
        // that the exact test decides every near case.
        const double dx = double(laser.x) - ship.x;
        const double dy = double(laser.y) - ship.y;
        if (std::fabs(dx) > radius + 1 || std::fabs(dy) > radius + 1) return false;
        if (std::sqrt(dx * dx + dy * dy) > radius) return false;
        const TShip& firer = *laser.owner;
        if (firer.team == ship.team) return false;  // lasers pass through their own team

        const float hitX = laser.x;
        const float hitY = laser.y;
        ship.evadeTimer = static_cast<float>(ship.evadeTimer + platform::RandomReal(0.0, kMaxEvasionPerHit));
        ship.retargetTimer = 0;
        const double scale = platform::RandomReal(double(kHitScaleLow), double(kHitScaleHigh));
        SpawnExplosion(hitX, hitY, static_cast<float>(scale), static_cast<float>(radius * double(kHitSpreadFactor)));
        RemoveLaser(&laser);
        ship.hitPoints -= 1;

        if (ship.hitPoints >= 1) {
            const int sound = impactSounds[platform::RandomInt(0, 4)];
            PlaySoundAt(static_cast<int>(hitX), static_cast<int>(hitY), sound);
            return true;
        }
        DestroyShip(ship, firer, hitX, hitY);
        destroyed = true;
        return true;
    };
    // In the ship pass the grid offers only the lasers near the ship, in list order.
    if (LaserGridCovers(ship.x, ship.y, radius + 1)) {
        ForEachNearbyLaser(ship.x, ship.y, radius + 1, hit);
    } else {
        laserList.ForEach([&](TLaser& laser) { hit(laser); });
    }
}
