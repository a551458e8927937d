// The stages of a battle frame that RunBattle runs in order, for the battle loop and its tests.
#pragma once
#include <string>

// What the battle loop keeps for one battle beside the globals.
struct BattleLoopState {
    int hudImage = 0;
    int followFirstAI = 0;  // while set, the next computer-steered ship moves the camera
};

// Set-up: heads-up image, backdrop, opening message, frame timing.
void SetUpBattle(BattleLoopState& battle);
// Picks a random backdrop of the chosen quality that loads; ends the program when none does.
int ChooseBackdrop();
// One whole frame.
void RunBattleFrame(BattleLoopState& battle);

void ApplyEscapeKey();                         // stage 1
void UpdateTurboAndFrameTime();                // stage 2
void RunControlPass(BattleLoopState& battle);  // stages 3 and 4
void HandOverPlayerShip();                     // stage 7
void ApplyTurboKeys();                         // stage 12
std::string FrameRateText(float frameMs);
void DrawFrameRate();   // stage 14
void HandlePauseKey();  // stage 15
