#include "game/state.h"

#include "game/kept_images.h"
#include "game/records.h"

int squadronSize = 5;
int reinforcements = 5;
int backgroundQuality = 0;
int musicOn = 1;

std::array<int, 92> shipImages{};
int laserImage = 0;
std::array<int, 25> explosionFrames{};
int dialogueImage = 0;
int backdropImage = 0;
int laserSound = 0;
std::array<int, 5> impactSounds{};
int bangSound = 0;
int musicSound = 0;
int musicChannel = 0;

TShipList shipList;
TLaserList laserList;
TExplosionList explosionList;

TeamArray<int> teamAlive{};
TeamArray<float> teamStrength{};
TeamArray<int> teamReserve{};
TeamArray<int> teamKills{};
TeamArray<int> teamDeaths{};
TeamArray<int> teamTonsKilled{};
TeamArray<int> teamTonsKilledMark{};
TeamArray<int> teamTonsLost{};
TeamArray<int> teamTonsLostMark{};

int battleState = 0;
int turboMode = 0;
int playerAlive = 0;
int totalAlive = 0;
TShip* nextPlayerShip = nullptr;
int playerKills = 0;
int playerDeaths = 0;
int playerTonsKilled = 0;
int playerTonsLost = 0;

std::array<float, 5> frameSamples{};
float frameTime = 0;
std::int64_t lastFrameClock = 0;

std::array<float, 361> cosTable{};
std::array<float, 361> sinTable{};

int arenaMinX = 0, arenaMinY = 0, arenaMaxX = 0, arenaMaxY = 0;
int cullLeft = 0, cullRight = 0, cullTop = 0, cullBottom = 0;
int screenCenterX = 0, screenCenterY = 0;
float cameraX = 0, cameraY = 0;

std::array<std::string, 3> messageLines;
std::string teamNameText;
float messageTimer = 0;
float rankingTimer = 0;

void ResetGameState()
{
    // A pass may remove the record it has just delivered.
    shipList.ForEach([](TShip& ship) { RemoveShip(&ship); });
    laserList.ForEach([](TLaser& laser) { RemoveLaser(&laser); });
    explosionList.ForEach([](TExplosion& particle) { RemoveExplosion(&particle); });
    nextPlayerShip = nullptr;
    ReclaimShips();
    RestartRecordIds();
    ForgetKeptImages();

    squadronSize = 5;
    reinforcements = 5;
    backgroundQuality = 0;
    musicOn = 1;

    shipImages.fill(0);
    laserImage = 0;
    explosionFrames.fill(0);
    dialogueImage = 0;
    backdropImage = 0;
    laserSound = 0;
    impactSounds.fill(0);
    bangSound = 0;
    musicSound = 0;
    musicChannel = 0;

    for (auto* team : {&teamAlive, &teamReserve, &teamKills, &teamDeaths, &teamTonsKilled,
                       &teamTonsKilledMark, &teamTonsLost, &teamTonsLostMark}) {
        team->fill(0);
    }
    teamStrength.fill(0);

    battleState = 0;
    turboMode = 0;
    playerAlive = 0;
    totalAlive = 0;
    playerKills = 0;
    playerDeaths = 0;
    playerTonsKilled = 0;
    playerTonsLost = 0;

    frameSamples.fill(0);
    frameTime = 0;
    lastFrameClock = 0;

    cosTable.fill(0);
    sinTable.fill(0);

    arenaMinX = arenaMinY = arenaMaxX = arenaMaxY = 0;
    cullLeft = cullRight = cullTop = cullBottom = 0;
    screenCenterX = screenCenterY = 0;
    cameraX = cameraY = 0;

    messageLines.fill("");
    teamNameText.clear();
    messageTimer = 0;
    rankingTimer = 0;
}
