// What tests and benchmarks hear of the game, and the switch of its laser grid: the harness's
// side of the game's seam (game/observer.h). No hook is set and the grid is on by default.
#pragma once
#include "game/observer.h"

struct TraceHooks {
    void (*battleSetUp)() = nullptr;
    void (*soundStarted)(const SoundStart& start) = nullptr;
    void (*channelRateSet)(const ChannelRate& change) = nullptr;
    void (*musicAsked)(bool playing) = nullptr;
};
void SetTraceHooks(const TraceHooks& hooks);  // TraceHooks{} for none

// Called at the start (starting true) and at the very end of every battle frame.
using BattleFrameHook = void (*)(const BattleLoopState& battle, bool starting);
void SetBattleFrameHook(BattleFrameHook hook);

// The switch between the laser grid (on) and the plain walk of every laser.
void SetLaserGridEnabled(bool enabled);
