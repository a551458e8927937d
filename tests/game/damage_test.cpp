/*
 * Exercises the damage side of a battle: UpdateLaserHits resolving lasers against one ship,
 * UpdateDamageSmoke, and the bookkeeping when a ship is destroyed. That bookkeeping covers
 * tallies, strength, milestone messages, burst particles and the explosion sound, and a full duel
 * runs the update functions in turn. The fixture builds ships and lasers by hand in 16 ms frames,
 * and StartOver resets the game state between table rows so counts do not carry over. Tests of
 * random draws reseed the generator, replay the expected draws and compare the generator state
 * afterwards.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "tests/game/game_test.h"

namespace {

class DamageTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        frameTime = 16;
    }

    // A fresh battle state for the next case of a table.
    void StartOver()
    {
        ResetGameState();
        BuildTrigTables();
        FitViewToDisplay();
        frameTime = 16;
    }

    TShip* AddTarget(int team, float x, float y, float radius, int hitPoints, int maxHitPoints = 20)
    {
        TShip* ship = AddShip(team, x, y);
        ship->radius = radius;
        ship->hitPoints = hitPoints;
        ship->maxHitPoints = maxHitPoints;
        return ship;
    }

    // Only owner and position are set; everything else stays as NewLaser leaves it.
    TLaser* AddLaser(TShip* owner, float x, float y)
    {
        TLaser* laser = NewLaser();
        laser->owner = owner;
        laser->x = x;
        laser->y = y;
        laserList.Append(laser);
        return laser;
    }

    // The ship pass as far as hits go.
    void RunHitPass()
    {
        shipList.ForEach([](TShip& ship) { UpdateLaserHits(ship); });
    }

    // A destruction of a victim of the given radius by a ship of the given team.
    void Destroy(int killerTeam, int victimTeam, float radius)
    {
        TShip* killer = AddTarget(killerTeam, 100, 100, 10, 10);
        TShip* victim = AddTarget(victimTeam, 400, 300, radius, 1);
        AddLaser(killer, 400, 300);
        UpdateLaserHits(*victim);
        ASSERT_FALSE(victim->inList);
    }
};

TEST_F(DamageTest, LaserOfTheShipsOwnTeamPassesThroughAndHitsAnEnemyLater)
{
    TShip* friendly = AddTarget(1, 400, 300, 10, 5);
    TShip* enemy = AddTarget(2, 402, 300, 10, 5);
    TShip* shooter = AddTarget(1, 100, 100, 10, 5);
    TLaser* laser = AddLaser(shooter, 400, 300);

    // The laser's owner shares the ship's team, so it passes through: no damage, no particle.
    UpdateLaserHits(*friendly);
    EXPECT_TRUE(laserList.Contains(laser));
    EXPECT_EQ(friendly->hitPoints, 5);
    EXPECT_TRUE(explosionList.Empty());

    // The enemy 2 px away contains the laser, takes one point, and the laser is removed.
    UpdateLaserHits(*enemy);
    EXPECT_TRUE(laserList.Empty());
    EXPECT_EQ(enemy->hitPoints, 4);
}

TEST_F(DamageTest, LaserHitsWithinTheRadiusIncludingItsEdge)
{
    struct Case {
        float laserX, laserY;
        bool hit;
    };
    // Radius 10 around (400, 300): x 410 lies exactly on the edge and hits, while 410.001 lies
    // just outside.
    const Case cases[] = {
        {410, 300, true},      {410.001f, 300, false}, {406, 308, true},  // 6-8-10 triangle
        {406, 308.01f, false}, {400, 289.999f, false}, {400, 300, true},
    };
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.laserX << ", " << c.laserY);
        TShip* ship = AddTarget(1, 400, 300, 10, 5);
        AddLaser(shooter, c.laserX, c.laserY);
        UpdateLaserHits(*ship);
        EXPECT_EQ(ship->hitPoints, c.hit ? 4 : 5);
        EXPECT_EQ(laserList.Empty(), c.hit);
        laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
        RemoveShip(ship);
    }
}

TEST_F(DamageTest, TwoHitsInOneFrameAreEachResolved)
{
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    TShip* ship = AddTarget(1, 400, 300, 10, 3);
    // A hit clears retargetTimer, so 3000 shows the reset to 0 that makes the next AI call search.
    ship->retargetTimer = 3000;
    AddLaser(shooter, 401, 300);
    AddLaser(shooter, 399, 301);

    UpdateLaserHits(*ship);
    // Both lasers land in the same call: 3 - 2 = 1, two particles, both lasers gone and evasion
    // started.
    EXPECT_EQ(ship->hitPoints, 1);
    EXPECT_TRUE(ship->inList);
    EXPECT_TRUE(laserList.Empty());
    EXPECT_EQ(explosionList.Count(), 2u);
    EXPECT_EQ(ship->retargetTimer, 0);
    EXPECT_GT(ship->evadeTimer, 0);
}

TEST_F(DamageTest, LastHitPointDestroysAndLeavesTheNextLaserUntouched)
{
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    TShip* ship = AddTarget(1, 400, 300, 10, 1);
    AddLaser(shooter, 401, 300);
    TLaser* second = AddLaser(shooter, 399, 301);

    // The first laser takes the last point and destroys the ship; the second is neither removed
    // nor moved.
    UpdateLaserHits(*ship);
    EXPECT_FALSE(ship->inList);
    EXPECT_EQ(ship->hitPoints, 0);
    ASSERT_EQ(laserList.Count(), 1u);
    EXPECT_EQ(laserList.First(), second);
    EXPECT_EQ(second->x, 399.0f);
    EXPECT_EQ(second->y, 301.0f);
}

TEST_F(DamageTest, LaserInsideTwoOverlappingShipsHitsTheFirstInTheList)
{
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    TShip* first = AddTarget(1, 400, 300, 10, 5);
    // A third team, so the team 2 laser could hit either ship; both contain (401, 300).
    TShip* second = AddTarget(3, 402, 300, 10, 5);
    AddLaser(shooter, 401, 300);

    RunHitPass();
    EXPECT_EQ(first->hitPoints, 4);
    EXPECT_EQ(second->hitPoints, 5);
}

TEST_F(DamageTest, HitDrawsEvasionThenParticleScaleThenParticleThenImpactSound)
{
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    TShip* ship = AddTarget(1, 400, 300, 12, 5);
    ship->evadeTimer = 100;
    AddLaser(shooter, 400, 300);

    // Replays a hit's draws in order: evasion time, particle scale, three particle reals, then an
    // integer from 0 to 4.
    platform::SeedRandom(13579);
    const double evasion = platform::RandomReal(0, 1750);
    // Bounds are the float values widened to double, so the replayed scale matches the stored
    // float exactly.
    const double scale = platform::RandomReal(double(0.15f), double(0.3f));
    platform::RandomReal(0, 1);  // the particle's x offset, y offset, rotation
    platform::RandomReal(0, 1);
    platform::RandomReal(0, 1);
    platform::RandomInt(0, 4);
    const auto afterHit = platform::RandomSeed();

    platform::SeedRandom(13579);
    UpdateLaserHits(*ship);
    // The draw is added to the running 100, not put in its place.
    EXPECT_EQ(ship->evadeTimer, static_cast<float>(100 + evasion));
    ASSERT_EQ(explosionList.Count(), 1u);
    EXPECT_EQ(explosionList.First()->scale, static_cast<float>(scale));
    EXPECT_EQ(platform::RandomSeed(), afterHit);
}

TEST_F(DamageTest, HitOutOfSightMakesNoParticleAndDrawsNoParticleNumbers)
{
    TShip* shooter = AddTarget(2, 100, 100, 10, 5);
    TShip* ship = AddTarget(1, 1500, 1300, 12, 5);
    AddLaser(shooter, 1500, 1300);

    // Off screen the replay skips the three particle reals: evasion, scale and the integer are
    // still drawn.
    platform::SeedRandom(2468);
    platform::RandomReal(0, 1750);
    platform::RandomReal(0.15, 0.3);
    platform::RandomInt(0, 4);
    const auto afterHit = platform::RandomSeed();

    platform::SeedRandom(2468);
    UpdateLaserHits(*ship);
    EXPECT_EQ(ship->hitPoints, 4);
    EXPECT_TRUE(explosionList.Empty());
    EXPECT_EQ(platform::RandomSeed(), afterHit);
}

TEST_F(DamageTest, DamagedShipSmokesMoreOftenAndLargerAsItsHitPointsFall)
{
    struct Case {
        int hitPoints, maxHitPoints;
        float scale;
        int interval;
        bool pushesItself;
    };
    // The rows fit a scale of 0.02 times the whole part of max / hp (20 / 3 gives 6) and an
    // interval of 5000 * hp / max truncated (5000 / 30 gives 166).
    const Case cases[] = {
        {10, 20, static_cast<float>(2 * double(0.02f)), 2500, false},
        {3, 20, static_cast<float>(6 * double(0.02f)), 750, false},
        {1, 30, static_cast<float>(30 * double(0.02f)), 166, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " of " << c.maxHitPoints);
        TShip* ship = AddTarget(1, 400, 300, 10, c.hitPoints, c.maxHitPoints);
        UpdateDamageSmoke(*ship);
        ASSERT_EQ(explosionList.Count(), 1u);
        EXPECT_EQ(explosionList.First()->scale, c.scale);
        EXPECT_EQ(explosionList.First()->x, 400.0f);
        EXPECT_EQ(ship->smokeTimer, c.interval);
        // Only the row at 1 of 30 expects the smoke to push the ship, with pushVY above 0.
        EXPECT_EQ(ship->pushVY > 0, c.pushesItself);

        // A timer set to the interval only counts down by 16 and adds no particle.
        ship->smokeTimer = c.interval;
        UpdateDamageSmoke(*ship);
        EXPECT_EQ(ship->smokeTimer, c.interval - 16);
        EXPECT_EQ(explosionList.Count(), 1u);

        explosionList.ForEach([](TExplosion& particle) { RemoveExplosion(&particle); });
        RemoveShip(ship);
    }
}

TEST_F(DamageTest, UndamagedShipNeverSmokes)
{
    TShip* ship = AddTarget(1, 400, 300, 10, 20, 20);
    // A full-health ship neither smokes nor counts down, even with a timer below zero.
    ship->smokeTimer = -5;
    UpdateDamageSmoke(*ship);
    EXPECT_TRUE(explosionList.Empty());
    EXPECT_EQ(ship->smokeTimer, -5);
}

TEST_F(DamageTest, SmokeTimerTruncatesTowardZeroBeforeTheTest)
{
    TShip* ship = AddTarget(1, 400, 300, 10, 10, 20);
    ship->smokeTimer = 10;
    frameTime = 10.5f;
    // 10 - 10.5 = -0.5 is stored as 0, which gives no smoke; the next call reaches -10 and smokes,
    // restarting at 2500.
    UpdateDamageSmoke(*ship);
    EXPECT_EQ(ship->smokeTimer, 0);
    EXPECT_TRUE(explosionList.Empty());
    UpdateDamageSmoke(*ship);
    EXPECT_EQ(explosionList.Count(), 1u);
    EXPECT_EQ(ship->smokeTimer, 2500);
}

TEST_F(DamageTest, SmokeIntervalHoldsForShipsWithVeryManyHitPoints)
{
    // 5000 * 900000 does not fit a 32-bit int, yet the interval must still be 5000 * 0.9 = 4500.
    TShip* ship = AddTarget(1, 400, 300, 10, 900000, 1000000);
    UpdateDamageSmoke(*ship);
    EXPECT_EQ(ship->smokeTimer, 4500);
}

TEST_F(DamageTest, DestructionCountsTonnageStrengthAndBurstByRadius)
{
    struct Case {
        float radius;
        int tons;
        float strengthGain;
        std::size_t burst;
    };
    // The rows fit tons = radius truncated, strength gain = radius - 10, and burst = radius / 2
    // truncated: 17.5 gives 17, 7.5 and 8, while 1.5 gives a loss of 8.5.
    const Case cases[] = {{17.5f, 17, 7.5f, 8}, {10, 10, 0, 5}, {1.5f, 1, -8.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        StartOver();
        teamStrength.fill(5);
        Destroy(2, 3, c.radius);
        EXPECT_EQ(teamStrength[2], 5 + c.strengthGain);
        EXPECT_EQ(teamTonsKilled[2], c.tons);
        EXPECT_EQ(teamTonsLost[3], c.tons);
        EXPECT_EQ(teamKills[2], 1);
        EXPECT_EQ(teamDeaths[3], 1);
        EXPECT_EQ(explosionList.Count(), 1 + c.burst);  // the hit's particle and the burst
        // The victim's team keeps its strength of 5.
        EXPECT_EQ(teamStrength[3], 5.0f);
    }
}

TEST_F(DamageTest, OneDestructionPassingSeveralTonnageMilestonesPostsOnlyTheFirst)
{
    teamTonsKilled[1] = 40;
    teamTonsKilledMark[1] = 25;
    // 40 + 64 = 104 passes both 50 and 100: the mark moves to 100 but the message names 50, and
    // team 3's lost mark reaches 50.
    Destroy(1, 3, 64);
    EXPECT_EQ(teamTonsKilled[1], 104);
    EXPECT_EQ(teamTonsKilledMark[1], 100);
    EXPECT_EQ(teamTonsLostMark[3], 50);
    EXPECT_EQ(messageLines[1], "White has destroyed over");
    EXPECT_EQ(messageLines[2], "50 tonnes of enemy ships.");
}

TEST_F(DamageTest, MilestoneMessagesNameTheRightTeam)
{
    struct Case {
        const char* name;
        void (*prepare)();
        int killerTeam, victimTeam;
        float radius;
        const char* line1;
        const char* line2;
    };
    // Teams 1 to 4 are named White, Red, Green and Blue in the messages.
    const Case cases[] = {
        {"kills", [] { teamKills[2] = 9; }, 2, 4, 5, "Red team achieves 10 kills.", ""},
        {"deaths", [] { teamDeaths[3] = 24; }, 2, 3, 5, "Green has suffered", "25 casualties."},
        {"tonnage destroyed", [] { teamTonsKilledMark[4] = 10; }, 4, 1, 30, "Blue has destroyed over",
         "25 tonnes of enemy ships."},
        {"tonnage lost",
         [] {
             // 995 + 5 tons from the radius 5.5 victim makes 1000, past the mark of 500.
             teamTonsLost[4] = 995;
             teamTonsLostMark[4] = 500;
         },
         1, 4, 5.5f, "Blue has lost over", "1000 tonnes of shipping."},
        {"kills before tonnage", [] { teamKills[1] = 49; }, 1, 2, 12, "White team achieves 50 kills.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        // The large marks keep tonnage milestones quiet except where a row lowers a mark itself.
        teamTonsKilledMark.fill(1000000);
        teamTonsLostMark.fill(1000000);
        c.prepare();
        Destroy(c.killerTeam, c.victimTeam, c.radius);
        EXPECT_EQ(messageLines[1], c.line1);
        EXPECT_EQ(messageLines[2], c.line2);
    }
}

TEST_F(DamageTest, MilestoneLostToAShowingMessageIsNotRetried)
{
    teamTonsKilledMark.fill(1000000);
    teamTonsLostMark.fill(1000000);
    teamKills[2] = 9;
    messageTimer = 500;
    messageLines[1] = "Something else";
    // The tenth kill comes while another message shows (messageTimer 500), so its lines stay.
    Destroy(2, 1, 5);
    EXPECT_EQ(teamKills[2], 10);
    EXPECT_EQ(messageLines[1], "Something else");

    messageTimer = 0;
    // The eleventh kill posts nothing: the missed milestone is not tried again.
    Destroy(2, 1, 5);
    EXPECT_EQ(teamKills[2], 11);
    EXPECT_EQ(messageTimer, 0);
}

TEST_F(DamageTest, PlayerKillsAndDeathsGoByTheControllerAtTheMomentOfTheHit)
{
    struct Case {
        const char* name;
        int firerController;
        bool firerDestroyed;
        int victimController;
        int kills, deaths;
    };
    const Case cases[] = {
        {"player fires", kSteeredByPlayer, false, kSteeredByComputer, 1, 0},
        {"player's ship destroyed before its laser lands", kSteeredByPlayer, true, kSteeredByComputer, 1, 0},
        {"fired by the player, landed in turbo mode", kSteeredByComputer, false, kSteeredByComputer, 0, 0},
        {"player's ship destroyed", kSteeredByComputer, false, kSteeredByPlayer, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        TShip* firer = AddTarget(1, 100, 100, 10, 5);
        // Radius 12.75 makes the victim worth 12 tons, hence the 12 times kills and deaths below.
        TShip* victim = AddTarget(c.victimController == kSteeredByPlayer ? 1 : 2, 400, 300, 12.75f, 1);
        // A player's victim is of team 1, so the firer moves to team 3 to remain an enemy.
        if (c.victimController == kSteeredByPlayer) firer->team = 3;
        victim->controller = c.victimController;
        AddLaser(firer, 400, 300);
        // The controller is changed after the laser exists, so only its value when the laser lands
        // decides the player's tallies; in the second row the firer is removed and still credited.
        firer->controller = c.firerController;
        if (c.firerDestroyed) RemoveShip(firer);

        UpdateLaserHits(*victim);
        EXPECT_EQ(playerKills, c.kills);
        EXPECT_EQ(playerTonsKilled, 12 * c.kills);
        EXPECT_EQ(playerDeaths, c.deaths);
        EXPECT_EQ(playerTonsLost, 12 * c.deaths);
        EXPECT_EQ(teamKills[firer->team], 1);
    }
}

// The whole road of a laser: two computer-steered ships fight until one is destroyed.
TEST_F(DamageTest, DuelEndsWithOneShipDestroyedCountedAndTheBattleOver)
{
    // Radius 15 makes each fighter worth 15 tons; the cooler speeds and turn rates set the pace of
    // the duel.
    auto addFighter = [this](int team, float x, float y, int hitPoints) {
        TShip* ship = AddTarget(team, x, y, 15, hitPoints, hitPoints);
        ship->accel = 0.0004f;
        ship->maxSpeed = 0.2f;
        ship->turnAccel = 0.01f;
        ship->maxTurnSpeed = 0.2f;
        ship->fireDelay = 400;
        return ship;
    };
    TShip* white = addFighter(1, 300, 300, 6);
    TShip* red = addFighter(2, 500, 300, 3);

    int frames = 0;
    // Each pass runs the update functions in this order, ending when a ship is gone or after 10000
    // passes.
    while (shipList.Count() == 2 && frames < 10000) {
        ++frames;
        shipList.ForEach([](TShip& ship) { ControlAIShip(ship, shipList); });
        UpdateLasers();
        shipList.ForEach([](TShip& ship) { UpdateShip(ship); });
        UpdateExplosions();
        UpdateReinforcements();
    }
    ASSERT_EQ(shipList.Count(), 1u);
    const TShip* winner = shipList.First();
    const TShip* loser = winner == white ? red : white;
    EXPECT_LT(winner->hitPoints, winner->maxHitPoints);  // it took hits and smokes
    EXPECT_EQ(teamKills[winner->team], 1);
    EXPECT_EQ(teamDeaths[loser->team], 1);
    EXPECT_EQ(teamTonsKilled[winner->team], 15);
    EXPECT_EQ(teamTonsLost[loser->team], 15);
    EXPECT_EQ(teamStrength[winner->team], 5.0f);
    EXPECT_EQ(battleState, kBattleRuns);  // the loser was still counted in the frame of its end

    // One more ship pass and UpdateReinforcements register the loss and end the battle.
    shipList.ForEach([](TShip& ship) { UpdateShip(ship); });
    UpdateReinforcements();
    EXPECT_EQ(battleState, kBattleOver);
}

// A WAV of 44.1 kHz mono 16-bit samples, all at one level.
std::vector<std::uint8_t> SteadyWav(int samples, std::int16_t level)
{
    // Both writers emit little-endian bytes, low byte first, as WAV requires.
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Two bytes per 16-bit mono sample.
    const std::uint32_t dataBytes = 2u * samples;
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the 36 header bytes after this field plus the data.
    put32(wav, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, 44100);
    // Byte rate 44100 * 2, block size 2 bytes, 16 bits per sample.
    put32(wav, 44100 * 2);
    put16(wav, 2);
    put16(wav, 16);
    for (char c : std::string("data")) wav.push_back(static_cast<std::uint8_t>(c));
    put32(wav, dataBytes);
    for (int i = 0; i < samples; ++i) put16(wav, static_cast<std::uint16_t>(level));
    return wav;
}

TEST_F(DamageTest, ExplosionSoundOfAShipWithMoreHitPointsPlaysSlower)
{
    struct Case {
        int maxHitPoints;
        int heardFrames;  // 100 ms of sound at 15 / maxHitPoints
    };
    // 4410 samples last 100 ms at 44.1 kHz; at a rate of 15 / 30 the sound lasts twice as long,
    // 8820 frames.
    for (const Case c : {Case{15, 4410}, Case{30, 8820}, Case{10, 2940}}) {
        SCOPED_TRACE(c.maxHitPoints);
        // The platform is restarted with audio capture for each row, so the captured audio holds
        // only that row's sound.
        platform::headless::Shutdown();
        platform::headless::Options options;
        options.captureAudio = true;
        platform::headless::Use(options);
        platform::OpenDisplay(800, 600, 16, 60);
        const std::vector<std::uint8_t> wav = SteadyWav(4410, 8000);
        bangSound = platform::LoadSoundFromMemory(wav);
        ASSERT_NE(bangSound, 0);

        TShip* killer = AddTarget(2, 100, 100, 10, 10);
        TShip* victim = AddTarget(1, 400, 300, 4, 1, c.maxHitPoints);
        AddLaser(killer, 400, 300);
        UpdateLaserHits(*victim);
        ASSERT_FALSE(victim->inList);
        // Half a second outlasts the slowest row's 200 ms.
        platform::headless::AdvanceMicros(500000);

        const std::vector<std::int16_t>& audio = platform::headless::CapturedAudio();
        int heard = 0;
        // Values are read two at a time, and a frame counts as heard when its first value is not
        // zero.
        for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
            if (audio[i] != 0) ++heard;
        }
        EXPECT_NEAR(heard, c.heardFrames, 3);
    }
}

}  // namespace
