// The stages of a battle frame that RunBattle runs in order, for the battle loop and its tests.
#pragma once
#include <string>

// The state of one battle that lives outside the globals.
struct BattleLocals {
    int hudImage = 0;
    int followFirstAI = 0;  // while set, the next computer-steered ship moves the camera
};

// Set-up: heads-up image, backdrop, opening message, frame timing.
void SetUpBattle(BattleLocals& battle);
// Picks a random backdrop of the chosen quality that loads; ends the program when none does.
int ChooseBackdrop();
// One whole frame.
void RunBattleFrame(BattleLocals& battle);

// Called at the start (starting true) and at the very end of every battle frame, for traces
// and benchmarks; none by default.
using BattleFrameHook = void (*)(const BattleLocals& battle, bool starting);
void SetBattleFrameHook(BattleFrameHook hook);

void ApplyEscapeKey();                     // stage 1
void UpdateTurboAndFrameTime();            // stage 2
void RunControlPass(BattleLocals& battle); // stages 3 and 4
void HandOverPlayerShip();                 // stage 7
void ApplyTurboKeys();                     // stage 12
std::string FrameRateText(float frameMs);
void DrawFrameRate();                      // stage 14
void HandlePauseKey();                     // stage 15
void RestartMusic();                       // stage 17
