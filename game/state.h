// The battle game's whole state: the three record types, their lists and every global.
//
// Numbers: fields and globals are 32-bit floats or ints; expressions are evaluated in double
// and stored back to float; every float-to-int conversion truncates toward zero.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/list.h"

// TShip.controller values.
constexpr int kSteeredByPlayer = 0;
constexpr int kSteeredByComputer = 1;

// One ship. Fields in this order; `id` is ours (stable, given at creation, for traces).
struct TShip {
    int image = 0;
    int controller = 0;  // kSteeredByPlayer or kSteeredByComputer
    float x = 0, y = 0;
    float angle = 0;
    float accel = 0;
    float speed = 0;
    float maxSpeed = 0;
    float turnAccel = 0;
    float turnSpeed = 0;
    float maxTurnSpeed = 0;
    TShip* target = nullptr;  // kept readable after it leaves shipList (see records.h)
    int team = 0;
    int retargetTimer = 0;
    float evadeTimer = 0;
    float pushVX = 0, pushVY = 0;
    float fireDelay = 0;
    float fireCooldown = 0;
    float radius = 0;
    int hitPoints = 0;
    int maxHitPoints = 0;
    int smokeTimer = 0;
    float fadeIn = 0;

    std::int64_t id = 0;
    bool inList = false;  // a member of shipList
    bool marked = false;  // reachability mark of ReclaimShips (set on removed ships only)
};

// One laser shot.
struct TLaser {
    int image = 0;
    TShip* owner = nullptr;
    float x = 0, y = 0;
    float angle = 0;
    float life = 0;
    int red = 0, green = 0, blue = 0;

    std::int64_t id = 0;
};

// One explosion particle.
struct TExplosion {
    int frame = 0;
    float x = 0, y = 0;
    int rotation = 0;
    int frameTimer = 0;
    float scale = 0;

    std::int64_t id = 0;
};

using TShipList = platform::TList<TShip>;
using TLaserList = platform::TList<TLaser>;
using TExplosionList = platform::TList<TExplosion>;

// Per-team arrays: indexed by team number 1..4; element 0 stays 0.
template <class T>
using TeamArray = std::array<T, 5>;

// Every global lives for the whole run; they are grouped below by how long a value lasts.
// Each group's reset function, defined beside it in state.cpp, puts the group back to its
// values at program start. The game resets the per-battle groups (the team reset, ClearBattle);
// ResetGameState runs every reset, for tests.

// ---- Set once at start-up: assets, tables, and the view derived from the display size.

extern std::array<int, 92> shipImages;
extern int laserImage;
extern std::array<int, 25> explosionFrames;
extern int dialogueImage;
extern int laserSound;
extern std::array<int, 5> impactSounds;
extern int bangSound;
extern int musicSound;

extern std::array<float, 361> cosTable;
extern std::array<float, 361> sinTable;

extern int arenaMinX, arenaMinY, arenaMaxX, arenaMaxY;
extern int cullLeft, cullRight, cullTop, cullBottom;
extern int screenCenterX, screenCenterY;

void ResetStartUpValues();

// ---- Chosen at each visit of the title menu, kept for the run.

extern int squadronSize;
extern int reinforcements;
extern int backgroundQuality;
extern int musicOn;

void ResetSettings();

// ---- Per battle: the records, spawned during it and removed at its end (ClearBattle).

extern TShipList shipList;
extern TLaserList laserList;
extern TExplosionList explosionList;

// Removes every record from its list and frees what nothing refers to any more.
void RemoveAllRecords();

// ---- Per battle: the team arrays, set at its start (teamAlive also counts every frame).

extern TeamArray<int> teamAlive;
extern TeamArray<float> teamStrength;
extern TeamArray<int> teamReserve;
extern TeamArray<int> teamKills;
extern TeamArray<int> teamDeaths;
extern TeamArray<int> teamTonsKilled;
extern TeamArray<int> teamTonsKilledMark;
extern TeamArray<int> teamTonsLost;
extern TeamArray<int> teamTonsLostMark;

void ResetTeamArrays();

// ---- Per battle: the battle flags and the player's counters, cleared at its end (ClearBattle).

// battleState values.
constexpr int kBattleRuns = 0;
constexpr int kBattleOver = 1;   // statistics table and closing prompt shown; the computer flies on
constexpr int kBattleLeave = 2;  // the closing prompt was confirmed

extern int battleState;
extern int turboMode;
extern int playerKills;
extern int playerDeaths;
extern int playerTonsKilled;
extern int playerTonsLost;

void ResetBattleCounters();

// ---- Per battle from its set-up: the backdrop, and the frame timing and the message panel,
// which then change every frame.

extern int backdropImage;
extern std::array<float, 5> frameSamples;
extern float frameTime;
extern std::int64_t lastFrameClock;
extern std::array<std::string, 3> messageLines;
extern float messageTimer;

void ResetBattleSetUpValues();

// ---- Per frame or when needed, never reset: carried from one battle into the next.

extern int playerAlive;
extern int totalAlive;
extern TShip* nextPlayerShip;
extern float cameraX, cameraY;
extern float rankingTimer;
extern std::string teamNameText;
extern int musicChannel;  // a kept channel (KeepChannel); 0 until the first menu starts the music

void ResetCarriedValues();

// Puts every global back to its value at program start (tests). Frees every record.
void ResetGameState();
