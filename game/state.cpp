/*
 * Defines the globals declared in state.h, grouped by how long their values last, each group
 * followed by a reset function that writes back the same values as its initialisers.
 * ResetGameState runs every group's reset plus record removal, id restart and kept-image release,
 * with the carried values cleared before the records are removed.
 */
#include "game/state.h"

#include "game/kept_images.h"
#include "game/records.h"

// ---- Set once at start-up.

std::array<int, 92> shipImages{};
int laserImage = 0;
std::array<int, 25> explosionFrames{};
int dialogueImage = 0;
int laserSound = 0;
std::array<int, 5> impactSounds{};
int bangSound = 0;
int musicSound = 0;

// There are 361 entries so that whole degrees 0 to 360 inclusive each have a slot; BuildTrigTables
// fills them.
std::array<float, 361> cosTable{};
std::array<float, 361> sinTable{};

// FitViewToDisplay sets the maxima and the cull and centre values from the display size; the
// minima stay 0.
int arenaMinX = 0, arenaMinY = 0, arenaMaxX = 0, arenaMaxY = 0;
int cullLeft = 0, cullRight = 0, cullTop = 0, cullBottom = 0;
int screenCenterX = 0, screenCenterY = 0;

void ResetStartUpValues()
{
    shipImages.fill(0);
    laserImage = 0;
    explosionFrames.fill(0);
    dialogueImage = 0;
    laserSound = 0;
    impactSounds.fill(0);
    bangSound = 0;
    musicSound = 0;

    cosTable.fill(0);
    sinTable.fill(0);

    arenaMinX = arenaMinY = arenaMaxX = arenaMaxY = 0;
    cullLeft = cullRight = cullTop = cullBottom = 0;
    screenCenterX = screenCenterY = 0;
}

// ---- Chosen at each visit of the title menu.

int squadronSize = 5;
int reinforcements = 5;
int backgroundQuality = 0;
int musicOn = 1;

void ResetSettings()
{
    squadronSize = 5;
    reinforcements = 5;
    backgroundQuality = 0;
    musicOn = 1;
}

// ---- Per battle: the records.

TShipList shipList;
TLaserList laserList;
TExplosionList explosionList;

void RemoveAllRecords()
{
    // A pass may remove the record it has just delivered.
    shipList.ForEach([](TShip& ship) { RemoveShip(&ship); });
    // Lasers and explosions are removed after the ships, each list by its own pass.
    laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
    explosionList.ForEach([](TExplosion& particle) { RemoveExplosion(&particle); });
    // ReclaimShips runs only after all three lists are emptied, so it sees every ship removed in
    // this call.
    ReclaimShips();
}

// ---- Per battle: the team arrays.

TeamArray<int> teamAlive{};
TeamArray<float> teamStrength{};
TeamArray<int> teamReserve{};
TeamArray<int> teamKills{};
TeamArray<int> teamDeaths{};
TeamArray<int> teamTonsKilled{};
TeamArray<int> teamTonsKilledMark{};
TeamArray<int> teamTonsLost{};
TeamArray<int> teamTonsLostMark{};

// The int arrays share one loop over pointers. teamStrength is a float array, so its pointer has a
// different type and cannot join the same braced list.
void ResetTeamArrays()
{
    for (auto* team : {&teamAlive, &teamReserve, &teamKills, &teamDeaths, &teamTonsKilled, &teamTonsKilledMark,
                       &teamTonsLost, &teamTonsLostMark}) {
        team->fill(0);
    }
    teamStrength.fill(0);
}

// ---- Per battle: the battle flags and the player's counters.

int battleState = kBattleRuns;
int turboMode = 0;
int playerKills = 0;
int playerDeaths = 0;
int playerTonsKilled = 0;
int playerTonsLost = 0;

void ResetBattleCounters()
{
    // The battle is put back to running, which ClosingPromptDue reads.
    battleState = kBattleRuns;
    turboMode = 0;
    playerKills = 0;
    playerDeaths = 0;
    playerTonsKilled = 0;
    playerTonsLost = 0;
}

// ---- Per battle from its set-up.

int backdropImage = 0;
std::array<float, 5> frameSamples{};
float frameTime = 0;
std::int64_t lastFrameClock = 0;
std::array<std::string, 3> messageLines;
float messageTimer = 0;

void ResetBattleSetUpValues()
{
    backdropImage = 0;
    frameSamples.fill(0);
    frameTime = 0;
    lastFrameClock = 0;
    // Every line of the message panel becomes an empty string rather than being removed; the array
    // keeps three lines.
    messageLines.fill("");
    messageTimer = 0;
}

// ---- Never reset.

int playerAlive = 0;
int totalAlive = 0;
TShip* nextPlayerShip = nullptr;
float cameraX = 0, cameraY = 0;
float rankingTimer = 0;
std::string teamNameText;
int musicChannel = 0;

// Only ResetGameState calls this; ClearBattle leaves these values for the next battle.
void ResetCarriedValues()
{
    playerAlive = 0;
    totalAlive = 0;
    nextPlayerShip = nullptr;
    cameraX = cameraY = 0;
    rankingTimer = 0;
    teamNameText.clear();
    musicChannel = 0;
}

void ResetGameState()
{
    ResetCarriedValues();  // first: nextPlayerShip no longer keeps a removed ship
    RemoveAllRecords();
    // Ids restart only after every record has been removed, so no live record keeps an id from the
    // old sequence.
    RestartRecordIds();
    ForgetKeptImages();

    ResetStartUpValues();
    ResetSettings();
    // The team arrays are reset here as well, since no battle start follows to reset them.
    ResetTeamArrays();
    ResetBattleCounters();
    ResetBattleSetUpValues();
}
