// The battle loop: set-up, then one frame per pass until the closing prompt is confirmed.
#include "game/battle.h"

#include "game/game.h"
#include "game/laser_grid.h"
#include "game/music.h"
#include "game/observer.h"
#include "game/records.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/program.h"

void RunControlPass(BattleLoopState& battle)
{
    if (playerAlive == 0) {
        battle.followFirstAI = 1;
    } else {
        playerAlive = 0;
    }
    // A ship steers by its target's place and speeds: the target of a ship some places ahead is
    // fetched into the cache while the ships before it steer.
    const auto fetchTarget = [](const TShip& ahead) {
        if (ahead.target) __builtin_prefetch(ahead.target);
    };
    shipList.ForEachLookingAhead(8, fetchTarget, [&](TShip& ship) {
        if (ship.controller == kSteeredByPlayer) {
            playerAlive = 1;
            ControlPlayerShip(ship);
            UpdateCamera(ship);
        } else if (ship.controller == kSteeredByComputer) {
            ControlAIShip(ship, shipList);
            if (battle.followFirstAI != 0) {
                UpdateCamera(ship);
                battle.followFirstAI = 0;
            }
        }
    });
}

void RunBattleFrame(BattleLoopState& battle)
{
    NoteBattleFrame(battle, true);
    // The stages run in this order every frame; each relies on the drawing state the
    // previous ones leave. A change of battleState never cuts the frame short.
    ApplyEscapeKey();           // 1
    UpdateTurboAndFrameTime();  // 2
    RunControlPass(battle);     // 3, 4: steering, camera and backdrop

    platform::SetScale(1, 1);  // 5
    UpdateLasers();

    {
        const LaserGridScope laserGrid;                           // lasers stand still while the ships test them
        shipList.ForEach([](TShip& ship) { UpdateShip(ship); });  // 6
    }
    HandOverPlayerShip();  // 7

    platform::SetColor(255, 255, 255);  // 8
    UpdateExplosions();

    if (battleState != kBattleRuns || platform::KeyDown(platform::vk::Tab) || playerAlive == 0) {
        DrawBattleStatistics();  // 9: may confirm the closing prompt
    }
    UpdateReinforcements();               // 10
    DrawHeadsUpDisplay(battle.hudImage);  // 11
    ApplyTurboKeys();                     // 12

    if (messageTimer > 0) {  // 13
        UpdateMessagePanel();
    } else {
        UpdateTeamRanking();
    }

    DrawFrameRate();   // 14
    HandlePauseKey();  // 15

    platform::PresentFrame(platform::PresentSync::Immediate);  // 16
    platform::ClearFrame();
    RestartMusic();                                               // 17
    if (platform::TerminateRequested()) platform::EndProgram(0);  // 18

    ReclaimShips();
    NoteBattleFrame(battle, false);
}

void RunBattle()
{
    BattleLoopState battle;
    SetUpBattle(battle);
    do {
        RunBattleFrame(battle);
    } while (battleState != kBattleLeave);
}
