// Start-up, asset loading and the outer menu-and-battle loop.
#include <string>

#include "game/game.h"
#include "game/observer.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "script/script_engine.h"

namespace {

// Frames 1 to 25 go to elements 0 to 24 of explosionFrames, which has exactly 25 entries.
void LoadExplosionFrames()
{
    for (int n = 1; n <= 25; ++n) {
        explosionFrames[n - 1] = LoadImageOrFail("Explosion/dth" + std::to_string(n) + ".tga", platform::kImageDefault);
    }
}

// The impact sounds numbered 1 to 5 go to elements 0 to 4 of impactSounds.
void LoadSounds()
{
    laserSound = LoadSoundOrFail("Sfx\\laser.wav");
    for (int n = 1; n <= 5; ++n) {
        impactSounds[n - 1] = LoadSoundOrFail("Sfx\\impact" + std::to_string(n) + ".wav");
    }
    bangSound = LoadSoundOrFail("Sfx\\bang1.wav");
    musicSound = LoadSoundOrFail("Sfx\\brovel.wav");
}

// Every team array is zeroed first, so element 0 stays 0. Then each of teams 1 to 4 gets the
// menu's squadronSize as strength and its reinforcements as reserve. This must come before
// SpawnSquadron, because DesignRange reads teamStrength.
void ResetTeamsForBattle()
{
    ResetTeamArrays();
    for (int t = 1; t <= 4; ++t) {
        teamStrength[t] = static_cast<float>(squadronSize);
        teamReserve[t] = reinforcements;
    }
}

}  // namespace

// Team arrays are not cleared here; ResetTeamsForBattle clears them at the next battle's start.
void ClearBattle()
{
    RemoveAllRecords();
    ResetBattleCounters();
}

// FitViewToDisplay must follow OpenDisplay, since it reads the display's width and height.
// BuildTrigTables fills the tables that later angle lookups use.
void RunGame()
{
    ScriptModuleStart();
    platform::SetAppTitle("Tavrenn 5 Orlemar");
    platform::OpenDisplay(800, 600, 16, 60);
    platform::DrawText("Loading", 0, 0);
    platform::PresentFrame(platform::PresentSync::Refresh);
    platform::HidePointer();
    platform::SetAutoMidHandle(true);

    LoadShipImages();
    laserImage = LoadImageOrFail("Weapons\\whiteLaser.png", platform::kImageDefault);
    LoadExplosionFrames();
    dialogueImage = LoadImageOrFail("UI\\dialogue.png", platform::kImageDefault);
    BuildTrigTables();
    LoadSounds();
    FitViewToDisplay();

    ShowSplashScreens();

    for (;;) {
        RunTitleMenu();
        NoteBattleSetUp();
        ResetTeamsForBattle();
        // Strengths are equal here, so each team's design range is the same. For example, with
        // squadronSize 5 the total is 20 and the range is 5*300/20 = 75, so designs 1 to 75 can be
        // drawn.
        for (int t = 1; t <= 4; ++t) SpawnSquadron(squadronSize, t);
        RunBattle();
        ClearBattle();
        // Escape is tested only once a battle has ended and been cleared; holding it then leaves
        // RunGame.
        if (platform::KeyDown(platform::vk::Escape)) return;
    }
}
